/*
 * Keeps the main columns of the CADCLI company row in memory and reads or writes single columns of
 * it through one connection. refreshConnection is the starting point: it connects when needed,
 * sets the context variable and loads the parameters. Statements on the row take their condition
 * from FiltraDB, which first has GetEstruturaDB check the script number in VERSAO. That check and
 * the row statements share FQuery, so a filter must be built before prepara is called for the
 * statement that uses it.
 */
#include "data/cadcli.h"

#include <QDate>
#include <stdexcept>

#include "components/funcoes.h"
#include "data/configuracao.h"
#include "db/codigo.h"
#include "db/error.h"
#include "db/filtroempresa.h"
#include "db/inteiro.h"

namespace data {

namespace {

// Columns of CADCLI that older databases lack and that the context adds.
struct ColunaOpcional {
    const char* nome;
    const char* ddl;
};
// A column that joins the select of GetParametros must also be listed here to be created on
// demand. One that is selected but not listed, such as CONTROLE_RESERVA, still raises when the
// table lacks it.
const ColunaOpcional kOpcionais[] = {
    {"SEMXML", "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1);"},
    {"CICLO_PPA", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER;"},
    {"PCASP", "ALTER TABLE CADCLI ADD PCASP VARCHAR(1);"},
    {"CIDADE_IBGE", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7);"},
};

constexpr int kTipoDate = 12;  // RDB$FIELD_TYPE of DATE

std::string s(const QString& q) { return q.toStdString(); }

QString campoNaoEncontrado(const QString& campo) {
    return QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.\r\n") +
           QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte");
}

}  // namespace

// Blanks around the year are dropped before the check: " 2022 " gives 2022, while "22" and "202A"
// raise. The message quotes the value as stored, blanks included.
int anoDaEmpresa(const QString& mexer) {
    const QString ano = mexer.trimmed();
    if (ano.size() != 4 || !Funcoes::soDigitos(ano))
        throw ErroConfiguracao(QStringLiteral("O exercício da empresa gravado na tabela CADCLI, coluna MEXER, não é um "
                                              "ano: \"%1\".\rCorrija o exercício no cadastro da empresa (quatro dígitos, "
                                              "por exemplo 2022) e abra o programa novamente.")
                                   .arg(mexer)
                                   .toStdString());
    return ano.toInt();
}

// The connection is borrowed and must outlive this object. With a number of 0 or more the
// constructor itself connects and reads CADCLI, so it can throw.
TCadCli::TCadCli(db::Connection& conexao, int db)
    : FQuery(std::make_unique<db::Query>(conexao)), FConexao(conexao), FEstruturaDB(false), FDB(db) {
    vNROSCRIPT = -1;
    refreshConnection(db);
}

// An exception leaving a destructor would end the program, so a failure to close is swallowed.
TCadCli::~TCadCli() {
    try {
        FQuery->close();
    } catch (...) {
    }
}

bool TCadCli::conectado() const { return FConexao.connected(); }

// The reference returned is always the shared FQuery: the next prepara, even one made inside
// FiltraDB, closes it and replaces its text. Results must be copied out before then.
db::Query& TCadCli::prepara(const QString& sql) {
    FQuery->close();
    FQuery->setSql(s(sql));
    return *FQuery;
}

// A negative number never opens the connection, but one that is already open is still used to
// reload. It also forgets the script number, so the next filter reads VERSAO again; a switch
// between numbers of 0 or more keeps it.
void TCadCli::refreshConnection(int db) {
    FDB = db;
    if (db < 0)
        vNROSCRIPT = -1;
    else if (!conectado())
        FConexao.connect();
    if (conectado()) {
        setContextoDB(FConexao);
        GetParametros();
    }
}

void TCadCli::setContextoDB(db::Connection& conexao) {
    if (!conexao.connected()) return;
    // The number travels as a quoted text literal: 3 gives SET_CONTEXTO('_DB', '3'). A negative
    // number is sent the same way.
    QString valor = QString::number(FDB).trimmed();
    valor.replace(QLatin1Char('\''), QLatin1String("''"));
    try {
        conexao.execute(s(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '") + valor + QStringLiteral("');")));
    } catch (const std::exception&) {
        // A database without the procedure is normal.
    }
}

// Reads the catalog with a query of its own, so FQuery is left alone. The catalog pads names with
// blanks, hence the TRIM; without it the comparisons by name would fail.
std::vector<TCadCli::Coluna> TCadCli::colunasCadcli() {
    std::vector<Coluna> out;
    db::Query q(FConexao,
                "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO FROM RDB$RELATION_FIELDS RF "
                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'CADCLI'");
    for (q.open(); !q.eof(); q.next()) out.push_back(Coluna{q.value(0).toQString(), static_cast<int>(q.value(1).toInt())});
    q.close();
    return out;
}

// Works in two passes: a trial read that may add columns, then the read that fills the fields. The
// filter is computed once, before the first prepara, and the same text serves both.
void TCadCli::GetParametros() {
    if (!conectado()) return;
    const QString sql = QStringLiteral("select est, mexer, cgc, SEMXML, clnt1, CICLO_PPA, CONTROLE_RESERVA, cid, CGC, ENDERE, "
                                       "PCASP, CIDADE_IBGE from cadcli ") +
                        FiltraDB(QString(), QStringLiteral("WHERE"));
    try {
        prepara(sql).open();
    } catch (const db::DbError& e) {
        // Only a column that the table lacks is repaired; any other error is the caller's.
        if (!maiusculasAscii(QString::fromUtf8(e.what())).contains(QLatin1String("COLUMN UNKNOWN"))) throw;
        FQuery->close();
        const std::vector<Coluna> existentes = colunasCadcli();
        for (const ColunaOpcional& opc : kOpcionais) {
            bool tem = false;
            for (const Coluna& c : existentes) tem = tem || c.nome.compare(QLatin1String(opc.nome), Qt::CaseInsensitive) == 0;
            if (tem) continue;
            try {
                FConexao.execute(opc.ddl);
            } catch (const std::exception&) {
                // Another session may have added it meanwhile; the next read tells.
            }
        }
    }
    // This read runs even when the trial one succeeded. It stands outside the try, so a column
    // that could not be added reaches the caller as an error here.
    db::Query& q = prepara(sql);
    q.open();
    // An empty table reads as null values.
    auto texto = [&](const char* nome) { return q.eof() ? QString() : q.value(nome).toQString(); };
    // Year, state and flags are codes: older databases keep them in wider CHAR columns, whose
    // blanks on the right the engine ignores and so does the program.
    auto codigo = [&](const char* nome) { return db::textoCodigo(texto(nome)); };
    FExercicio = codigo("mexer");
    FEstado = codigo("est");
    FCNPJ = texto("cgc");
    FSEMXML = codigo("SEMXML") == QLatin1String("S");
    FCLNT1 = texto("CLNT1");
    FCicloPPA = q.eof() ? 0 : static_cast<int>(q.value("CICLO_PPA").toInt());
    FCONTROLE_RESERVA = codigo("CONTROLE_RESERVA") == QLatin1String("S");
    FCidade = texto("cid");
    FENDERECO = texto("endere");
    FPCASP = codigo("PCASP") == QLatin1String("S");
    FCidade_IBGE = texto("CIDADE_IBGE");
    q.close();
}

// A script number of -1 means not read yet. Once a row is found the answer is kept: 15344 gives
// true, 15343 false. With VERSAO empty the number stays -1 and the next call asks again.
bool TCadCli::GetEstruturaDB() {
    if (!conectado() || vNROSCRIPT >= 0) return FEstruturaDB;
    FEstruturaDB = false;
    db::Query& q = prepara(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    q.open();
    if (!q.eof()) {
        vNROSCRIPT = static_cast<int>(q.value("NROSCRIPT").toInt());
        FEstruturaDB = vNROSCRIPT >= 15344;
    }
    q.close();
    return FEstruturaDB;
}

// With an older structure the result is -1 whatever FDB holds, which leaves the filter empty.
int TCadCli::GetDB() { return GetEstruturaDB() ? FDB : -1; }

QString TCadCli::FiltraDB(const QString& alias, const QString& tpFiltro) {
    return db::filtroEmpresa(GetDB(), alias, tpFiltro);
}

QString TCadCli::GetEmpresa() {
    if (!conectado()) return {};
    const QString filtro = FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE"));
    db::Query& q = prepara(QStringLiteral("select empresa from cadcli ") + filtro);
    q.open();
    QString r = q.eof() ? QString() : q.value("empresa").toQString();
    q.close();
    return r;
}

int TCadCli::codigoEmpresa() { return db::lerInteiro(GetEmpresa()); }

QString TCadCli::GetEmpresaTipo() {
    if (!conectado()) return {};
    // The statement has no WHERE, so the condition is joined with AND to the ON clause of the
    // inner join.
    const QString filtro = FiltraDB(QStringLiteral("B"), QStringLiteral("AND"));
    db::Query& q = prepara(QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ") + filtro);
    q.open();
    // The court type is a code ("7"), whatever the width of the column that keeps it.
    QString r = q.eof() ? QString() : db::textoCodigo(q.value("Tipo"));
    q.close();
    return r;
}

QString TCadCli::GetCampo(const QString& campo) {
    if (!conectado()) return {};
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    db::Query& q = prepara(QStringLiteral("select * from cadcli ") + filtro);
    q.open();
    const int i = q.fieldIndex(s(campo.trimmed()));
    // The name is checked before the row, so an unknown column raises even when no row matches.
    // The query stays open on return and the next prepara closes it.
    if (campo.trimmed().isEmpty() || i < 0) throw std::runtime_error(s(campoNaoEncontrado(campo)));
    return q.eof() ? QString() : q.value(i).toQString();
}

void TCadCli::SetCampo(const QString& campo, const QString& valor) {
    // The name goes into the statement text, so it must be one of the table's columns.
    const std::vector<Coluna> colunas = colunasCadcli();
    // Points into colunas, which must not change while the pointer is in use. The statement takes
    // the catalog's spelling of the name, not the caller's text.
    const Coluna* coluna = nullptr;
    for (const Coluna& c : colunas)
        if (c.nome.compare(campo.trimmed(), Qt::CaseInsensitive) == 0) coluna = &c;
    if (!coluna) throw std::runtime_error(s(campoNaoEncontrado(campo)));

    // With an empty filter the UPDATE has no WHERE and changes every row of the table.
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    if (valor.isEmpty()) {
        prepara(QStringLiteral("UPDATE CADCLI SET ") + coluna->nome + QStringLiteral(" = NULL ") + filtro).execute();
        return;
    }
    db::Query& q = prepara(QStringLiteral("UPDATE CADCLI SET ") + coluna->nome + QStringLiteral(" = :VALOR") + filtro);
    // Dates come as the program shows them (dd/mm/yyyy), which the engine would read month first.
    const QDate data = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (coluna->tipo == kTipoDate && data.isValid())
        q.setParam("VALOR", db::Value(data));
    else
        q.setParam("VALOR", db::Value(valor));
    q.execute();
}

// Asks the database only while the cached text is blank, so an empty date is read again at each
// call. Without a connection the cached text is returned as it is. The column name goes straight
// into the statement, so callers pass fixed names.
QString TCadCli::lockDate(const char* coluna, QString& cache) {
    if (!conectado() || !cache.trimmed().isEmpty()) return cache;
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    db::Query& q = prepara(QStringLiteral("select ") + QLatin1String(coluna) + QStringLiteral(" FROM CADCLI ") + filtro);
    q.open();
    cache = q.eof() ? QString() : q.value(0).toQString();
    q.close();
    return cache;
}

QString TCadCli::GetTRAVA() { return lockDate("TRAVA", FTRAVA); }

QString TCadCli::GetTRAVADIARIO() { return lockDate("TRAVADIARIO", FTRAVADIARIO); }

void TCadCli::SetTrava(const QString& value) {
    if (conectado()) SetCampo(QStringLiteral("TRAVA"), value);
}

void TCadCli::SetTravaDiario(const QString& value) {
    if (conectado()) SetCampo(QStringLiteral("TRAVADIARIO"), value);
}

}  // namespace data
