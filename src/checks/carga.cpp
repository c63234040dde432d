/*
 * Fills the funding-source tables of a company database from published lists, one row at a time,
 * by look-up and then insert or edit. A run starts in atualizaFontes, which loads the national
 * table and then passes the blocks chosen for the state and year through rodaBloco to
 * executaBloco. That interpreter walks a block's steps: probes decide what to skip, loads send
 * list rows through escreveLinha to the Verifica_ routines. Nearly all steps share the one dataset
 * CDSAUX, so a step must open it on the right table before rows are written and release it
 * afterwards. A failure on a single row stays in VErros and the load continues, while a failure of
 * a step leaves the block as an exception.
 */
#include "checks/carga.h"

#include <QStringList>
#include <exception>

#include "checks/cargablocos.h"
#include "checks/cargadados.h"
#include "checks/verificacoescadastro.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/pecassql.h"

namespace checks {

namespace {

// Closes the dataset and clears its index when the step ends, however it ends.
class FechaAoSair {
public:
    // Keeps only a reference: the dataset must outlive the guard, and its declaration point
    // decides how long the dataset stays open.
    explicit FechaAoSair(db::DataSet& ds) : ds_(ds) {}
    ~FechaAoSair() {
        // Nothing may leave a destructor: during the unwinding of another exception it would end
        // the program.
        try {
            ds_.close();
            ds_.setIndexFieldNames("");
        } catch (...) {
        }
    }
    // A copy would close the dataset when it died, while the original's step was still using it.
    FechaAoSair(const FechaAoSair&) = delete;
    FechaAoSair& operator=(const FechaAoSair&) = delete;

private:
    db::DataSet& ds_;
};

// Reopens the dataset on another statement. The old index goes first because it may name a column
// the new result lacks, and the new one is set only after the open, when its columns exist.
void abre(db::DataSet& ds, const QString& sql, const char* indice) {
    ds.close();
    ds.setIndexFieldNames("");
    ds.setCommandText(sql.toStdString());
    ds.open();
    ds.setIndexFieldNames(indice);
}

// A text of the list into a column: not given = empty on a new row, kept on an existing one.
void poeTexto(db::DataSet& ds, const char* coluna, const TextoLista& valor, bool novo) {
    if (valor)
        ds.setValue(coluna, db::Value(*valor));
    else if (novo)
        ds.setValue(coluna, db::Value(QString()));
}

// A whole number as the run-time library reads it, or its conversion error.
std::int64_t inteiro(const QString& s) {
    bool ok = false;
    // Blanks around the number are accepted, but an empty text or "12a" is an error and does not
    // become 0.
    const std::int64_t n = s.trimmed().toLongLong(&ok);
    if (!ok) throw db::ConversionError(("'" + s + "' is not a valid integer value").toStdString());
    return n;
}

// Group and application codes with at least three digits ("1" -> "001").
QString tresDigitos(const QString& s) {
    const std::int64_t n = inteiro(s);
    // The width is a minimum: 7 gives "007", 1234 stays "1234", and a negative number is left
    // without zeros.
    return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Here a text not given and a blank one count the same, unlike in poeTexto, which writes a given
// empty text over the old one.
bool vazio(const TextoLista& t) { return !t || t->trimmed().isEmpty(); }

}  // namespace

// Runs one row's work and turns its exception into VErros, so that the caller's loop goes on to
// the next list row. VErros keeps just the latest failure, as each one overwrites the text before
// it.
template <class F>
bool MotorCarga::guarda(db::DataSet& ds, F&& passo) {
    try {
        passo();
    } catch (const std::exception& e) {
        v_.VErros = QStringLiteral("Erro :") + QString::fromUtf8(e.what());
        // A row left half edited or inserted is abandoned, so the next row starts from a browsing
        // dataset. A failing cancel is swallowed to keep the first error as the one reported.
        try {
            if (ds.active() && ds.state() != db::DataSetState::Browse) ds.cancel();
        } catch (...) {
        }
    }
    return false;
}

// Sends each row to the database on its own, so a refusal concerns that row alone. Without
// cancelUpdates the refused change would stay pending and go out again with the next row.
void MotorCarga::aplica(db::DataSet& ds) {
    ds.post();
    if (ds.applyUpdates(-1) > 0) {
        // The refused row goes, and the user learns why.
        const QString motivo = ds.applyErrors().empty() ? QString() : QString::fromStdString(ds.applyErrors().front().message);
        ds.cancelUpdates();
        v_.VErros = QStringLiteral("Erro :") + motivo;
    }
}

bool MotorCarga::Verifica_fonIDUSO(const QString& X, const TextoLista& Nome) {
    db::DataSet& ds = v_.CDSAUX;
    return guarda(ds, [&] {
        // The look-up sees only the rows CDSAUX holds: one left out by the statement that opened
        // it counts as new.
        const bool novo = !ds.locate("FONINDUSO", db::Value(X));
        if (novo) {
            ds.append();
            // Only a new row receives a key; an existing one keeps the key it has.
            ds.setValue("PK_FONINDUSO", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_FONINDUSO"))));
        } else {
            ds.edit();
        }
        ds.setValue("FONINDUSO", db::Value(X));
        poeTexto(ds, "DESCRICAO", Nome, novo);
        aplica(ds);
    });
}

bool MotorCarga::Verifica_fonte(const QString& X, const QString& Tp, const TextoLista& Nome) {
    db::DataSet& ds = v_.CDSAUX;
    return guarda(ds, [&] {
        const bool novo = !ds.locate("FONGRUPO", db::Value(X));
        if (novo) {
            ds.append();
            ds.setValue("PK_FONGRUPO", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_FONGRUPO"))));
        } else {
            ds.edit();
        }
        ds.setValue("FONGRUPO", db::Value(X));
        poeTexto(ds, "FONGRUPODESC", Nome, novo);
        // Unlike the description, the type is overwritten on existing rows too, and a blank one
        // becomes null.
        ds.setValue("FONTIPO", Tp.trimmed().isEmpty() ? db::Value() : db::Value(Tp));
        aplica(ds);
    });
}

bool MotorCarga::Verifica_fonCODIGO(const QString& X, const QString& Tp, const TextoLista& Nome, const QString& VINCULADO) {
    db::DataSet& ds = v_.CDSAUX;
    return guarda(ds, [&] {
        const bool novo = !ds.locate("FONCODIGO", db::Value(X));
        if (novo) {
            ds.append();
            ds.setValue("PK_FONCODIGO", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_FONCODIGO"))));
        } else {
            ds.edit();
        }
        ds.setValue("FONCODIGO", db::Value(X));
        // TIPO and VINCULADO follow the list on each load, even for an existing code; only the
        // description can be kept.
        ds.setValue("TIPO", db::Value(Tp));
        poeTexto(ds, "FONCODIGODESC", Nome, novo);
        ds.setValue("VINCULADO", db::Value(VINCULADO));
        aplica(ds);
    });
}

bool MotorCarga::Verifica_fonRO(const QString& X, const TextoLista& Nome) {
    db::DataSet& ds = v_.CDSAUX;
    return guarda(ds, [&] {
        // Found by its numeric value: "059000" is the row 59000.
        const std::int64_t codigo = inteiro(X);
        const bool novo = !ds.locate("FONRO", db::Value(codigo));
        if (novo) {
            ds.append();
            ds.setValue("PK_FONRO", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_FONRO"))));
        } else {
            ds.edit();
        }
        ds.setValue("FONRO", db::Value(codigo));
        poeTexto(ds, "DESCRICAO", Nome, novo);
        aplica(ds);
    });
}

// Despite its name, Tp carries the application code and X the group. Both are used exactly as the
// list gives them, without the padding to three digits that Verifica_CA applies, so a list with
// "1" would not find the row "001".
bool MotorCarga::Verifica_VINCODIGO(const QString& X, const QString& Tp, const TextoLista& Nome) {
    db::DataSet& ds = v_.CDSAUX;
    return guarda(ds, [&] {
        const bool novo = !ds.locate("VINGRUPO;VINCODIGO", {db::Value(X), db::Value(Tp)});
        if (novo) {
            ds.insert();
            // A key of its own, like the other routines: the interceptor knows only the key of
            // the first table this dataset was opened on.
            ds.setValue("PK_VINCODIGO", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_VINCODIGO"))));
            ds.setValue("VINGRUPO", db::Value(X));
            ds.setValue("VINCODIGO", db::Value(Tp));
        } else {
            ds.edit();
        }
        poeTexto(ds, "VINCODIGONOME", Nome, novo);
        aplica(ds);
    });
}

// Writes the group and then its application code, each under its own guard: a refused group does
// not stop the code from being tried. Since it reopens CDSAUX twice per row, whatever the caller
// had open there is lost, and the dataset stays open on VINCODIGO at the end. The FiltraDB
// condition is added here whatever the block's own filtro says.
bool MotorCarga::Verifica_CA(const QString& AVingrupo, const TextoLista& AVinGrupoNome, const TextoLista& AVinCodigoNome,
                             const QString& AVinCodigo, const TextoLista& ADetalhamento) {
    db::DataSet& ds = v_.CDSAUX;
    const QString filtro = v_.FiltraDB(QString(), QStringLiteral("AND"));
    guarda(ds, [&] {
        // Converted inside the guard, so a group that is not a number ends in VErros and not in an
        // exception to the caller.
        const QString g = tresDigitos(AVingrupo);
        ds.close();
        ds.setCommandText(("SELECT * FROM VINGRUPO WHERE VINGRUPO= :VINGRUPO" + filtro).toStdString());
        ds.setParam("VINGRUPO", db::Value(g));
        ds.open();
        const bool novo = ds.isEmpty();
        if (novo) {
            ds.append();
            ds.setValue("PK_VINGRUPO", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_VINGRUPO"))));
        } else {
            ds.edit();
        }
        ds.setValue("VINGRUPO", db::Value(g));
        poeTexto(ds, "VINGRUPONOME", AVinGrupoNome, novo);
        aplica(ds);
    });
    guarda(ds, [&] {
        const QString g = tresDigitos(AVingrupo);
        ds.close();
        // A blank code stands for the group as a whole and is stored as "000"; "40" becomes "040".
        const QString c = AVinCodigo.trimmed().isEmpty() ? QStringLiteral("000") : tresDigitos(AVinCodigo);
        ds.setCommandText(("SELECT * FROM VINCODIGO WHERE VINGRUPO= :VINGRUPO AND VINCODIGO= :VINCODIGO " + filtro).toStdString());
        ds.setParam("VINGRUPO", db::Value(g));
        ds.setParam("VINCODIGO", db::Value(c));
        ds.open();
        const bool novo = ds.isEmpty();
        if (novo) {
            ds.append();
            ds.setValue("PK_VINCODIGO", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_VINCODIGO"))));
        } else {
            ds.edit();
        }
        ds.setValue("VINGRUPO", db::Value(g));
        ds.setValue("VINCODIGO", db::Value(c));
        // Names fall back in a chain: a blank code name takes the group's name, and a blank detail
        // takes the result of that. With group name "Saúde" and the other two blank, both columns
        // receive "Saúde". If nothing was given at all, poeTexto's rule for missing texts applies.
        const TextoLista resumido = vazio(AVinCodigoNome) ? AVinGrupoNome : AVinCodigoNome;
        poeTexto(ds, "VINCODIGONOME", resumido, novo);
        const TextoLista detalhado = vazio(ADetalhamento) ? resumido : ADetalhamento;
        poeTexto(ds, "DETALHAMENTO", detalhado, novo);
        // Existing rows are marked as well. The mark matters later: some clean-ups in
        // cargablocos.cpp delete only unused codes with PADRAO='S'.
        ds.setValue("PADRAO", db::Value("S"));
        aplica(ds);
    });
    return false;
}

bool MotorCarga::Verifica_fontestn(const QString& codigo, const TextoLista& nome, const TextoLista& funcao) {
    db::DataSet& ds = v_.CDSAUX;
    return guarda(ds, [&] {
        const bool novo = !ds.locate("FONTE_STN", db::Value(codigo));
        if (novo) {
            ds.append();
            ds.setValue("PK_FONTE_STN", db::Value(v_.interAux_.chaveTemporaria(QStringLiteral("PK_FONTE_STN"))));
        } else {
            ds.edit();
        }
        ds.setValue("FONTE_STN", db::Value(codigo));
        poeTexto(ds, "NOME", nome, novo);
        // A purpose is written only when the list has one: the years before 2022 have none.
        if (!vazio(funcao)) ds.setValue("FUNCAO", db::Value(*funcao));
        aplica(ds);
    });
}

// Leaves the dataset open on the probe's rows, which CargaNaSonda relies on; closing it is up to
// the caller.
bool MotorCarga::abreSonda(db::DataSet& ds, const QString& sql, const char* indice) {
    abre(ds, sql, indice);
    return !ds.isEmpty();
}

// Maps the columns of a list line to the arguments of its table's routine, so the column order of
// each list is fixed here. Codes go through t(i) as plain text, while descriptions pass as l[i] so
// that "not given" reaches poeTexto. An unknown table throws outside any guarda and therefore ends
// the block.
void MotorCarga::escreveLinha(const QString& tabela, const LinhaLista& l) {
    const auto t = [&l](int i) { return l.texto(i); };
    if (tabela == QLatin1String("FONINDUSO"))
        Verifica_fonIDUSO(t(0), l[1]);
    else if (tabela == QLatin1String("FONGRUPO"))
        Verifica_fonte(t(0), t(1), l[2]);
    else if (tabela == QLatin1String("FONCODIGO"))
        Verifica_fonCODIGO(t(0), t(1), l[2], t(3));
    else if (tabela == QLatin1String("FONRO"))
        Verifica_fonRO(t(0), l[1]);
    else if (tabela == QLatin1String("VINCODIGO"))
        Verifica_VINCODIGO(t(0), t(1), l[2]);
    else if (tabela == QLatin1String("CA"))
        Verifica_CA(t(0), l[1], l[2], t(3), l[4]);
    else if (tabela == QLatin1String("FONTE_STN"))
        Verifica_fontestn(t(0), l[1], l[2]);
    else
        throw ErroLista(("Tabela de lista desconhecida: " + tabela).toStdString());
}

QString MotorCarga::texto(const char* s) const {
    QString r = QString::fromUtf8(s);
    r.replace(QLatin1String("{ano}"), v_.Mexer);
    return r;
}

// Interprets the steps in order, with the index i as program counter. Row failures do not surface
// here, but an unreadable list, a failing probe or a failing statement does, and the steps after
// it are not run.
void MotorCarga::executaBloco(const BlocoCarga& b) {
    db::DataSet& ds = v_.CDSAUX;
    // Covers the steps without a guard of their own, such as CargaCA when a list fails halfway.
    FechaAoSair fecha(ds);
    // Loads get the company filter as a "where" and probes as an "AND". In a block with filtro
    // set, a probe must therefore bring its own WHERE clause, and a load's statement must have
    // none.
    const QString filtroWhere = b.filtro ? v_.FiltraDB(QString(), QStringLiteral("where")) : QString();
    const QString filtroAnd = b.filtro ? v_.FiltraDB(QString(), QStringLiteral("AND")) : QString();
    for (std::size_t i = 0; i < b.passos.size(); ++i) {
        const PassoCarga& p = b.passos[i];
        // A probe's statement with its pieces of SQL put in ("{maiusculas:X}").
        const auto sonda = [&p] { return db::pecasSql(QString::fromUtf8(p.sql)); };
        // Only the probes and Salta can set this; after any other step the walk simply moves to
        // the next one.
        bool achou = false;
        switch (p.tipo) {
        case TipoPasso::Sonda: {
            // Closes the probe before the following step opens the same dataset.
            FechaAoSair fechaSonda(ds);
            achou = abreSonda(ds, sonda() + filtroAnd, p.indice);
            break;
        }
        case TipoPasso::SondaQrx:
        case TipoPasso::SondaContagem: {
            v_.Qrx.close();
            v_.Qrx.setSql((sonda() + filtroAnd).toStdString());
            v_.Qrx.open();
            if (p.tipo == TipoPasso::SondaQrx) {
                int n = 0;
                // Stops as soon as enough rows were seen. With linhas at 3, a result of two rows
                // leaves n at 2, the probe counts as not found, and the load behind it runs.
                for (; !v_.Qrx.eof() && n < p.linhas; v_.Qrx.next()) ++n;
                achou = n >= p.linhas;
            } else {
                // For this kind of step, tabela holds the name of the counting column, "Q" when
                // empty. No row or a count of 0 means not found.
                achou = !v_.Qrx.eof() && v_.Qrx.value(*p.tabela ? p.tabela : "Q").toInt() != 0;
            }
            v_.Qrx.close();
            break;
        }
        case TipoPasso::Carga:
        case TipoPasso::CargaAnos: {
            FechaAoSair fechaCarga(ds);
            const QString sql = *p.sql ? QString::fromUtf8(p.sql) : QStringLiteral("SELECT * FROM %1 ").arg(QLatin1String(p.tabela));
            abre(ds, sql + filtroWhere, p.indice);
            // A step's anoLista of 0 means the year of the block's own list.
            for (const LinhaLista& l : lerLista(QLatin1String(b.uf), QLatin1String(p.tabela), p.anoLista ? p.anoLista : b.anoArquivo))
                escreveLinha(QLatin1String(p.tabela), l);
            if (p.tipo == TipoPasso::CargaAnos)
                for (int k = 1; k <= 5; ++k) {
                    // Adds the five years before the current one as sources: for 2021 these are
                    // 2020 down to 2016. It uses the dataset the list was just loaded through, so
                    // it must stay inside this scope.
                    const QString ano = QString::number(v_.anoExercicio() - k);
                    Verifica_fonRO(ano, QStringLiteral("Recursos de ") + ano + QStringLiteral(" Não Comprometidos (Livres)"));
                }
            break;
        }
        case TipoPasso::CargaNaSonda: {
            FechaAoSair fechaCarga(ds);
            // The empty result of the probe is itself the dataset the rows are written to. Its
            // statement must therefore select the table's full set of columns, and rows already in
            // the table but outside its condition are not found by the look-up.
            if (!abreSonda(ds, sonda() + filtroAnd, p.indice))
                for (const LinhaLista& l : lerLista(QLatin1String(b.uf), QLatin1String(p.tabela), b.anoArquivo))
                    escreveLinha(QLatin1String(p.tabela), l);
            break;
        }
        case TipoPasso::CargaCA:
            for (const LinhaLista& l : lerLista(QLatin1String(b.uf), QStringLiteral("CA"), p.anoLista ? p.anoLista : b.anoArquivo))
                escreveLinha(QStringLiteral("CA"), l);
            // Verifica_CA opened the dataset by itself and left it on the last code.
            ds.close();
            break;
        case TipoPasso::Executa:
            v_.Conexao.execute(p.sql);
            break;
        case TipoPasso::ExecutaIgnorandoFalha:
            try {
                v_.Conexao.execute(p.sql);
            } catch (const std::exception&) {
            }
            break;
        case TipoPasso::Mensagem:
            v_.mensagens().mostra(texto(p.sql), TipoMensagem::Informacao);
            break;
        case TipoPasso::Salta:
            achou = true;
            break;
        // Here tabela names the column to rewrite, not a table.
        case TipoPasso::Reformata:
            reformata(QString::fromUtf8(p.sql) + filtroWhere, p.tabela, p.digitos);
            break;
        // Uses two datasets: CDSVERIFICA holds the table as it was before the load, under the
        // index findKey searches, and CDSAUX takes the new rows. Codes already present are passed
        // over, so their type and description stay untouched.
        case TipoPasso::CargaFaltantes: {
            db::DataSet& dv = v_.CDSVERIFICA;
            FechaAoSair fechaVerifica(dv);
            FechaAoSair fechaCarga(ds);
            abre(dv, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(p.tabela)) + filtroWhere, p.indice);
            abre(ds, QString::fromUtf8(p.sql) + filtroWhere, "");
            for (const LinhaLista& l : lerLista(QLatin1String(b.uf), QLatin1String(p.tabela), p.anoLista ? p.anoLista : b.anoArquivo))
                if (!dv.findKey({db::Value(l.texto(0))})) escreveLinha(QLatin1String(p.tabela), l);
            break;
        }
        case TipoPasso::RenumeraGrupos:
            // Goes without the company filter, and also fills empty types.
            reformata(QString::fromUtf8(p.sql), "FONGRUPO", p.digitos, true);
            break;
        }
        // The loop's own ++i comes on top of saltar. In the steps "probe A skips 1, skip 1, probe
        // B", finding A moves i from 0 to 1 and then 2, so B is asked; missing A reaches the skip,
        // which moves i from 1 to 3, past B to the load. A negative value ends the block.
        if (achou) {
            if (p.saltar < 0) return;
            i += static_cast<std::size_t>(p.saltar);
        }
    }
}

void MotorCarga::reformata(const QString& sql, const char* coluna, int digitos, bool tipoVazio) {
    db::DataSet& ds = v_.CDSAUX;
    FechaAoSair fecha(ds);
    // Opened without an index, so that changing the code does not reorder the rows under the loop.
    abre(ds, sql, "");
    // A code that is not a number ends the block; the rows edited before it are not applied.
    for (ds.first(); !ds.eof(); ds.next()) {
        const std::int64_t n = inteiro(ds.value(coluna).toQString());
        ds.edit();
        // The digits are a minimum: with 2, "001" becomes "01" and "123" stays as it is.
        ds.setValue(coluna, db::Value(n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0'))));
        if (tipoVazio) {
            const db::Value& tipo = ds.value("FONTIPO");
            if (tipo.isNull() || tipo.toQString().trimmed().isEmpty()) ds.setValue("FONTIPO", db::Value(QStringLiteral("1")));
        }
        ds.post();
    }
    // Refusals are gathered into VErros, one per line, and do not throw: the block goes on to its
    // next step.
    if (ds.applyUpdates(-1) > 0) {
        QStringList motivos;
        for (const db::ApplyError& e : ds.applyErrors()) motivos << QString::fromStdString(e.message);
        v_.VErros = QStringLiteral("Erro :") + motivos.join(QLatin1Char('\r'));
    }
}

// Decides whether the year's national list must be loaded, adapts the codes already stored, and
// then writes the list. Years without a branch stop after esqueceFontesStn. Errors outside the
// single rows go to the caller.
void MotorCarga::atualizaFonteStn() {
    v_.esqueceFontesStn();
    const RamoStn* r = ramoStnDaVez(v_.anoExercicio());
    if (!r) return;
    db::DataSet& ds = v_.CDSAUX;
    FechaAoSair fecha(ds);
    // Finds codes shorter than ten characters: "1.941" has nothing at position 10, while
    // "1.941.0000" does.
    static const QString formaAntiga = QStringLiteral("select * from fonte_stn where substring(fonte_stn from 10 for 1) = ''");
    // Short codes alone are reason enough to load. Otherwise the branch's probe decides, and
    // carregaSeAchar gives its sense: the 2019 branch loads when its row is found, the others when
    // theirs is missing.
    bool carrega = r->formaAntiga && abreSonda(ds, formaAntiga, "");
    if (!carrega) {
        const bool achou = abreSonda(ds, QString::fromUtf8(r->sonda), "");
        carrega = r->carregaSeAchar ? achou : !achou;
    }
    if (!carrega) return;
    // Lengthening comes before the deletion below: a stored "1.941" first becomes "1.941.0000",
    // and only then does the 2019 DELETE match it.
    if (r->formaAntiga && abreSonda(ds, formaAntiga, ""))
        v_.Conexao.execute("UPDATE FONTE_STN SET FONTE_STN = FONTE_STN||'.0000' where substring(fonte_stn from 10 for 1) = ''");
    if (*r->apaga) v_.Conexao.execute(r->apaga);
    if (r->limpaNaoUsados) {
        QString sql = QStringLiteral("DELETE FROM FONTE_STN A WHERE ");
        // A code survives if at least one of these tables uses it. A further table with a
        // FONTE_STN column has to be added here, or codes used only there would be deleted.
        const char* tabelas[] = {"PPA_ACOES", "DESCON_DETALHE", "DESDIS", "DESORC", "RECDIS", "RECORC", "EXTRA", "CADCONV_DETALHE", "DESPES"};
        bool primeira = true;
        for (const char* t : tabelas) {
            if (!primeira) sql += QStringLiteral(" AND ");
            primeira = false;
            sql += QStringLiteral("NOT EXISTS (SELECT X.FONTE_STN FROM %1 X WHERE X.FONTE_STN = A.FONTE_STN)").arg(QLatin1String(t));
        }
        sql += QLatin1Char(' ');
        v_.Qrx.close();
        v_.Qrx.setSql(sql.toStdString());
        v_.Qrx.execute();
    }
    // Reopened after the updates and deletions, so the look-ups do not work on codes that have
    // since changed or gone.
    abre(ds, QStringLiteral("SELECT * FROM FONTE_STN"), "FONTE_STN");
    for (const LinhaLista& l : lerLista(QStringLiteral("STN"), QStringLiteral("FONTE_STN"), r->anoArquivo))
        escreveLinha(QStringLiteral("FONTE_STN"), l);
}

// The handler text is what marks a state as having its own error treatment; an empty one passes
// the exception on to atualizaFontes, which words the message itself.
bool MotorCarga::rodaBloco(const BlocoCarga& b) {
    try {
        executaBloco(b);
        return true;
    } catch (const std::exception& e) {
        if (!*b.manipulador) throw;
        v_.VErros = texto(b.manipulador) + QString::fromUtf8(e.what());
        v_.mensagens().mostra(v_.VErros, TipoMensagem::Erro);
        return false;
    }
}

// The national load shares this try with the state blocks, so if it throws, no state block runs.
void MotorCarga::atualizaFontes() {
    try {
        atualizaFonteStn();
        // A state's handler ends only its own blocks; any other failure ends the call.
        for (const BlocoCarga* b : blocosDaVez(v_.UF, v_.anoExercicio()))
            if (!rodaBloco(*b)) break;
    } catch (const std::exception& e) {
        v_.VErros = QStringLiteral("Atualizando Fontes \rErro: ") + QString::fromUtf8(e.what());
        v_.mensagens().mostra(v_.VErros, TipoMensagem::Erro);
    }
}

}  // namespace checks

namespace checks {

// The engine lives for one call and keeps nothing of its own; results and errors remain in this
// object.
void TVerificacoesCadastro::ATUALIZA_FONTES() { MotorCarga(*this).atualizaFontes(); }

void TVerificacoesCadastro::ATUALIZA_FONTE_STN() { MotorCarga(*this).atualizaFonteStn(); }

}  // namespace checks
