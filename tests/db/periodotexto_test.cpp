// The period over a date kept as text ({entre:}) on a real database: where every text is
// "dd/mm/yyyy..." the index's ranges serve and the rows are those of the same dates kept as a
// TIMESTAMP, at every edge of the period; a text of another form makes the column read on every
// row, and it is still found.
#include <gtest/gtest.h>

#include <QDate>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/datascanonicas.h"
#include "db/pecassql.h"
#include "db/query.h"
#include "dbfixture.h"

namespace {

struct Periodo {
    QDate ini, fim;
};

class PeriodoTexto : public ::testing::Test {
protected:
    testdb::TempDatabase base{testdb::Kind::Empty};
    db::Connection c{base.params()};

    void SetUp() override {
        c.connect();
        c.execute("CREATE TABLE PERIODOS (N INTEGER, D TIMESTAMP, X VARCHAR(30))");
        c.execute("CREATE INDEX PERIODOS_X ON PERIODOS (X)");
        const char* const linhas[][2] = {
            {"2022-02-28", "28/02/2022"},          {"2022-03-01", "01/03/2022"},
            {"2022-03-15 10:30", "15/03/2022 10:30:00"}, {"2022-03-31", "31/03/2022"},
            {"2022-03-31 23:59:59", "31/03/2022 23:59:59"}, {"2022-04-01", "01/04/2022"},
            {"2021-03-15", "15/03/2021"},          {"2023-03-15", "15/03/2023"},
            {"2022-12-31", "31/12/2022"},          {"2023-01-01", "01/01/2023"},
            {"2022-01-15", "15/01/2022"},          {"2022-03-10 08:00", "10/03/2022\t08:00"},
            {nullptr, "   "},                      {nullptr, nullptr}};
        int n = 0;
        for (const auto& [d, x] : linhas) {
            db::Query q(c, "INSERT INTO PERIODOS (N, D, X) VALUES (:N, :D, :X)");
            q.setParam("N", db::Value(std::int64_t{++n}));
            q.setParam("D", d ? db::Value(std::string(d)) : db::Value());
            q.setParam("X", x ? db::Value(std::string(x)) : db::Value());
            q.execute();
        }
    }

    std::set<long long> linhas(const std::string& sql, const Periodo& p, std::string* plano = nullptr) {
        db::Query q(c, sql);
        // A period read by its days' texts alone has no parameter left.
        if (q.params().has("INI")) q.definirDia("INI", p.ini);
        if (q.params().has("FIM")) q.definirDia("FIM", p.fim);
        std::set<long long> r;
        for (q.open(); !q.eof(); q.next()) r.insert(q.value(0).toInt());
        if (plano) *plano = q.plano();
        return r;
    }

    // The rows of the period read from the text as a run writes it, against those of the
    // timestamp; whether the index's ranges were written.
    bool comparar(const Periodo& p) {
        db::DatasCanonicasDoBanco canonicas(c);
        const db::PeriodoDaInstrucao periodo{{{"INI", p.ini}, {"FIM", p.fim}}, &canonicas};
        const std::string sql = db::pecasSqlComIlegiveis("SELECT N FROM PERIODOS P WHERE {entre:P.X,:INI,:FIM}", c, &periodo);
        std::string plano;
        const std::set<long long> texto = linhas(sql, p, &plano), esperadas =
            linhas("SELECT N FROM PERIODOS WHERE D BETWEEN :INI AND :FIM", p);
        EXPECT_EQ(texto, esperadas) << p.ini.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(esperadas.empty());
        const bool faixas = sql.find("P.X >= '") != std::string::npos;
        EXPECT_EQ(plano.find("INDEX (PERIODOS_X") != std::string::npos, faixas) << plano;
        return faixas;
    }
};

const Periodo kPeriodos[] = {{QDate(2022, 3, 1), QDate(2022, 3, 31)},
                             {QDate(2022, 12, 1), QDate(2023, 1, 31)},
                             {QDate(2022, 2, 1), QDate(2022, 3, 31)},
                             {QDate(2023, 3, 1), QDate(2023, 3, 31)},
                             {QDate(2022, 3, 10), QDate(2022, 3, 10)}};

TEST_F(PeriodoTexto, TextosNumaFormaPelasFaixasDoIndice) {
    for (const Periodo& p : kPeriodos) EXPECT_TRUE(comparar(p));
}

TEST_F(PeriodoTexto, TextoDeOutraFormaLeTodasAsLinhas) {
    for (const char* outra : {"5/3/2022", " 05/03/2022", "05.03.2022"}) {
        SCOPED_TRACE(outra);
        db::Query q(c, "UPDATE PERIODOS SET D = '2022-03-05', X = :X WHERE N = 1");
        q.setParam("X", db::Value(std::string(outra)));
        q.execute();
        for (const Periodo& p : kPeriodos) EXPECT_FALSE(comparar(p));
    }
}

// A text of the one form that holds no date stops the statement of the month it names, which
// the ranges reach, naming the column; the other months' statements pass it by.
TEST_F(PeriodoTexto, TextoSemDataParaSoOMesQueNomeia) {
    c.execute("INSERT INTO PERIODOS (N, D, X) VALUES (99, NULL, '31/04/2022')");
    db::DatasCanonicasDoBanco canonicas(c);
    const auto consulta = [&](const Periodo& p) {
        const db::PeriodoDaInstrucao periodo{{{"INI", p.ini}, {"FIM", p.fim}}, &canonicas};
        return linhas(db::pecasSqlComIlegiveis("SELECT N FROM PERIODOS P WHERE {entre:P.X,:INI,:FIM}", c, &periodo), p);
    };
    EXPECT_EQ(consulta({QDate(2022, 3, 1), QDate(2022, 3, 31)}).size(), 5u);
    try {
        consulta({QDate(2022, 4, 1), QDate(2022, 4, 30)});
        ADD_FAILURE() << "o texto sem data não parou a consulta de abril";
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find(std::string(db::kMarcaDataIlegivel) + "PERIODOS.X: 31/04/2022"), std::string::npos)
            << e.what();
    }
}

// The form is read again at the run's end: a text another user changed meanwhile is told.
TEST_F(PeriodoTexto, FormaAlteradaPorOutroUsuarioEhVista) {
    db::DatasCanonicasDoBanco canonicas(c);
    EXPECT_TRUE(canonicas.canonica("PERIODOS", "X"));
    EXPECT_TRUE(canonicas.alteradas().empty());
    db::Connection outro(base.params());
    outro.connect();
    outro.execute("UPDATE PERIODOS SET X = '1/3/2022' WHERE N = 2");
    EXPECT_EQ(canonicas.alteradas(), std::vector<std::string>{"PERIODOS.X"});
    // Told once; from then on the column is read on every row.
    EXPECT_FALSE(canonicas.canonica("PERIODOS", "X"));
    EXPECT_TRUE(canonicas.alteradas().empty());
}

// A transaction of another user open before the form was read, which changes a text and
// commits after it: the end reads the rows written since the oldest transaction then open.
TEST_F(PeriodoTexto, FormaAlteradaPorTransacaoAbertaAntesDaLeituraEhVista) {
    c.execute("CREATE VIEW V_PERIODOS AS SELECT N, X FROM PERIODOS");
    for (const char* tabela : {"PERIODOS", "V_PERIODOS"}) {
        SCOPED_TRACE(tabela);
        c.execute("UPDATE PERIODOS SET X = '01/03/2022' WHERE N = 2");
        db::Connection outro(base.params());
        outro.connect();
        outro.startTransaction();
        outro.execute("UPDATE PERIODOS SET X = '1/3/2022' WHERE N = 2");
        db::DatasCanonicasDoBanco canonicas(c);
        EXPECT_TRUE(canonicas.canonica(tabela, "X"));
        outro.commit();
        EXPECT_EQ(canonicas.alteradas(), std::vector<std::string>{std::string(tabela) + ".X"});
    }
}

// Forms read ahead on an attachment of their own are those a statement reads as it asks; a run
// that ends before they are read, or while they are, leaves nothing behind.
TEST_F(PeriodoTexto, FormasLidasAdiante) {
    c.execute("CREATE TABLE OUTRAS (N INTEGER, Y VARCHAR(20), Z CHAR(12))");
    c.execute("INSERT INTO OUTRAS VALUES (1, '15/03/2022 10:00', '15.03.2022')");
    const std::vector<std::string> instrucoes = {
        "SELECT N FROM PERIODOS P WHERE {entre:P.X,:INI,:FIM}",
        "SELECT {data:O.Y}, {data:O.Z} FROM OUTRAS O WHERE {entre:O.Y,:INI,:FIM} ORDER BY {ordem:O.Z}"};
    const std::map<std::string, QDate, std::less<>> dias{{"INI", QDate(2022, 3, 1)}, {"FIM", QDate(2022, 3, 31)}};
    const auto formas = [](db::DatasCanonicasDoBanco& d) {
        std::vector<int> r;
        for (const auto& [t, col] : {std::pair{"PERIODOS", "X"}, {"OUTRAS", "Y"}, {"OUTRAS", "Z"}})
            r.push_back(d.canonica(t, col) * 10 + static_cast<int>(d.estrita(t, col)));
        return r;
    };
    db::DatasCanonicasDoBanco aoPedir(c);
    const std::vector<int> esperadas = formas(aoPedir);
    EXPECT_EQ(esperadas, (std::vector<int>{10, 12, 0}));
    {
        db::DatasCanonicasDoBanco adiante(c);
        adiante.antecipar(instrucoes, dias);
        EXPECT_EQ(formas(adiante), esperadas);
        EXPECT_TRUE(adiante.alteradas().empty());
    }
    // An attachment that cannot be made: each statement reads the forms as it asks.
    {
        const std::string outro = base.path() + ".movido";
        ASSERT_EQ(std::rename(base.path().c_str(), outro.c_str()), 0);
        db::DatasCanonicasDoBanco semAnexo(c);
        semAnexo.antecipar(instrucoes, dias);
        const std::vector<int> lidas = formas(semAnexo);
        ASSERT_EQ(std::rename(outro.c_str(), base.path().c_str()), 0);
        EXPECT_EQ(lidas, esperadas);
    }
    for (int i = 0; i < 10; ++i) {
        db::DatasCanonicasDoBanco interrompida(c);
        interrompida.antecipar(instrucoes, dias);
    }
    // A cancel asked while a statement waits for a form ends the wait with it.
    struct Cancelada {};
    db::DatasCanonicasDoBanco cancelada(c, [] { throw Cancelada{}; });
    cancelada.antecipar(std::vector<std::string>(20000, instrucoes[1]), dias);
    EXPECT_THROW(cancelada.canonica("PERIODOS", "X"), Cancelada);
}

// A table whose statements have all ended is read again while the run goes on: a text changed
// before that is told at the end, and so is one changed after it in a column that a later
// statement asks of again.
TEST_F(PeriodoTexto, FormaRelidaDuranteAExecucao) {
    c.execute("CREATE TABLE OUTRAS (N INTEGER, Y VARCHAR(20))");
    c.execute("INSERT INTO OUTRAS VALUES (1, '15/03/2022')");
    const std::vector<std::string> instrucoes = {"SELECT N FROM PERIODOS P WHERE {entre:P.X,:INI,:FIM}",
                                                 "SELECT N FROM OUTRAS O WHERE {entre:O.Y,:INI,:FIM}"};
    const std::map<std::string, QDate, std::less<>> dias{{"INI", QDate(2022, 3, 1)}, {"FIM", QDate(2022, 3, 31)}};
    db::Connection outro(base.params());
    outro.connect();
    for (bool antes : {true, false}) {
        SCOPED_TRACE(antes);
        outro.execute("UPDATE PERIODOS SET X = '01/03/2022' WHERE N = 2");
        db::DatasCanonicasDoBanco canonicas(c);
        canonicas.antecipar(instrucoes, dias);
        canonicas.instrucaoIniciada();
        EXPECT_TRUE(canonicas.canonica("PERIODOS", "X"));
        if (antes) outro.execute("UPDATE PERIODOS SET X = '1/3/2022' WHERE N = 2");
        canonicas.instrucaoIniciada();
        EXPECT_TRUE(canonicas.canonica("OUTRAS", "Y"));
        if (!antes) {
            outro.execute("UPDATE PERIODOS SET X = '1/3/2022' WHERE N = 2");
            canonicas.instrucaoIniciada();
            EXPECT_TRUE(canonicas.canonica("PERIODOS", "X"));
        }
        EXPECT_EQ(canonicas.alteradas(), std::vector<std::string>{"PERIODOS.X"});
    }
}

// Every text a date of the strict form: a period of up to 31 days is read by the texts that start
// with each of its days, through the index, with no reading after them; the rows are those of the
// timestamp at every edge. A longer period keeps the ranges and the reading.
TEST_F(PeriodoTexto, DatasEstritasPelosDiasDoPeriodo) {
    c.execute("UPDATE PERIODOS SET X = '10/03/2022 08:00' WHERE X = '10/03/2022' || ASCII_CHAR(9) || '08:00'");
    // Blanks after the day, a tab among them, and a time after a "T".
    c.execute("INSERT INTO PERIODOS VALUES (20, '2022-03-31', '31/03/2022' || ASCII_CHAR(9))");
    c.execute("INSERT INTO PERIODOS VALUES (21, '2022-03-01 07:00', '01/03/2022T07:00')");
    // Then every text a date alone, spaces after some: the list of the days' texts.
    for (const bool soDias : {false, true}) {
        SCOPED_TRACE(soDias);
        if (soDias) {
            c.execute("UPDATE PERIODOS SET X = LEFT(X, 10) WHERE X SIMILAR TO '[0-9]{2}/%'");
            c.execute("UPDATE PERIODOS SET X = X || '   ' WHERE N IN (1, 20)");
        }
        for (const Periodo& p : kPeriodos) {
            SCOPED_TRACE(p.ini.toString(Qt::ISODate).toStdString());
            db::DatasCanonicasDoBanco canonicas(c);
            const db::PeriodoDaInstrucao periodo{{{"INI", p.ini}, {"FIM", p.fim}}, &canonicas};
            const std::string sql =
                db::pecasSqlComIlegiveis("SELECT N FROM PERIODOS P WHERE {entre:P.X,:INI,:FIM}", c, &periodo);
            EXPECT_EQ(canonicas.estrita("PERIODOS", "X"), soDias ? db::FormaEstrita::Dias : db::FormaEstrita::Datas);
            const bool dias = p.ini.daysTo(p.fim) < 31;
            EXPECT_EQ(sql.find(soDias ? "P.X IN ('" : "P.X BETWEEN '") != std::string::npos, dias);
            EXPECT_EQ(sql.find(":INI") == std::string::npos, dias);
            std::string plano;
            EXPECT_EQ(linhas(sql, p, &plano), linhas("SELECT N FROM PERIODOS WHERE D BETWEEN :INI AND :FIM", p));
            EXPECT_NE(plano.find("INDEX (PERIODOS_X"), std::string::npos) << plano;
        }
    }
}

}  // namespace
