#include <gtest/gtest.h>

#include "db/decimal.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/params.h"
#include "db/script.h"
#include "db/value.h"

using db::Decimal;
using db::Rounding;
using db::Value;

TEST(Decimal, ParsesAndFormatsPlainAndBrazilianText) {
    struct Case { const char* text; bool br; const char* plain; const char* brText; };
    const Case cases[] = {
        {"1234.56", false, "1234.56", "1.234,56"},
        {"-0.5", false, "-0.5", "-0,5"},
        {"12", false, "12", "12"},
        {"1.234,56", true, "1234.56", "1.234,56"},
        {"-1234567,891", true, "-1234567.891", "-1.234.567,891"},
        {"0,07", true, "0.07", "0,07"},
    };
    for (const auto& c : cases) {
        auto d = c.br ? Decimal::parseBr(c.text) : Decimal::parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->toString(), c.plain) << c.text;
        EXPECT_EQ(d->toBrString(), c.brText) << c.text;
    }
    for (const char* bad : {"", "abc", "1,2", "1.2.3", "--1", "12a"}) EXPECT_FALSE(Decimal::parse(bad)) << bad;
    EXPECT_FALSE(Decimal::parseBr("1,2,3"));
}

TEST(Decimal, RoundsExactly) {
    struct Case { const char* in; int scale; Rounding mode; const char* out; };
    const Case cases[] = {
        {"2.675", 2, Rounding::HalfAwayFromZero, "2.68"},
        {"1.005", 2, Rounding::HalfAwayFromZero, "1.01"},
        {"0.125", 2, Rounding::HalfAwayFromZero, "0.13"},
        {"0.125", 2, Rounding::HalfEven, "0.12"},
        {"0.135", 2, Rounding::HalfEven, "0.14"},
        {"-2.675", 2, Rounding::HalfAwayFromZero, "-2.68"},
        {"1.23456", 4, Rounding::HalfEven, "1.2346"},
        {"7", 2, Rounding::HalfEven, "7.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::parse(c.in)->toString(c.scale, c.mode), c.out) << c.in;
    EXPECT_EQ(Decimal::fromDouble(2.675).toString(), "2.675");  // 15 significant digits, not 2.67499...
    EXPECT_EQ(Decimal::fromDouble(1e-7).toString(), "0.0000001");
    EXPECT_EQ(Decimal::fromDouble(123456789012.5).toString(), "123456789012.5");
}

TEST(Value, KeepsNullApartFromEmptyAndZero) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_FALSE(Value("").isNull());
    EXPECT_FALSE(Value(0).isNull());
    EXPECT_EQ(Value().toString(), "");
    EXPECT_EQ(Value(std::int64_t{0}).toString(), "0");
    EXPECT_EQ(Value(Decimal(123456, 2)).toString(), "1234,56");
    EXPECT_EQ(Value(Decimal(12350, 2)).toString(), "123,5");  // no trailing zeros, as the grids show it
    EXPECT_EQ(Value(Decimal(1000, 2)).toString(), "10");
    EXPECT_EQ(Value(Decimal(-50, 2)).toString(), "-0,5");
    EXPECT_EQ(Value(Decimal(0, 4)).toString(), "0");
    EXPECT_EQ(Value(QDate(2022, 3, 1)).toString(), "01/03/2022");
    EXPECT_EQ(Value(db::Timestamp{QDate(2022, 3, 1), QTime(0, 0)}).toString(), "01/03/2022");
    EXPECT_THROW(Value("abc").toInt(), db::ConversionError);
    EXPECT_THROW(Value("31/02/2022").toDate(), db::ConversionError);
    EXPECT_EQ(Value("1.234,50").toDecimal().toString(), "1234.50");
}

TEST(Params, NamedMarkersOutsideQuotesAndComments) {
    std::vector<std::string> names;
    std::string sql = db::parseNamedParams(
        "select ':X' from t where a = :EMPRESA and b=:db -- :NOT\n and c = ? /* :NO */", names);
    EXPECT_EQ(sql, "select ':X' from t where a = ? and b=? -- :NOT\n and c = ? /* :NO */");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "EMPRESA");
    EXPECT_EQ(names[1], "db");
    EXPECT_EQ(names[2], "");
    const char* block = "execute block as declare i integer = 0; begin i = :i + 1; end";
    EXPECT_EQ(db::parseNamedParams(block, names), block);
    EXPECT_TRUE(names.empty());
    const char* trigger = "create or alter trigger t_bi for t before insert as begin new.a = :x; end";
    EXPECT_EQ(db::parseNamedParams(trigger, names), trigger);
}

TEST(Params, MarcadoresQueFechamUmDia) {
    const struct {
        const char* sql;
        std::vector<bool> fim;
    } casos[] = {
        {"select 1 from t where d between ? and ?", {false, true}},
        {"select 1 from t where d not between ? and ?", {false, true}},
        {"select 1 from t where (d between ? and ?) or (d <= ? and e >= ?)", {false, true, true, false}},
        {"select 1 from t where d > ? and e < ? and ? >= f and ? < g and ? <= h and i = ?",
         {true, false, true, true, false, false}},
        {"select 1 from t where d between cast(? as date) and ? and e = ?", {false, true, false}},
        {"select 1 from t where d >= ? and ?", {false, false}},
        {"select 1 from t where d between (select max(x) from u where y >= ?) and ?", {false, true}},
        {"select 1 from t where d between ? and ? -- <= ?\n and '>' = ?", {false, true, false}},
        {"select 1 from t where d !> ? and e ~< ?", {true, false}},
        {"select 1 from t where d !> ? and ? ^< e", {true, true}},
    };
    for (const auto& k : casos) {
        std::vector<bool> fim;
        for (const db::LugarDia l : db::lugaresDia(k.sql)) fim.push_back(l == db::LugarDia::Fim);
        EXPECT_EQ(fim, k.fim) << k.sql;
    }
}

// Each form a period's day may take in a statement, read as the engine will get it: the place
// decides whether a day put there stands for its end; what cannot be told is undecided.
TEST(Params, LugaresDoDiaEmCadaForma) {
    using L = db::LugarDia;
    constexpr L I = L::Inicio, F = L::Fim, Q = L::Igual, E = L::Entrada, X = L::Indeciso;
    const struct {
        const char* condicao;
        std::vector<L> lugares;
    } casos[] = {
        {"ts <= (:FIM)", {F}},
        {"(:FIM) >= ts", {F}},
        {"((:FIM)) < ts", {F}},
        {"ts between (:INI) and (:FIM)", {I, F}},
        {"ts between cast(:INI as timestamp) and cast(:FIM as timestamp)", {I, F}},
        {"ts <= cast(:FIM as numeric(14, 2)) and e > 0", {F}},
        {"ts <= dateadd(0 day to :FIM)", {F}},
        {"ts <= dateadd(day, 0, :FIM)", {F}},
        {"ts < dateadd(1 day to :FIM)", {I}},
        {"ts <= dateadd(:N day to e)", {X}},
        {"ts between case when :N = 1 then :INI else (:INI) end and :FIM", {Q, I, I, F}},
        {"ts <= case when :N = 1 then :FIM else :INI end and e = 0", {Q, F, F}},
        {"ts between :INI and:FIM", {I, F}},
        {"ts between :INI and :FIM and nome <> q'{d'agua <= ?}' and e >= :FIM", {I, F, I}},
        {"ts < :FIM + 1", {X}},
        {"ts <= coalesce(:FIM, ts)", {X}},
        {"ts = :FIM and id in (:FIM, :INI) and e <> :FIM", {Q, Q, Q, Q}},
        {"ts is not distinct from :FIM or :FIM is distinct from e or :FIM not in (ts, e)", {Q, Q, Q}},
        {":FIM between ts and e and :INI not between ts and e", {Q, Q}},
        {"exists (select 1 from calcula_apagar(:FIM) a where a.x >= :INI)", {E, I}},
        {"exists (select 1 from t join calcula_apagar(:INI, (:FIM)) a on a.x = 0)", {E, E}},
        {"ts between (select max(x) from u where y > :INI) and :FIM", {F, F}},
        // A cast to a date or a text loses the end of the day, not its start.
        {"ts <= cast(:FIM as date) or ts >= cast(:INI as date)", {X, I}},
        {"ts <= cast(cast(:FIM as date) as timestamp)", {X}},
        {"ts <= cast(:FIM as varchar(10)) or ts = cast(:FIM as char(10))", {X, X}},
        // A day that leaves a subquery through its select list.
        {"ts <= (select cast(:FIM as timestamp) from rdb$database)", {X}},
        {"ts <= all (select coalesce(max(x), :FIM) from u)", {X}},
        {"ts <= any (select :FIM from rdb$database union select x from u where x <= :FIM)", {X, F}},
        {"exists (select 1 from (select cast(:FIM as timestamp) f from rdb$database) p where ts <= p.f)", {X}},
    };
    for (const auto& k : casos) {
        std::vector<std::string> nomes;
        const std::string sql = db::parseNamedParams(std::string("select 1 from t where ") + k.condicao, nomes);
        EXPECT_EQ(nomes.size(), k.lugares.size()) << k.condicao;
        EXPECT_EQ(db::lugaresDia(sql), k.lugares) << k.condicao;
    }
    // Whole statements: a common table expression, a value and procedure inputs.
    const struct {
        const char* sql;
        std::vector<L> lugares;
    } instrucoes[] = {
        {"with p as (select cast(:FIM as timestamp) f from rdb$database) select 1 from t, p where ts <= p.f", {X}},
        {"select :FIM, cast(:INI as date) from rdb$database", {I, I}},
        {"update t set ts = :FIM, e = :INI where d = :FIM", {I, I, Q}},
        {"execute procedure calcula(:FIM, 1)", {E}},
        {"execute procedure calcula :FIM, :INI", {E, E}},
        {"execute block (d timestamp = ?) as begin end", {E}},
    };
    for (const auto& k : instrucoes) {
        std::vector<std::string> nomes;
        const std::string sql = db::parseNamedParams(k.sql, nomes);
        EXPECT_EQ(db::lugaresDia(sql), k.lugares) << k.sql;
    }
    // The q'{...}' text reaches the engine as written, its "?" and quote included.
    std::vector<std::string> nomes;
    EXPECT_EQ(db::parseNamedParams("select q'{d'agua ?}', :A from t where b = q'(x:B)'", nomes),
              "select q'{d'agua ?}', ? from t where b = q'(x:B)'");
    EXPECT_EQ(nomes, (std::vector<std::string>{"A"}));
}

TEST(Script, SplitsOnTerminatorsAndSetTerm) {
    auto stmts = db::splitScript(
        "-- header\ncreate table t (a varchar(10) default ';');\n"
        "SET TERM ^ ;\ncreate procedure p as begin\n  insert into t values ('x');\nend^\nSET TERM ; ^\n"
        "/* done */ commit;\n");
    ASSERT_EQ(stmts.size(), 3u);
    EXPECT_EQ(stmts[0], "-- header\ncreate table t (a varchar(10) default ';')");
    EXPECT_EQ(stmts[1], "create procedure p as begin\n  insert into t values ('x');\nend");
    EXPECT_EQ(stmts[2], "/* done */ commit");
}

TEST(DataSetText, UpdateTableIsTheFirstTableAfterFrom) {
    struct Case { const char* sql; const char* table; };
    const Case cases[] = {
        {"select * from tabempresa", "TABEMPRESA"},
        {"SELECT 'from x' AS a, /* from y */ b -- from z\n FROM Orvik_Consorcio c", "ORVIK_CONSORCIO"},
        {"select \"FROM\" from \"Mixed\"", "Mixed"},
        {"select 1 as um", ""},
    };
    for (const auto& c : cases) {
        db::DataSet ds;
        ds.setCommandText(c.sql);
        EXPECT_EQ(ds.updateTable(), c.table) << c.sql;
    }
}
