// The short reading of a date text column whose every text has the strict form ("dd/mm/yyyy",
// maybe a time and blanks after it), in a run: on a real database it gives, for every such text,
// the date, the row's error and the statement's stop that the whole reading gives, and the date
// db::lerDataTexto reads, in columns of any collation; one text outside the form keeps the whole
// reading.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <string>
#include <tuple>
#include <vector>

#include "db/datascanonicas.h"
#include "db/datatexto.h"
#include "db/pecassql.h"
#include "db/query.h"
#include "dbfixture.h"

namespace {

// Texts of the strict form, those that hold no date among them.
const char* const kEstritas[] = {
    "15/03/2022",          "29/02/2024",           "29/02/2023",          "29/02/2000",
    "29/02/1900",          "31/04/2022",           "31/11/2022 10:30:00", "31/12/9999",
    "01/01/1000",          "31/01/2022",           "30/06/2022 10:30",    "15/03/2022 00:00:00.0000",
    "15/03/2022T23:59:59", "15/03/2022T23:59:59.123456789",           "15/03/2022\t\t",
    "15/03/2022 10:30 \t", "28/02/2023",           "01/04/2022",          "",
    "   ",                 "\t",                   "30/04/2022",          "31/03/2022 23:59",
};

// Texts that hold a date or not but are not of the strict form: each alone keeps the whole
// reading for its column.
const char* const kOutras[] = {
    "15/03/2022x", "5/3/2022",         "15/03/22",        "15/03/2022  10:30", "15/03/2022 24:00",
    "15/03/2022 10:60", "00/03/2022",  "15/13/2022",      "15/03/0999",        " 15/03/2022",
    "15.03.2022",  "2022-03-15",       "15/03/2022 10:30:00,5", "15/03/2022 10:30:00.1234567890",
    "15/03/2022T", "15/03/2022\t10:30", "15/03/2022 1:30", "15/03/2022t10:30",
};

// The form of the run, all but the strict one: the whole reading where the short one would be.
struct SemEstrita : db::DatasCanonicas {
    db::DatasCanonicas& banco;
    explicit SemEstrita(db::DatasCanonicas& b) : banco(b) {}
    bool canonica(const std::string& t, const std::string& c) override { return banco.canonica(t, c); }
};

class LeituraCurta : public ::testing::Test {
protected:
    testdb::TempDatabase base{testdb::Kind::Empty};
    db::Connection c{base.params()};

    void SetUp() override {
        c.connect();
        c.execute("CREATE TABLE DATAS (N INTEGER, X VARCHAR(40), C CHAR(40), I VARCHAR(40) COLLATE WIN_PTBR, "
                  "U VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI)");
        c.esquecerTiposColunas();
    }

    void inserir(int n, const char* texto) {
        db::Query q(c, "INSERT INTO DATAS VALUES (:N, :X, :X, :X, :X)");
        q.setParam("N", db::Value(std::int64_t{n}));
        q.setParam("X", texto ? db::Value(std::string(texto)) : db::Value());
        q.execute();
    }

    struct Linha {
        std::int64_t n;
        bool nula;
        QDate data;
        std::string ilegivel;
    };

    void comparar(bool soDatas, std::size_t total);

    std::vector<Linha> linhas(const std::string& sql) {
        db::Query q(c, sql);
        std::vector<Linha> r;
        for (q.open(); !q.eof(); q.next())
            r.push_back({q.value(0).toInt(), q.value(1).isNull(), q.value(1).isNull() ? QDate() : q.value(1).toDate(),
                         q.fieldCount() > 2 && !q.value(2).isNull() ? q.value(2).toString() : std::string()});
        return r;
    }
};

// Every strict text, in each kind of column, read by the short reading in the list, the order
// and the days: the same dates and errors as the whole reading, and the program's own date.
// Where every text holds a date, the rows carry no error.
TEST_F(LeituraCurta, IgualALeituraInteiraEmCadaTexto) {
    for (const bool soDatas : {false, true}) {
        SCOPED_TRACE(soDatas);
        c.execute("DELETE FROM DATAS");
        std::size_t linhasInseridas = 0;
        for (std::size_t k = 0; k < std::size(kEstritas); ++k) {
            const QString t = QString::fromUtf8(kEstritas[k]);
            if (soDatas && !db::lerDataTexto(t).isValid() && !db::textoEmBranco(t)) continue;
            inserir(static_cast<int>(k + 1), kEstritas[k]);
            ++linhasInseridas;
        }
        inserir(static_cast<int>(std::size(kEstritas) + 1), nullptr);
        comparar(soDatas, linhasInseridas + 1);
    }
}

void LeituraCurta::comparar(bool soDatas, std::size_t total) {
    for (const char* coluna : {"X", "C", "I", "U"}) {
        SCOPED_TRACE(coluna);
        db::DatasCanonicasDoBanco canonicas(c);
        const db::PeriodoDaInstrucao periodo{{}, &canonicas};
        const std::string sql = std::string("SELECT N, {data:D.") + coluna + "} DATA FROM DATAS D ORDER BY {ordem:D." + coluna + "}, N";
        const std::string curta = db::pecasSqlComIlegiveis(sql, c, &periodo), inteira = db::pecasSqlComIlegiveis(sql, c);
        EXPECT_EQ(canonicas.estrita("DATAS", coluna), soDatas ? db::FormaEstrita::Datas : db::FormaEstrita::Estrita);
        EXPECT_EQ(curta.find("ORVIK_DT0"), std::string::npos);
        EXPECT_NE(inteira.find("ORVIK_DT0"), std::string::npos);
        EXPECT_EQ(curta.find(db::kColunaIlegivel) == std::string::npos, soDatas);
        const std::vector<Linha> a = linhas(curta), b = linhas(inteira);
        ASSERT_EQ(a.size(), total);
        ASSERT_EQ(b.size(), a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE(a[i].n);
            EXPECT_EQ(a[i].n, b[i].n);
            EXPECT_EQ(a[i].nula, b[i].nula);
            EXPECT_EQ(a[i].data, b[i].data);
            EXPECT_EQ(a[i].ilegivel, b[i].ilegivel);
            const std::size_t k = static_cast<std::size_t>(a[i].n - 1);
            const QDate esperada = k < std::size(kEstritas) ? db::lerDataTexto(QString::fromUtf8(kEstritas[k])) : QDate();
            EXPECT_EQ(a[i].data, esperada);
            // A text that holds no date is the row's error, naming the item and the column.
            const bool semData = k < std::size(kEstritas) && !esperada.isValid() && !db::textoEmBranco(QString::fromUtf8(kEstritas[k]));
            EXPECT_EQ(a[i].ilegivel.starts_with(std::string("DATA|DATAS.") + coluna + "|"), semData) << a[i].ilegivel;
        }
        // Whole days between two readings.
        const std::string dias = std::string("SELECT N, {dias:D.") + coluna + ",D." + coluna + "} + DATE '2000-01-01' FROM DATAS D ORDER BY N";
        const std::vector<Linha> da = linhas(db::pecasSqlComIlegiveis(dias, c, &periodo)), db_ = linhas(db::pecasSqlComIlegiveis(dias, c));
        ASSERT_EQ(da.size(), db_.size());
        for (std::size_t i = 0; i < da.size(); ++i) EXPECT_EQ(da[i].data, db_[i].data) << da[i].n;
    }
}

// In the period, a strict text that holds no date stops the statement where the whole reading
// does, naming the column and the text: in the month it names, and in any month where the
// column's collation leaves no ranges and every row is read; otherwise the rows are the same.
TEST_F(LeituraCurta, TextoSemDataParaOPeriodoComoALeituraInteira) {
    int n = 0;
    for (const char* t : kEstritas) inserir(++n, t);
    c.execute("CREATE INDEX DATAS_X ON DATAS (X)");
    for (const char* coluna : {"X", "I"}) {
        SCOPED_TRACE(coluna);
        const std::string sql = std::string("SELECT N FROM DATAS D WHERE {entre:D.") + coluna + ",:INI,:FIM} ORDER BY N";
        for (const auto& [ini, fim, abril] : {std::tuple{QDate(2022, 3, 1), QDate(2022, 3, 31), false},
                                              std::tuple{QDate(2022, 4, 1), QDate(2022, 4, 30), true}}) {
            db::DatasCanonicasDoBanco canonicas(c);
            SemEstrita semEstrita(canonicas);
            const db::PeriodoDaInstrucao periodo{{{"INI", ini}, {"FIM", fim}}, &canonicas},
                inteira{{{"INI", ini}, {"FIM", fim}}, &semEstrita};
            const std::string curta = db::pecasSqlComIlegiveis(sql, c, &periodo);
            EXPECT_EQ(curta.find("ORVIK_DT0"), std::string::npos);
            std::vector<std::string> resultados;
            for (const std::string& texto : {curta, db::pecasSqlComIlegiveis(sql, c, &inteira)}) {
                db::Query q(c, texto);
                q.definirDia("INI", ini);
                q.definirDia("FIM", fim);
                std::string r;
                try {
                    for (q.open(); !q.eof(); q.next()) r += std::to_string(q.value(0).toInt()) + " ";
                } catch (const db::DbError& e) {
                    const std::string m = e.what(), marca = std::string(db::kMarcaDataIlegivel) + "DATAS." + coluna + ": ";
                    const std::size_t p = m.find(marca);
                    EXPECT_NE(p, std::string::npos) << m;
                    r = "para " + m.substr(p, m.find('"', p) - p);
                }
                resultados.push_back(r);
            }
            EXPECT_EQ(resultados[0], resultados[1]);
            EXPECT_EQ(resultados[0].starts_with("para"), abril || std::string(coluna) == "I") << resultados[0];
            if (abril && std::string(coluna) == "X") {
                EXPECT_TRUE(resultados[0].ends_with(": 31/04/2022")) << resultados[0];
            }
            EXPECT_EQ(canonicas.estrita("DATAS", coluna), db::FormaEstrita::Estrita);
        }
    }
}

// One text outside the strict form, whether it holds a date or not, keeps the whole reading for
// its column; the canonical form is told apart from it.
TEST_F(LeituraCurta, UmTextoForaDaFormaMantemALeituraInteira) {
    inserir(1, "15/03/2022");
    inserir(2, "   ");
    for (const char* outra : kOutras) {
        SCOPED_TRACE(outra);
        db::Query q(c, "UPDATE DATAS SET X = :X, C = :X, I = :X, U = :X WHERE N = 2");
        q.setParam("X", db::Value(std::string(outra)));
        q.execute();
        const bool canonica = QString::fromLatin1(outra).contains(
            QRegularExpression(QStringLiteral("^(0[1-9]|[12][0-9]|3[01])/(0[1-9]|1[0-2])/[0-9]{4}")));
        for (const char* coluna : {"X", "C", "I", "U"}) {
            SCOPED_TRACE(coluna);
            db::DatasCanonicasDoBanco canonicas(c);
            const db::PeriodoDaInstrucao periodo{{}, &canonicas};
            EXPECT_EQ(canonicas.estrita("DATAS", coluna), db::FormaEstrita::Nenhuma);
            EXPECT_EQ(canonicas.canonica("DATAS", coluna), canonica);
            const std::string sql = std::string("SELECT N, {data:D.") + coluna + "} DATA FROM DATAS D";
            EXPECT_EQ(db::pecasSqlComIlegiveis(sql, c, &periodo), db::pecasSqlComIlegiveis(sql, c));
        }
    }
}

// Outside a run, and where a table of the alias keeps the column as a DATE, the whole reading.
TEST_F(LeituraCurta, ForaDaExecucaoOuAoLadoDeUmaDataALeituraInteira) {
    inserir(1, "15/03/2022");
    c.execute("CREATE TABLE DATAS2 (N INTEGER, X DATE)");
    c.esquecerTiposColunas();
    db::DatasCanonicasDoBanco canonicas(c);
    const db::PeriodoDaInstrucao periodo{{}, &canonicas};
    const std::string sql = "SELECT N, {data:D.X} DATA FROM DATAS D";
    EXPECT_NE(db::pecasSqlComIlegiveis(sql, c, &periodo), db::pecasSqlComIlegiveis(sql, c));
    EXPECT_NE(db::pecasSql(sql, c).find("ORVIK_DT0"), std::string::npos);
    const std::string uniao = "SELECT D.N, {data:D.X} DATA FROM DATAS D UNION ALL SELECT D.N, {data:D.X} DATA FROM DATAS2 D";
    EXPECT_EQ(db::pecasSqlComIlegiveis(uniao, c, &periodo), db::pecasSqlComIlegiveis(uniao, c));
}

// A column whose every text was a date when the run read its form: a text another user makes one
// that holds none stops the statement that meets it, naming the column and the text, and is told
// at the run's end, as a text of another form is.
TEST_F(LeituraCurta, TextoAlteradoNaExecucaoParaOuEhVisto) {
    inserir(1, "15/03/2022");
    inserir(2, "16/03/2022 10:30");
    db::DatasCanonicasDoBanco canonicas(c);
    const db::PeriodoDaInstrucao periodo{{}, &canonicas};
    // Both columns read with one scan; only the one changed is told.
    const std::string sql = "SELECT N, {data:D.X} DATA, {data:D.I} OUTRA FROM DATAS D ORDER BY N";
    const std::string texto = db::pecasSqlComIlegiveis(sql, c, &periodo);
    EXPECT_EQ(texto.find(db::kColunaIlegivel), std::string::npos);
    EXPECT_EQ(linhas(texto).size(), 2u);
    db::Connection outro(base.params());
    outro.connect();
    outro.execute("UPDATE DATAS SET X = '31/04/2022' WHERE N = 1");
    try {
        linhas(texto);
        ADD_FAILURE() << "leu o texto sem data";
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find(std::string(db::kMarcaDataIlegivel) + "DATAS.X: 31/04/2022"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(canonicas.alteradas(), std::vector<std::string>{"DATAS.X"});
    // From then on the rows carry the error.
    EXPECT_EQ(canonicas.estrita("DATAS", "X"), db::FormaEstrita::Estrita);
    EXPECT_NE(db::pecasSqlComIlegiveis(sql, c, &periodo).find(db::kColunaIlegivel), std::string::npos);
    outro.execute("UPDATE DATAS SET I = '16/03/2022x' WHERE N = 2");
    EXPECT_EQ(canonicas.alteradas(), std::vector<std::string>{"DATAS.I"});
    EXPECT_EQ(canonicas.estrita("DATAS", "I"), db::FormaEstrita::Nenhuma);
    EXPECT_TRUE(canonicas.canonica("DATAS", "I"));
    EXPECT_EQ(canonicas.estrita("DATAS", "X"), db::FormaEstrita::Estrita);
    EXPECT_TRUE(canonicas.alteradas().empty());
}

}  // namespace
