// A run that read a date text column through the index's ranges reads the column's form again
// at its end: a text another user put in another form meanwhile stops the run with a message
// naming the table and the column, to generate the files again.
#include <gtest/gtest.h>

#include "data/appexception.h"
#include "db/datascanonicas.h"
#include "dbfixture.h"
#include "export/escritorxml.h"
#include "apoio_teste.h"

using namespace cidades;

namespace {

// A run of March over a table of dates kept as text.
class DatasCanonicasNaExecucao : public ::testing::Test {
protected:
    testdb::TempDatabase base{testdb::Kind::Empty};
    db::Connection c{base.params()};
    ProgressoTeste prog;
    EscritorXml w{&c, &prog};
    ContextoExecucao ctx;

    void SetUp() override {
        c.connect();
        c.execute("CREATE TABLE PERIODOS (N INTEGER, X VARCHAR(30))");
        ctx.inicio = QDate(2022, 3, 1);
        ctx.fim = QDate(2022, 3, 31);
    }
};

TEST_F(DatasCanonicasNaExecucao, FormaAlteradaDuranteAExecucaoParaAGeracao) {
    c.execute("CREATE INDEX PERIODOS_X ON PERIODOS (X)");
    c.execute("INSERT INTO PERIODOS VALUES (1, '15/03/2022')");
    c.execute("INSERT INTO PERIODOS VALUES (2, '16/03/2022')");
    const QString sql = QStringLiteral("SELECT N FROM PERIODOS P WHERE {entre:P.X,:INI,:FIM}");
    for (bool alterada : {false, true}) {
        SCOPED_TRACE(alterada);
        w.iniciarExecucao();
        w.SQL(sql, &ctx);
        EXPECT_NE(w.CdsSql().plano().find("INDEX (PERIODOS_X"), std::string::npos) << w.CdsSql().plano();
        int n = 0;
        for (bool ha = !w.eof(); ha; ha = w.proximo()) ++n;
        EXPECT_EQ(n, 2);
        if (!alterada) {
            EXPECT_NO_THROW(w.conferirDatasCanonicas());
            w.encerrarExecucao();
            continue;
        }
        // Another user, between the statement and the run's end.
        db::Connection outro(base.params());
        outro.connect();
        outro.execute("UPDATE PERIODOS SET X = '5/3/2022' WHERE N = 1");
        try {
            w.conferirDatasCanonicas();
            ADD_FAILURE() << "a geração não viu a data alterada";
        } catch (const db::DatasAlteradasNaGeracao& e) {
            const data::RespostaErro r = data::classificaErro(data::entradaDe(e));
            ASSERT_EQ(r.caixas.size(), 1u);
            const QString m = r.caixas.front().text;
            EXPECT_TRUE(m.contains(QStringLiteral("a coluna X da tabela PERIODOS, que guarda datas como texto"))) << m.toStdString();
            EXPECT_TRUE(m.endsWith(QStringLiteral("Gere os arquivos novamente."))) << m.toStdString();
        }
        w.encerrarExecucao();
        // The next run reads the form anew: the column is read on every row.
        w.iniciarExecucao();
        w.SQL(sql, &ctx);
        EXPECT_EQ(w.CdsSql().plano().find("INDEX (PERIODOS_X"), std::string::npos) << w.CdsSql().plano();
        EXPECT_NO_THROW(w.conferirDatasCanonicas());
        w.encerrarExecucao();
    }
}

// A column whose every text was strictly "dd/mm/yyyy" when the run read it, read by its first ten
// characters: a text another user changes meanwhile into "15/03/2022x", which the short reading
// would take for a date, stops the run at its end.
TEST_F(DatasCanonicasNaExecucao, FormaEstritaAlteradaDuranteAExecucaoParaAGeracao) {
    c.execute("INSERT INTO PERIODOS VALUES (1, '15/03/2022')");
    c.execute("INSERT INTO PERIODOS VALUES (2, '16/03/2022 10:30')");
    w.iniciarExecucao();
    w.SQL(QStringLiteral("SELECT N, {data:P.X} DATA FROM PERIODOS P ORDER BY N"), &ctx);
    int n = 0;
    for (bool ha = !w.eof(); ha; ha = w.proximo()) ++n;
    EXPECT_EQ(n, 2);
    db::Connection outro(base.params());
    outro.connect();
    outro.execute("UPDATE PERIODOS SET X = '15/03/2022x' WHERE N = 1");
    try {
        w.conferirDatasCanonicas();
        ADD_FAILURE() << "a geração não viu a data alterada";
    } catch (const db::DatasAlteradasNaGeracao& e) {
        EXPECT_EQ(e.colunas(), std::vector<std::string>{"PERIODOS.X"});
    }
    w.encerrarExecucao();
}

}  // namespace
