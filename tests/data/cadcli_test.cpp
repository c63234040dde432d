/*
 * Checks the company context that TCadCli builds from the CADCLI row, against a real temporary
 * Firebird database. Most tests start from Empresa, which holds one filled company row, build a
 * TCadCli on its connection with a DB number, and compare the accessors with what plain SQL reads
 * back. Changes to the columns or to VERSAO are made before the TCadCli is built, because
 * construction is what reacts to them. The later tests separate the values kept in the object from
 * those fetched again from the table.
 */
#include "data/cadcli.h"

#include <gtest/gtest.h>

#include "db/error.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"
#include "instalacao_teste.h"

using data::TCadCli;

namespace {

QString umValor(db::Connection& c, const char* sql) {
    db::Query q(c, sql);
    q.open();
    return q.eof() ? QString("<none>") : q.value(0).toQString();
}

// The catalogue comparison is case-sensitive, so the name must be given in upper case, as unquoted
// DDL stores it.
bool temColuna(db::Connection& c, const char* coluna) {
    db::Query q(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CADCLI' AND TRIM(RDB$FIELD_NAME) = ?");
    q.params().resize(1);
    q.params().at(0) = db::Value(coluna);
    q.open();
    return q.value(0).toInt() == 1;
}

// The order of the members matters: the connection takes its parameters from the database declared
// before it, and is destroyed first, before the temporary database goes.
struct Empresa {
    testdb::TempDatabase banco{testdb::Kind::Company};
    db::Connection c{banco.params()};
    Empresa() {
        c.connect();
        // The values are chosen for the edge cases: a lower-case flag, a NULL cycle, and company
        // 2, which has its own row in TABEMPRESA.
        c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, CLNT1, CID, ENDERE, SEMXML, CICLO_PPA, CONTROLE_RESERVA, PCASP, "
                  "CIDADE_IBGE, EMPRESA, TRAVA) VALUES ('12.345.678/0001-90', '2022', 'ES', 'PREFEITURA', 'VITORIA', "
                  "'RUA A', 's', NULL, 'S', 'S', '3205309', 2, '2022-01-31')");
        c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA', 7)");
    }
};

}  // namespace

TEST(TCadCli, ReadsTheCompanyParameters) {
    Empresa e;
    TCadCli cad(e.c, -1);
    EXPECT_EQ(cad.Exercicio(), "2022");
    EXPECT_EQ(cad.Estado(), "ES");
    EXPECT_EQ(cad.CNPJ(), "12.345.678/0001-90");
    EXPECT_EQ(cad.CLNT1(), "PREFEITURA");
    EXPECT_EQ(cad.CIDADE(), "VITORIA");
    EXPECT_EQ(cad.ENDERECO(), "RUA A");
    EXPECT_FALSE(cad.SEMXML());  // lower-case "s"
    // The column is NULL in this row, and reads as 0.
    EXPECT_EQ(cad.CICLO_PPA(), 0);
    EXPECT_TRUE(cad.CONTROLE_RESERVA());
    EXPECT_TRUE(cad.PCASP());
    EXPECT_EQ(cad.Cidade_IBGE(), "3205309");
    EXPECT_EQ(cad.GetEmpresa(), "2");
    EXPECT_EQ(cad.codigoEmpresa(), 2);
    EXPECT_EQ(cad.GetEmpresaTipo(), "7");
    // USER_SESSION variables belong to one connection, so the DB number has to be read back
    // through the same one the context was given.
    EXPECT_EQ(umValor(e.c, "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"), "-1");
}

// Older databases keep year, state, flags and the entity type in CHAR columns wider than the
// codes ("2022  ", "ES ", "S ", "7 "): the context gives the codes, as the engine compares them.
TEST(TCadCli, CodesOfWiderCharColumns) {
    testdb::TempDatabase banco{testdb::Kind::Company};
    db::Connection c{banco.params()};
    c.connect();
    db::runScript(c, "ALTER TABLE CADCLI ALTER COLUMN MEXER TYPE CHAR(6);\n"
                     "ALTER TABLE CADCLI ALTER COLUMN EST TYPE CHAR(3);\n"
                     "ALTER TABLE CADCLI ALTER COLUMN SEMXML TYPE CHAR(2);\n"
                     "ALTER TABLE CADCLI ALTER COLUMN CONTROLE_RESERVA TYPE CHAR(2);\n"
                     "ALTER TABLE CADCLI ALTER COLUMN PCASP TYPE CHAR(2);\n"
                     "ALTER TABLE TABEMPRESA ALTER COLUMN TIPO TYPE CHAR(6);\n");
    c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, SEMXML, CONTROLE_RESERVA, PCASP, EMPRESA) "
              "VALUES ('12.345.678/0001-90', '2022', 'ES', 'S', 'S', 'S', 2)");
    c.execute("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA', '7')");
    // Confirms the premise first: the bar after the value makes the padding visible, 'ES' in
    // CHAR(3) giving "ES |".
    ASSERT_EQ(umValor(c, "SELECT EST || '|' FROM CADCLI"), "ES |");
    TCadCli cad(c, -1);
    EXPECT_EQ(cad.Exercicio(), "2022");
    EXPECT_EQ(cad.Estado(), "ES");
    EXPECT_TRUE(cad.SEMXML());
    EXPECT_TRUE(cad.CONTROLE_RESERVA());
    EXPECT_TRUE(cad.PCASP());
    EXPECT_EQ(cad.GetEmpresaTipo(), "7");
}

TEST(TCadCli, AddsAMissingOptionalColumn) {
    Empresa e;
    // Two columns are dropped, so the repair must go on after the first one it finds missing.
    e.c.execute("ALTER TABLE CADCLI DROP SEMXML");
    e.c.execute("ALTER TABLE CADCLI DROP CIDADE_IBGE");
    ASSERT_FALSE(temColuna(e.c, "SEMXML"));
    TCadCli cad(e.c, -1);
    EXPECT_TRUE(temColuna(e.c, "SEMXML"));
    EXPECT_TRUE(temColuna(e.c, "CIDADE_IBGE"));
    EXPECT_EQ(cad.Exercicio(), "2022");
    EXPECT_FALSE(cad.SEMXML());
    EXPECT_EQ(cad.Cidade_IBGE(), "");
}

TEST(TCadCli, OtherErrorsChangeNothing) {
    {
        // A missing column that is not one of the optional ones is not added: the read fails.
        Empresa e;
        e.c.execute("ALTER TABLE CADCLI DROP ENDERE");
        EXPECT_THROW(TCadCli(e.c, -1), db::DbError);
        EXPECT_FALSE(temColuna(e.c, "ENDERE"));
    }
    {
        // Without VERSAO the context cannot be created; the table is left alone.
        Empresa e;
        // SEMXML is a column the constructor would otherwise add, so its absence afterwards shows
        // that this failure altered nothing.
        e.c.execute("ALTER TABLE CADCLI DROP SEMXML");
        e.c.execute("DROP TABLE VERSAO");
        EXPECT_THROW(TCadCli(e.c, 3), db::DbError);
        EXPECT_FALSE(temColuna(e.c, "SEMXML"));
    }
}

TEST(TCadCli, CompanyFilter) {
    Empresa e;
    // A filter needs script number 15344 or higher and a DB number other than -1. Alias and
    // connector are trimmed but keep their case: " A " and " and " with 5 give "  and A.DB = 5 ".
    // An empty alias also drops the dot.
    struct Caso {
        int nroScript;
        int db;
        const char* alias;
        const char* conector;
        const char* esperado;
    } casos[] = {
        {15344, -1, "A", "AND", ""},
        {15344, 3, "B", "AND", "  AND B.DB = 3 "},
        {15344, 3, "", "WHERE", "  WHERE DB = 3 "},
        {15344, 5, " A ", " and ", "  and A.DB = 5 "},
        {15344, 5, "A", "", " A.DB = 5 "},
        {15343, 5, "A", "AND", ""},
    };
    for (const Caso& c : casos) {
        e.c.execute("UPDATE VERSAO SET NROSCRIPT = ?", {c.nroScript});
        TCadCli cad(e.c, c.db);
        EXPECT_EQ(cad.FiltraDB(c.alias, c.conector), QString::fromUtf8(c.esperado)) << c.nroScript << " " << c.db;
        // Below 15344 the number given is discarded: 5 with script 15343 reads back as -1.
        EXPECT_EQ(cad.GetDB(), c.nroScript >= 15344 ? c.db : -1);
    }
}

TEST(TCadCli, ColumnsByName) {
    Empresa e;
    TCadCli cad(e.c, -1);
    EXPECT_EQ(cad.GetCampo("cid"), "VITORIA");
    try {
        cad.GetCampo("NADA");
        FAIL() << "sem erro";
    } catch (const std::runtime_error& err) {
        EXPECT_EQ(QString::fromUtf8(err.what()), "Campo: NADA não encontrado na tabela cadcli.\r\n"
                                                 "Por favor atualizar o sistema ou entra em contato com o nosso suporte");
    }
    // The value travels as a parameter; a name that is not a column is refused.
    cad.SetCampo("CID", "SANTA LUZIA D'OESTE");
    EXPECT_EQ(umValor(e.c, "SELECT CID FROM CADCLI"), "SANTA LUZIA D'OESTE");
    EXPECT_THROW(cad.SetCampo("CID = 'X', CLNT1", "Y"), std::runtime_error);
    EXPECT_EQ(umValor(e.c, "SELECT CLNT1 FROM CADCLI"), "PREFEITURA");
    // An empty text is stored as NULL, which is the only case where COALESCE yields 'nulo'.
    cad.SetCampo("CID", "");
    EXPECT_EQ(umValor(e.c, "SELECT COALESCE(CID, 'nulo') FROM CADCLI"), "nulo");
}

TEST(TCadCli, LockDatesAreCachedOnceRead) {
    Empresa e;
    TCadCli cad(e.c, -1);
    EXPECT_EQ(cad.GetTRAVA(), "31/01/2022");
    cad.SetTrava("28/02/2022");
    EXPECT_EQ(umValor(e.c, "SELECT TRAVA FROM CADCLI"), "28/02/2022");
    // The table already holds 28/02/2022, but the date read before the change is still the one
    // returned.
    EXPECT_EQ(cad.GetTRAVA(), "31/01/2022");
    EXPECT_EQ(cad.GetTRAVADIARIO(), "");
    cad.SetTravaDiario("15/03/2022");
    EXPECT_EQ(cad.GetTRAVADIARIO(), "15/03/2022");  // blank before, so read again
}

TEST(TCadCli, ClosedConnectionReadsNothing) {
    Empresa e;
    TCadCli cad(e.c, -1);
    e.c.disconnect();
    EXPECT_EQ(cad.GetEmpresa(), "");
    // A blank company code has no number, so this throws instead of returning 0.
    EXPECT_THROW(cad.codigoEmpresa(), db::ConversionError);
    EXPECT_EQ(cad.GetCampo("CID"), "");
    // The year was kept when the context was built, so it outlives the connection.
    EXPECT_EQ(cad.Exercicio(), "2022");
}
