// Further lookups: stored files, ordinary sources, the national MSC natures, the daily
// journal obligation, stock control and the revenue-waiver account.
#include <initializer_list>

#include "db/codigo.h"
#include "pcasp/filtrospadrao.h"
#include "pcasp/pcasp.h"
#include "pcasp/tabelasuf.h"

namespace pcasp {

namespace {

// A nature code read without points: C, G, M (2), E (2), D (2).
struct Natureza {
    // The parts are cut by position: "3.3.90.30.01" becomes 33903001 and splits into 3, 3, 90, 30
    // and 01. A shorter code leaves its last parts empty, and digits past the eighth are ignored.
    QString C, G, M, E, D;
    explicit Natureza(QString n) {
        n.remove(QLatin1Char('.'));
        C = n.mid(0, 1);
        G = n.mid(1, 1);
        M = n.mid(2, 2);
        E = n.mid(4, 2);
        D = n.mid(6, 2);
    }
};

bool umDe(const QString& v, std::initializer_list<const char*> lista) {
    for (const char* s : lista)
        if (v == QLatin1String(s)) return true;
    return false;
}

}  // namespace

// The name is put in upper case before the comparison, so a row whose nomearq holds lower-case
// letters is not found. No row gives no value.
std::optional<QByteArray> TPCASP::GetArqAux(const QString& Arquivo) {
    auto cds = FDataAccess->consultaPCASP(QStringLiteral("select codigo, dados from arq_aux where nomearq = ?"),
                                          {Arquivo.toUpper()});
    if (cds->isEmpty()) return std::nullopt;
    cds->first();
    const db::Value& v = cds->value("DADOS");
    // A binary column is returned byte for byte; a column of another type goes through its text
    // form.
    if (v.type() == db::ValueType::Bytes) return QByteArray::fromStdString(v.bytes().data);
    return QByteArray::fromStdString(v.toPlainString());
}

// Takes the text from the rule of FEstado, and Tabela supplies the alias put into it.
QString TPCASP::GetFonteOrdinario(const QString& Tabela) {
    return textos::comAliases(regraUF(FEstado).fonteOrdinario, {}, {}, Tabela);
}

// Loads the national list (uf 'ZZ') once and keeps it in FCdsNMSC while that set is active. The
// year is not compared again, so a change of FExercicio takes effect only after the set is closed
// or dropped. ValidaNaturezaMSC and FiltroNaturezaMSC read the columns by position, 0 to 5, so
// their order in the select must not change.
void TPCASP::carregaNaturezasMSC() {
    if (FCdsNMSC && FCdsNMSC->active()) return;
    FCdsNMSC = FDataAccess->consultaPCASP(
        QStringLiteral("select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec "
                       "where uf = 'ZZ' and ano = ?"),
        {FExercicio});
}

// Looks for a row that agrees in all five parts and in the type. With Analitica, only type "A"
// will do; without it, "S" or "A" is enough. An empty national list makes every code invalid.
bool TPCASP::ValidaNaturezaMSC(const QString& N, bool Analitica) {
    carregaNaturezasMSC();
    if (FCdsNMSC->isEmpty()) return false;
    const Natureza n(N);
    auto nivel = [&](int r, int c, QStringView codigo) { return db::mesmoCodigo(FCdsNMSC->valueAt(r, c).toQString(), codigo); };
    auto existe = [&](const char* tipo) {
        for (int r = 0; r < FCdsNMSC->recordCount(); ++r)
            if (nivel(r, 0, n.C) && nivel(r, 1, n.G) && nivel(r, 2, n.M) && nivel(r, 3, n.E) && nivel(r, 4, n.D) &&
                nivel(r, 5, QString::fromLatin1(tipo)))
                return true;
        return false;
    };
    if (Analitica) return existe("A");
    return existe("S") || existe("A");
}

// Returns a condition on TABCATEC.CATEC for the caller's query. An empty national list yields
// empty text, that is, no condition at all, whereas a code unknown to a loaded list yields one
// that matches nothing.
QString TPCASP::FiltroNaturezaMSC(const QString& N, const QString& DEMP) {
    carregaNaturezasMSC();
    if (FCdsNMSC->isEmpty()) return {};
    // Only digits reach the condition: it is appended to the caller's query.
    QString digitos;
    for (QChar c : N)
        if (c.isDigit() || c == QLatin1Char('.')) digitos += c;
    QString demp;
    for (QChar c : DEMP)
        if (c.isDigit()) demp += c;
    Natureza n(digitos);
    QString semPontos = digitos;
    semPontos.remove(QLatin1Char('.'));
    // The code the rules from 2021 on look at. A DEMP that is not blank takes the place of the
    // fifth part: "3.3.20.01.99" with DEMP "01" gives 33200101. It is built before the GO change
    // below, so it keeps the group as received.
    const QString ne = !DEMP.trimmed().isEmpty() ? n.C + n.G + n.M + n.E + demp : semPontos;

    // GO books these elements under another group of the national list.
    if (FEstado == QLatin1String("GO")) {
        // Only the group changes: 339094 is looked up as 319094, and 319034 as 339034. This has to
        // happen before partes is built, or the search would use the old group.
        const QString cgme = n.C + n.G + n.M + n.E;
        if (umDe(cgme, {"339094", "339001", "339003"}))
            n.G = QStringLiteral("1");
        else if (cgme == QLatin1String("319034"))
            n.G = QStringLiteral("3");
    }

    // The deepest level of the code that the national list holds.
    auto ha = [&](int niveis, const QStringList& alvo) {
        // Tells whether some row agrees in its first niveis columns; the deeper columns are not
        // looked at.
        for (int r = 0; r < FCdsNMSC->recordCount(); ++r) {
            bool igual = true;
            for (int c = 0; c < niveis && igual; ++c) igual = db::mesmoCodigo(FCdsNMSC->valueAt(r, c).toQString(), alvo.at(c));
            if (igual) return true;
        }
        return false;
    };
    const QStringList partes{n.C, n.G, n.M, n.E, n.D};
    auto como = [](const QString& prefixo) { return QStringLiteral(" TABCATEC.CATEC LIKE '") + prefixo + QStringLiteral("%' "); };
    // Tries four parts, then three, two and one, and keeps the longest beginning found. For
    // 3.3.90.30.01 that is '339030%' if the list has such a row, else '3390%', and so on. The
    // fifth part never narrows the result. Category 7, when absent from the list, falls back to
    // 99999999 if that row exists.
    QString condicao;
    if (ha(4, partes))
        condicao = como(n.C + n.G + n.M + n.E);
    else if (ha(3, partes))
        condicao = como(n.C + n.G + n.M);
    else if (ha(2, partes))
        condicao = como(n.C + n.G);
    else if (ha(1, partes))
        condicao = como(n.C);
    else if (n.C == QLatin1String("7") && ha(5, {"9", "9", "99", "99", "99"}))
        condicao = como(QStringLiteral("99999999"));
    else
        condicao = como(QStringLiteral("-1"));  // matches nothing

    if (ano() >= 2021) {
        const QString ne8 = ne.left(8);
        const QString ne6 = ne.left(6);
        // These states book the listed codes under further national elements, so the condition is
        // widened by two prefixes. The outer parentheses keep the OR terms together when the text
        // is joined to other conditions with AND.
        const bool duas = (umDe(F_UF_DESPESA, {"AC", "AM", "CE", "PB", "RN", "RS", "RO"}) &&
                           umDe(ne8, {"33200101", "33200301"})) ||
                          (F_UF_DESPESA == QLatin1String("AL") && umDe(ne6, {"332001", "332003"})) ||
                          (F_UF_DESPESA == QLatin1String("RR") && ne8 == QLatin1String("33200101"));
        if (duas)
            condicao = QStringLiteral(" ((") + condicao +
                       QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
        else if (F_UF_DESPESA == QLatin1String("SP") && ne8 == QLatin1String("33909398"))
            condicao = QStringLiteral(" ((") + condicao + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')) ");
    }
    return condicao;
}

// Answers true as soon as one query finds a row. Months 13 and 14 never oblige, the opening is
// decided by the company table, and the other months by movements booked in that month.
bool TPCASP::GetObrigaMovimentoDiario(TypeMeses _Ref, const QString& _UG) {
    if (_Ref == TypeMeses::Tp13 || _Ref == TypeMeses::Tp14) return false;
    const bool comUnidade = !_UG.trimmed().isEmpty();
    // Adds exactly one placeholder when a unit is given and none otherwise, so the parameter lists
    // below must carry _UG in the same cases and at the same position.
    auto unidade = [&](const char* alias) {
        return comUnidade ? QStringLiteral("and %1.empresa = ? ").arg(QLatin1String(alias)) : QString();
    };
    db::Params ug;
    if (comUnidade) ug = db::Params{_UG};
    // Days compared as days on both sides: a column kept as TIMESTAMP takes the whole day in, one
    // kept as text is read as a date.
    const QString inicio = QStringLiteral("01.01.") + FExercicio;

    // The first day of the year is passed twice, for the end and the start of the validity range,
    // with the unit last. A null date leaves that side open, and a null abertura_diario counts as
    // 'S'.
    if (_Ref == TypeMeses::TpAbertura) {
        db::Params p{inicio, inicio};
        if (comUnidade) p = db::Params{inicio, inicio, _UG};
        auto cds = FDataAccess->consultaEmpresa(
            QStringLiteral("select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  "
                           "and ({data:a.data_ext} >= cast(? as date) or a.data_ext is null) "
                           "and ({data:a.data_inicio} <= cast(? as date) or a.data_inicio is null) ") +
                unidade("a"),
            p);
        return !cds->isEmpty();
    }

    const int mes = static_cast<int>(_Ref);  // TpJaneiro = 1
    // Parameters are bound by position. The first query has the unit condition before the month,
    // hence start date, unit, month; the other four have the month first, hence month, unit.
    // Moving unidade() within a text means reordering its list as well.
    db::Params diario{inicio};
    if (comUnidade) diario = db::Params{inicio, _UG, mes};
    else diario = db::Params{inicio, mes};
    db::Params doMes = comUnidade ? db::Params{mes, _UG} : db::Params{mes};
    const std::pair<QString, db::Params> consultas[] = {
        {QStringLiteral("select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and "
                        "b.contad = a.contad inner join descon c on c.conta = a.conta where {data:a.dtlan} > cast(? as date) ") +
             unidade("c") +
             QStringLiteral("and (cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > 0) "
                            "and extract(month from {data:a.dtlan}) = ?"),
         diario},
        {QStringLiteral("select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' "
                        "and cast(a.vadem as numeric(14,2)) > 0 and extract(month from {data:a.datae}) = ? ") +
             unidade("b"),
         doMes},
        {QStringLiteral("select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join desdis b "
                        "on b.ficha = a.ficha where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 "
                        "and extract(month from {data:v.datae}) = ? ") +
             unidade("b"),
         doMes},
        {QStringLiteral("select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' "
                        "and cast(a.valor as numeric(14,2)) > 0 and extract(month from {data:a.dtlan}) = ? ") +
             unidade("b"),
         doMes},
        {QStringLiteral("select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = 'N' "
                        "and cast(a.valor as numeric(14,2)) > 0 and extract(month from {data:a.dtlan}) = ? ") +
             unidade("b"),
         doMes},
    };
    // Stops at the first query with a row, so the later ones run only if the earlier ones found
    // nothing.
    for (const auto& [sql, params] : consultas)
        if (!FDataAccess->consultaEmpresa(sql, params)->isEmpty()) return true;
    return false;
}

// Runs its own query on each call instead of using FCdsNMSC, because it needs the full code and
// the description, which the cached set does not hold.
QList<NaturezaNacional> TPCASP::GetTabCatecMatriz() {
    auto cds = FDataAccess->consultaPCASP(QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = ?"),
                                          {FExercicio});
    QList<NaturezaNacional> lista;
    for (cds->first(); !cds->eof(); cds->next())
        lista.append({cds->value("CATEC").toQString(), cds->value("DESCRICAO").toQString(), cds->value("TIPO").toQString()});
    return lista;
}

bool TPCASP::GetControlaEstoqueConsumoImediato(const QString& ACatec) {
    const Natureza n(ACatec);
    if (n.M == QLatin1String("71")) return false;
    if (n.E == QLatin1String("32")) return FEstado == QLatin1String("MT") && ano() >= 2020;
    return n.E == QLatin1String("30");
}

// Depends on F_UF_PLANO, not on FEstado, which the stock rule above uses.
bool TPCASP::GetContaControleRenuncia() {
    if (ano() < 2022) return false;
    return umDe(F_UF_PLANO, {"AL", "CE", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PI", "PR", "RO", "RR", "RS",
                             "SP", "TO"});
}

}  // namespace pcasp
