// The pieces of SQL: one pass finds every marker outside quotes and comments, nested markers and
// arguments with commas inside parentheses included; anything else with a brace is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/params.h"
#include "db/pecassql.h"

namespace {

struct Caso {
    const char* entrada;
    const char* saida;  // nullptr: refused as an error of the program
};

TEST(PecasSql, MarcadoresExpandidosOuRecusados) {
    const Caso casos[] = {
        {"{codigo:X}", "TRIM(TRAILING FROM X)"},
        {"{data:{codigo:X}}", "CAST(TRIM(TRAILING FROM X) AS DATE)"},
        {"{codigo:{data:X}}", "TRIM(TRAILING FROM CAST(X AS DATE))"},
        {"{dias:{codigo:A}, B}", "CAST(TRIM(TRAILING FROM A) AS DATE)-CAST(B AS DATE)"},
        {"{prazo:L,COALESCE(A,B),12}", "IIF(L.PRAZOEXTP='D',COALESCE(L.PRAZOEX,COALESCE(A,B)),COALESCE(L.PRAZOEX,12)*30)"},
        {"{fracao:'a,b'}", "IIF('a,b' <> FLOOR('a,b'), 'a,b', NULL)"},
        {"{codigo:'}'}", "TRIM(TRAILING FROM '}')"},
        {"SELECT '{data:X}' FROM T", "SELECT '{data:X}' FROM T"},
        {"X SIMILAR TO '[0-9]{1,5}'", "X SIMILAR TO '[0-9]{1,5}'"},
        {"SELECT \"{A}\" FROM T", "SELECT \"{A}\" FROM T"},
        {"SELECT 'it''s {x}' FROM T", "SELECT 'it''s {x}' FROM T"},
        {"-- {x}\nSELECT {codigo:A}", "-- {x}\nSELECT TRIM(TRAILING FROM A)"},
        {"/* {x} */ SELECT 1", "/* {x} */ SELECT 1"},
        {"{periodo:C.DATAE} BETWEEN :INI AND :FIM", "C.DATAE BETWEEN :INI AND :FIM"},
        {"{veiculo:P.V,VEICULO}", "CASE WHEN P.V IN (1,5,7,9) THEN '01' WHEN P.V IN (2,4) THEN '02' WHEN P.V IN (3,6) THEN '03' "
                                  "WHEN P.V IN (8) THEN '05' ELSE '06' END VEICULO, IIF(P.V <> FLOOR(P.V), P.V, NULL) VEICULOFRACAO"},
        {"{veiculo:P.V}", nullptr},
        {"{veiculo:P.V,'X'}", nullptr},
        {"{Data:X}", nullptr},
        {"{desconhecida:X}", nullptr},
        {"{data:}", nullptr},
        {"{data: }", nullptr},
        {"{dias:A,}", nullptr},
        {"{data:X", nullptr},
        {"{data:X,Y}", nullptr},
        {"{dias:X}", nullptr},
        {"{data:(X}", nullptr},
        {"{data:X)}", nullptr},
        {"{:X}", nullptr},
        {"{fichasPesquisa}", nullptr},
        {"SELECT X} FROM T", nullptr},
        {"SELECT 'sem fim FROM T", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        if (c.saida) EXPECT_EQ(db::pecasSql(c.entrada), c.saida);
        else EXPECT_THROW(db::pecasSql(c.entrada), std::logic_error);
    }
}

// Blanks around an argument are not part of it, and an argument of blanks alone is empty; a line
// comment inside an argument would run over the text the piece puts after it, so it is refused
// (a comment that closes itself stays).
TEST(PecasSql, BrancosEComentariosNosArgumentos) {
    const Caso casos[] = {
        {"{codigo:\tX\r\n}", "TRIM(TRAILING FROM X)"},
        {"{dias:\tA ,\r\nB\t}", "CAST(A AS DATE)-CAST(B AS DATE)"},
        {"{codigo:X /* nota */}", "TRIM(TRAILING FROM X /* nota */)"},
        {"{codigo:X} -- {data:Y}\n", "TRIM(TRAILING FROM X) -- {data:Y}\n"},
        {"{data:\t}", nullptr},
        {"{data:\r\n}", nullptr},
        {"{data: \t\r\n }", nullptr},
        {"{dias:A,\t}", nullptr},
        {"{codigo:X -- nota\n}", nullptr},
        {"{codigo:X -- nota}\nFROM T", nullptr},
        {"{dias:A -- x\n, B}", nullptr},
        {"{codigo:{data:X -- y\n}}", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        if (c.saida) EXPECT_EQ(db::pecasSql(c.entrada), c.saida);
        else EXPECT_THROW(db::pecasSql(c.entrada), std::logic_error);
    }
}

// A date operand follows the type the catalogue gives the column of the table its alias names;
// a column the program cannot read as a date is refused naming it.
TEST(PecasSql, OperandoDeDataSegueOTipoDaColuna) {
    db::TiposColunas tipos;
    tipos.definir("CONTRATOS", "DTASSI", db::TipoColuna::Data);
    tipos.definir("CONTRATOS", "VIGENI", db::TipoColuna::Timestamp);
    tipos.definir("CADLIC", "DTPUB", db::TipoColuna::Texto);
    tipos.definir("PUBLICLIC", "DTPUB", db::TipoColuna::Data);
    tipos.definir("COMISSAO", "DATA", db::TipoColuna::Outro, "DOUBLE PRECISION");
    const auto com = [&](const std::string& s) { return db::pecasSql(s, &tipos); };

    EXPECT_EQ(com("SELECT {data:C.DTASSI} FROM CONTRATOS C"), "SELECT CAST(C.DTASSI AS DATE) FROM CONTRATOS C");
    EXPECT_EQ(com("SELECT 1 FROM CONTRATOS AS C WHERE {periodo:C.VIGENI} <= :FIM"),
              "SELECT 1 FROM CONTRATOS AS C WHERE C.VIGENI <= :FIM");
    // The alias a piece brings in (PU of the notice publications) is a date; L's DTPUB a text.
    const std::string s = com("SELECT (SELECT FIRST 1 {data:PU.DTPUB} {publicacaoDoEdital:PU,L}), {data:L.DTPUB} "
                              "FROM CADLIC L");
    EXPECT_NE(s.find("SELECT FIRST 1 CAST(PU.DTPUB AS DATE) FROM PUBLICLIC PU"), std::string::npos) << s;
    EXPECT_NE(s.find("CAST(L.DTPUB AS VARCHAR(1000) CHARACTER SET NONE)"), std::string::npos) << s;
    EXPECT_EQ(s.find("CAST(L.DTPUB AS DATE)"), std::string::npos) << s;
    // A text without its blanks on the right is still a text, never cast month first.
    const std::string semBrancos = com("SELECT {data:{codigo:L.DTPUB}} FROM CADLIC L");
    EXPECT_NE(semBrancos.find("CAST(TRIM(TRAILING FROM L.DTPUB) AS VARCHAR(1000) CHARACTER SET NONE)"), std::string::npos)
        << semBrancos;
    EXPECT_EQ(semBrancos.find("CAST(TRIM(TRAILING FROM L.DTPUB) AS DATE)"), std::string::npos) << semBrancos;
    // Without a database at hand, a cast.
    EXPECT_EQ(db::pecasSql("SELECT {data:L.DTPUB} FROM CADLIC L"), "SELECT CAST(L.DTPUB AS DATE) FROM CADLIC L");
    try {
        com("SELECT EXTRACT(YEAR FROM {data:M.DATA}) FROM COMISSAO M");
        ADD_FAILURE() << "aceitou uma data em DOUBLE PRECISION";
    } catch (const db::ColunaDeTipoInesperado& e) {
        EXPECT_EQ(e.coluna(), "COMISSAO.DATA");
        EXPECT_EQ(e.tipo(), "DOUBLE PRECISION");
    }
    EXPECT_THROW(com("SELECT 1 FROM COMISSAO M WHERE {periodo:M.DATA} BETWEEN :INI AND :FIM"),
                 db::ColunaDeTipoInesperado);
}

// One alias for two tables (the branches of a union): a text that holds no date in the period is
// told as the column of the table that keeps it as a text, both when both do; a DATE column is
// never named for it.
TEST(PecasSql, ApelidoDeDuasTabelasNomeiaAColunaDeTexto) {
    const std::string sql = "SELECT 1 FROM CONTRATOSADITAMENTO A WHERE {periodo:A.DTLAN} BETWEEN :INI AND :FIM UNION "
                            "SELECT 2 FROM CONTRATOSAPOSTILAMENTO A WHERE {periodo:A.DTLAN} BETWEEN :INI AND :FIM";
    const std::string marca = db::kMarcaDataIlegivel;
    db::TiposColunas tipos;
    tipos.definir("CONTRATOSADITAMENTO", "DTLAN", db::TipoColuna::Data);
    tipos.definir("CONTRATOSAPOSTILAMENTO", "DTLAN", db::TipoColuna::Texto, "VARCHAR(30)", 30);
    std::string s = db::pecasSql(sql, &tipos);
    EXPECT_NE(s.find(marca + "CONTRATOSAPOSTILAMENTO.DTLAN: "), std::string::npos) << s;
    EXPECT_EQ(s.find("CONTRATOSADITAMENTO.DTLAN"), std::string::npos) << s;
    EXPECT_NE(s.find("CAST(A.DTLAN AS VARCHAR(30) CHARACTER SET NONE)"), std::string::npos) << s;
    tipos.definir("CONTRATOSADITAMENTO", "DTLAN", db::TipoColuna::Texto, "CHAR(40)", 40);
    s = db::pecasSql(sql, &tipos);
    EXPECT_NE(s.find(marca + "CONTRATOSADITAMENTO.DTLAN ou CONTRATOSAPOSTILAMENTO.DTLAN: "), std::string::npos) << s;
    EXPECT_NE(s.find("CAST(A.DTLAN AS VARCHAR(40) CHARACTER SET NONE)"), std::string::npos) << s;
}

// For the files' writer, a date operand of a text column is NULL where the text holds no date
// wherever the row can say so (the select list and the ORDER BY of the statement's own select,
// each select of a UNION carrying as many companion columns; the list and the order of a scalar
// subquery in an item; the selects of the single WITH that the statement lists as they come), and
// stops the statement naming the column wherever it cannot (a condition, a group, an aggregate, a
// nested subquery, a WITH filtered or joined, a "*"). Without a companion the statement is
// written as pecasSql() writes it.
TEST(PecasSql, DataDeTextoIlegivelNaLinhaOuParaAConsulta) {
    db::TiposColunas tipos;
    tipos.definir("CADLIC", "DTPUB", db::TipoColuna::Texto, "VARCHAR(30)", 30);
    tipos.definir("CONTRATOS", "DTASSI", db::TipoColuna::Data);
    struct Caso {
        const char* sql;
        int companheiras;  // columns ORVIK_ILEGIVEL<n> in the text, all selects counted
        bool para;         // the stop mark is in the text
        const char* termo; // a companion's start, where it has one
    };
    const Caso casos[] = {
        {"SELECT {data:L.DTPUB} D FROM CADLIC L", 1, false, "'D|CADLIC.DTPUB|'"},
        {"SELECT EXTRACT(YEAR FROM {data:L.DTPUB}) ANO, L.X FROM CADLIC L ORDER BY {ordem:L.DTPUB}", 2, false,
         "'ANO|CADLIC.DTPUB|'"},
        {"SELECT {dias:L.DTPUB,L.DTPUB} + 1 PRAZO FROM CADLIC L", 1, false, "'PRAZO|CADLIC.DTPUB|'"},
        {"SELECT {data:L.DTPUB} FROM CADLIC L", 1, false, "'|CADLIC.DTPUB|'"},
        {"SELECT {data:L.DTPUB} D FROM CADLIC L UNION ALL SELECT {data:C.DTASSI} D FROM CONTRATOS C", 2, false,
         "'D|CADLIC.DTPUB|'"},
        {"SELECT L.NUMLIC, {data:L.DTPUB} D FROM CADLIC L JOIN CONTRATOS C ON {data:L.DTPUB} = C.DTASSI", 1, true,
         "'D|CADLIC.DTPUB|'"},
        {"SELECT MIN({data:L.DTPUB}) D FROM CADLIC L", 0, true, nullptr},
        {"SELECT L.NUMLIC, {data:L.DTPUB} D FROM CADLIC L GROUP BY 1, 2", 0, true, nullptr},
        {"SELECT (SELECT {data:L.DTPUB} FROM RDB$DATABASE) D FROM CADLIC L", 1, false, "'D|CADLIC.DTPUB|'"},
        // The first publication: its date, and the order that chose it among several.
        {"SELECT COALESCE((SELECT FIRST 1 {data:P.DTPUB} FROM CADLIC P WHERE P.NUMLIC = C.NUMLIC "
         "ORDER BY {ordem:P.DTPUB} NULLS LAST), C.DTASSI) D FROM CONTRATOS C",
         2, false, "(SELECT IIF(COUNT(*) > 1, MAX(CASE WHEN"},
        {"SELECT (SELECT FIRST 1 P.X FROM CADLIC P ORDER BY {ordem:P.DTPUB}) X FROM CONTRATOS C", 1, false,
         "'X|CADLIC.DTPUB|'"},
        {"SELECT (SELECT FIRST 1 P.X FROM CADLIC P WHERE {data:P.DTPUB} > C.DTASSI) X FROM CONTRATOS C", 0, true, nullptr},
        {"SELECT (SELECT MAX({data:P.DTPUB}) FROM CADLIC P) D FROM CONTRATOS C", 0, true, nullptr},
        {"SELECT (SELECT (SELECT {data:L.DTPUB} FROM RDB$DATABASE) FROM RDB$DATABASE) D FROM CADLIC L", 0, true, nullptr},
        {"SELECT 1 FROM CADLIC L WHERE {data:L.DTPUB} < CURRENT_DATE", 0, true, nullptr},
        {"SELECT * FROM CADLIC L ORDER BY {ordem:L.DTPUB}", 0, true, nullptr},
        {"SELECT L.X FROM CADLIC L UNION SELECT C.X FROM CADLIC C ORDER BY {ordem:C.DTPUB}", 0, true, nullptr},
        {"INSERT INTO T SELECT {data:L.DTPUB} FROM CADLIC L", 0, true, nullptr},
        // A WITH that the statement lists as its rows come: its selects carry them, the list names them.
        {"WITH X AS (SELECT {data:L.DTPUB} D FROM CADLIC L) SELECT D FROM X", 2, false, "'D|CADLIC.DTPUB|'"},
        {"WITH RECURSIVE X AS (SELECT {data:L.DTPUB} D FROM CADLIC L UNION SELECT {data:C.DTASSI} D FROM CONTRATOS C) "
         "SELECT DISTINCT D FROM X ORDER BY 1",
         3, false, "'D|CADLIC.DTPUB|'"},
        {"WITH X AS (SELECT {data:L.DTPUB} D FROM CADLIC L) SELECT D FROM X WHERE D > CURRENT_DATE", 0, true, nullptr},
        {"WITH RECURSIVE X AS (SELECT {data:L.DTPUB} D FROM CADLIC L UNION ALL SELECT D FROM X WHERE 1 = 0) "
         "SELECT D FROM X",
         0, true, nullptr},
        {"WITH A AS (SELECT FIRST 1 K.X FROM RDB$DATABASE) SELECT {data:L.DTPUB} D FROM A CROSS JOIN CADLIC L", 1, false,
         "'D|CADLIC.DTPUB|'"},
        {"WITH A AS (SELECT {data:L.DTPUB} D FROM CADLIC L) SELECT L.X FROM A CROSS JOIN CADLIC L", 0, true, nullptr},
        {"SELECT {data:C.DTASSI} D FROM CONTRATOS C ORDER BY {ordem:C.DTASSI}", 0, false, nullptr},
    };
    const std::string marca = db::kMarcaDataIlegivel;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const std::string s = db::pecasSqlComIlegiveis(c.sql, &tipos);
        int n = 0;
        for (std::size_t p = s.find(db::kColunaIlegivel); p != std::string::npos; p = s.find(db::kColunaIlegivel, p + 1)) ++n;
        EXPECT_EQ(n, c.companheiras) << s;
        EXPECT_EQ(s.find(marca) != std::string::npos, c.para) << s;
        if (c.termo) {
            EXPECT_NE(s.find(c.termo), std::string::npos) << s;
        }
        if (c.companheiras == 0) {
            EXPECT_EQ(s, db::pecasSql(c.sql, &tipos));
        }
    }
}

// The whole period condition: a DATE or a TIMESTAMP compared as it is; a text of one table in a
// binary collation whose every text is "dd/mm/yyyy..." first limited to 31 ranges of its text
// for the period bound, then read exactly; any other text read exactly on every row.
struct CanonicasTeste : db::DatasCanonicas {
    std::set<std::string> canonicas;
    std::vector<std::string> perguntadas;
    bool canonica(const std::string& tabela, const std::string& coluna) override {
        perguntadas.push_back(tabela + "." + coluna);
        return canonicas.count(tabela + "." + coluna) > 0;
    }
};

TEST(PecasSql, PeriodoInteiroPorTipoEForma) {
    db::TiposColunas tipos;
    tipos.definir("CONTRATOS", "DTASSI", db::TipoColuna::Data);
    tipos.definir("CONTRATOS", "VIGENI", db::TipoColuna::Timestamp);
    tipos.definir("DESPES", "DATAE", db::TipoColuna::Texto, "VARCHAR(30)", 30, true);
    tipos.definir("CADLIC", "DTPUB", db::TipoColuna::Texto, "CHAR(20)", 20, true);
    tipos.definir("CADLIC", "DTREAL", db::TipoColuna::Texto, "VARCHAR(30)", 30, false);
    tipos.definir("CONTRATOSADITAMENTO", "DTLAN", db::TipoColuna::Texto, "VARCHAR(30)", 30, true);
    tipos.definir("CONTRATOSAPOSTILAMENTO", "DTLAN", db::TipoColuna::Texto, "VARCHAR(30)", 30, true);
    tipos.definir("DESPES", "DTASSI", db::TipoColuna::Texto, "VARCHAR(30)", 30, true);
    CanonicasTeste canonicas;
    canonicas.canonicas = {"DESPES.DATAE", "DESPES.DTASSI", "CADLIC.DTREAL", "CONTRATOSADITAMENTO.DTLAN", "CONTRATOSAPOSTILAMENTO.DTLAN"};
    db::PeriodoDaInstrucao marco{{{"INI", QDate(2022, 3, 1)}, {"FIM", QDate(2022, 3, 31)}}, &canonicas};
    db::PeriodoDaInstrucao trimestre{{{"INI", QDate(2022, 2, 1)}, {"FIM", QDate(2022, 4, 30)}}, &canonicas};
    db::PeriodoDaInstrucao virada{{{"INI", QDate(2022, 12, 1)}, {"FIM", QDate(2023, 1, 31)}}, &canonicas};
    db::PeriodoDaInstrucao semCanonicas{{{"INI", QDate(2022, 3, 1)}, {"FIM", QDate(2022, 3, 31)}}, nullptr};
    struct Caso {
        const char* sql;
        const db::PeriodoDaInstrucao* periodo;
        const char* primeira;  // the first range and the last, or nullptr: the exact reading alone
        const char* ultima;
    };
    const Caso casos[] = {
        {"SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:INI,:FIM}", &marco, "S.DATAE >= '01/03/202' AND S.DATAE < '01/03/2023'",
         "S.DATAE >= '31/03/202' AND S.DATAE < '31/03/2023'"},
        {"SELECT 1 FROM DESPES WHERE {entre:DATAE,:INI,:FIM} AND 1 = 1", &marco,
         "DATAE >= '01/03/202' AND DATAE < '01/03/2023'", "DATAE >= '31/03/202' AND DATAE < '31/03/2023'"},
        {"SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:INI,:FIM}", &trimestre,
         "S.DATAE >= '01/02/202' AND S.DATAE < '01/04/2023'", "S.DATAE >= '31/02/202' AND S.DATAE < '31/04/2023'"},
        {"SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:INI,:FIM}", &virada, "S.DATAE >= '01/01' AND S.DATAE < '01/13'",
         "S.DATAE >= '31/01' AND S.DATAE < '31/13'"},
        // One alias for two tables, only one of which keeps the column.
        {"SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:INI,:FIM} UNION SELECT 1 FROM CONTRATOS S", &marco,
         "S.DATAE >= '01/03/202' AND S.DATAE < '01/03/2023'", "S.DATAE >= '31/03/202' AND S.DATAE < '31/03/2023'"},
        // Texts of other forms in the column, a collation that is not byte by byte, one alias for
        // two tables, the column without its blanks, no run, no form read, other parameters.
        {"SELECT 1 FROM CADLIC L WHERE {entre:L.DTPUB,:INI,:FIM}", &marco, nullptr, nullptr},
        {"SELECT 1 FROM CADLIC L WHERE {entre:L.DTREAL,:INI,:FIM}", &marco, nullptr, nullptr},
        {"SELECT 1 FROM CONTRATOSADITAMENTO A WHERE {entre:A.DTLAN,:INI,:FIM} UNION "
         "SELECT 1 FROM CONTRATOSAPOSTILAMENTO A WHERE {entre:A.DTLAN,:INI,:FIM}", &marco, nullptr, nullptr},
        {"SELECT 1 FROM CONTRATOS A WHERE {entre:A.DTASSI,:INI,:FIM} UNION "
         "SELECT 1 FROM DESPES A WHERE {entre:A.DTASSI,:INI,:FIM}", &marco, nullptr, nullptr},
        {"SELECT 1 FROM DESPES S WHERE {entre:{codigo:S.DATAE},:INI,:FIM}", &marco, nullptr, nullptr},
        {"SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:INI,:FIM}", nullptr, nullptr, nullptr},
        {"SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:INI,:FIM}", &semCanonicas, nullptr, nullptr},
        {"SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:A,:FIM}", &marco, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        std::string completa = c.sql;
        for (std::size_t p; (p = completa.find("{entre:")) != std::string::npos;) {
            const std::size_t v1 = completa.find(",:", p), v2 = completa.find(",:", v1 + 1), f = completa.find('}', v2);
            completa = completa.substr(0, p) + "{periodo:" + completa.substr(p + 7, v1 - p - 7) + "} BETWEEN " +
                       completa.substr(v1 + 1, v2 - v1 - 1) + " AND " + completa.substr(v2 + 1, f - v2 - 1) +
                       completa.substr(f + 1);
        }
        const std::string exata = db::pecasSqlComIlegiveis(completa, &tipos);
        const std::string s = db::pecasSqlComIlegiveis(c.sql, &tipos, c.periodo);
        if (!c.primeira) {
            EXPECT_EQ(s, exata);
            continue;
        }
        // "((ranges) AND <the full form's condition>)".
        const std::size_t a = s.find(c.primeira), b = s.find(c.ultima);
        ASSERT_NE(a, std::string::npos) << s;
        ASSERT_NE(b, std::string::npos) << s;
        ASSERT_EQ(s.substr(a - 2, 2), "((");
        const std::size_t fimFaixas = b + std::string(c.ultima).size();
        ASSERT_EQ(s.substr(fimFaixas, 6), ") AND ");
        const std::string entre = " BETWEEN :INI AND :FIM";
        const std::size_t fimExata = s.find(entre, fimFaixas) + entre.size();
        ASSERT_EQ(s.substr(fimExata, 1), ")");
        EXPECT_EQ(s.substr(0, a - 2) + s.substr(fimFaixas + 6, fimExata - fimFaixas - 6) + s.substr(fimExata + 1), exata);
        int faixas = 0;
        for (std::size_t p = s.find(" >= '"); p != std::string::npos && p < fimFaixas; p = s.find(" >= '", p + 1)) ++faixas;
        EXPECT_EQ(faixas, 31);
    }
    // Only the column of one table in a binary collation is asked about, once a statement.
    EXPECT_EQ(std::count(canonicas.perguntadas.begin(), canonicas.perguntadas.end(), "CADLIC.DTREAL"), 0);
    EXPECT_EQ(std::count(canonicas.perguntadas.begin(), canonicas.perguntadas.end(), "CONTRATOSADITAMENTO.DTLAN"), 0);
    // The ranges hold no parameter: the day bound to :FIM still closes the period, so a
    // TIMESTAMP elsewhere in the statement gets the day's last instant.
    {
        std::vector<std::string> nomes;
        const std::string t = db::parseNamedParams(
            db::pecasSqlComIlegiveis("SELECT 1 FROM DESPES S WHERE {entre:S.DATAE,:INI,:FIM}", &tipos, &marco), nomes);
        EXPECT_EQ(nomes, (std::vector<std::string>{"INI", "FIM"}));
        EXPECT_EQ(db::lugaresDia(t), (std::vector<db::LugarDia>{db::LugarDia::Inicio, db::LugarDia::Fim}));
    }
    // A DATE and a TIMESTAMP keep the text they had, whatever the run.
    EXPECT_EQ(db::pecasSqlComIlegiveis("SELECT 1 FROM CONTRATOS C WHERE {entre:C.DTASSI,:INI,:FIM} AND "
                                       "{entre:C.VIGENI,:INI,:FIM}", &tipos, &marco),
              "SELECT 1 FROM CONTRATOS C WHERE C.DTASSI BETWEEN :INI AND :FIM AND C.VIGENI BETWEEN :INI AND :FIM");
    EXPECT_EQ(db::pecasSql("{entre:X,:INI,:FIM}"), "X BETWEEN :INI AND :FIM");
    EXPECT_THROW(db::pecasSql("{entre:X,:INI}"), std::logic_error);
}

}  // namespace
