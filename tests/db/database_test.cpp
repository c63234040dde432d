/*
 * Exercises the db layer end to end against a real Firebird engine: typed values, parameters,
 * errors, transactions, in-memory edits and cancellation. Tests built on the fixture start from an
 * empty temporary database filled by the schema script, so rows and generator values do not pass
 * from one test to another. Data usually goes in through the connection or a dataset and is read
 * back with a separate query, which shows what the engine stored rather than what the client
 * remembers. Dataset tests follow one path: open, edit, post into the change log, then apply,
 * inside or outside a transaction of the caller. The last tests need no schema and use a dataset
 * without a connection, or one that outlives it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"

using db::Value;

namespace {

// Table tipos has a column for each value type under test. In item the trigger replaces a null or
// negative key with the next generator value, so a client can send -1 as a temporary key and
// several new rows may share it. The unique constraint on codigo is what the tests use to have a
// row refused. The set term lines are needed because the trigger body contains semicolons, which
// would otherwise end the statement early.
constexpr const char* kSchema = R"(
create table tipos (
  id integer not null,
  nome varchar(40),
  sigla char(5),
  qtd integer,
  valor numeric(18,2),
  taxa numeric(15,4),
  fator double precision,
  dia date,
  momento timestamp,
  obs blob sub_type text,
  img blob sub_type 0,
  constraint pk_tipos primary key (id));
create generator gen_item;
create table item (
  pk_item integer not null,
  codigo varchar(10) not null,
  nome varchar(60),
  valor numeric(18,2),
  constraint pk_item primary key (pk_item),
  constraint unq_item_codigo unique (codigo));
set term ^ ;
create trigger item_bi for item before insert as
begin
  if (new.pk_item is null or new.pk_item < 0) then new.pk_item = gen_id(gen_item, 1);
end^
set term ; ^
)";

// Member order matters: conn is declared after tmp, so it is destroyed first and lets go of the
// database before the temporary one goes away.
class Db : public ::testing::Test {
protected:
    void SetUp() override {
        conn.params() = tmp.params();
        conn.connect();
        // The script runs after connect() and creates the tables that the tests then use on this
        // same connection.
        db::runScript(conn, kSchema);
    }
    testdb::TempDatabase tmp{testdb::Kind::Empty};
    db::Connection conn;
};

}  // namespace

// Sends one row with a value for each column type but a null QTD, and a second row with empty
// texts, then checks that types, scale, padding and null survive the trip.
TEST_F(Db, TypedValuesRoundTrip) {
    // 70000 bytes is more than the 65535 that one Firebird blob segment can hold, so the text has
    // to travel in several pieces and be joined again on reading.
    const std::string longText(70000, 'x');
    // Decimals are given as an unscaled integer and a scale: (123456, 2) is 1234.56 and (-5, 4) is
    // -0.0005. The bytes value passes its length of 4 because it begins with a zero byte, where a
    // plain C string would end.
    conn.execute("insert into tipos values (?,?,?,?,?,?,?,?,?,?,?)",
                 {1, "Ação Conceição", "ab", Value(), db::Decimal(123456, 2), db::Decimal(-5, 4), 0.1,
                  QDate(2022, 3, 31), db::Timestamp{QDate(2022, 2, 28), QTime(13, 5, 7)}, "Observação " + longText,
                  db::Bytes{std::string("\0\1\2\xff", 4)}});
    // An empty text and a null must stay apart: NOME is given as '' and must come back as not
    // null, while VALOR is left out and must come back as null.
    conn.execute("insert into tipos (id, nome, sigla) values (2, '', '')");
    db::Query q(conn, "select * from tipos order by id");
    q.open();
    EXPECT_EQ(q.value("NOME").text(), "Ação Conceição");
    EXPECT_EQ(q.value("SIGLA").text(), "ab   ");  // Trim Char off keeps the CHAR width
    EXPECT_TRUE(q.value("QTD").isNull());
    // A null turned into text gives an empty string and does not raise, so toString() alone cannot
    // tell null from ''. Ask isNull() for that.
    EXPECT_EQ(q.value("QTD").toString(), "");
    EXPECT_EQ(q.value("VALOR").decimal().toString(), "1234.56");
    EXPECT_EQ(q.value("TAXA").decimal().toString(), "-0.0005");
    EXPECT_DOUBLE_EQ(q.value("FATOR").floating(), 0.1);
    EXPECT_EQ(q.value("DIA").date(), QDate(2022, 3, 31));
    EXPECT_EQ(q.value("MOMENTO").timestamp().time, QTime(13, 5, 7));
    const std::string obs = q.value("OBS").text();
    // Both sizes are in UTF-8 bytes, not letters, so the accented prefix counts for more than its
    // eleven characters.
    EXPECT_EQ(obs.size(), std::string("Observação ").size() + longText.size());
    // The prefix takes 13 bytes in UTF-8, since ç and ã use two each, which leaves 7 of the 20 for
    // the x's.
    EXPECT_EQ(obs.substr(0, 20), std::string("Observação ") + "xxxxxxx");
    EXPECT_EQ(q.value("IMG").bytes().data, std::string("\0\1\2\xff", 4));
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.value("NOME").isNull());
    EXPECT_EQ(q.value("NOME").text(), "");
    EXPECT_TRUE(q.value("VALOR").isNull());
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());
    q.close();

    // Accented text is stored as WIN1252 bytes (one byte per letter).
    db::Query len(conn, "select octet_length(nome) from tipos where id = 1");
    len.open();
    // The name has 14 letters and blanks. Stored as UTF-8 it would take 18 bytes, because its four
    // accented letters would need two each.
    EXPECT_EQ(len.value(0).integer(), 14);
}

TEST_F(Db, TrimCharCutsTrailingBlanks) {
    conn.execute("insert into tipos (id, sigla) values (1, 'ç')");
    // The option is changed while disconnected, and no connect() follows: the connection has to
    // come up on its own when the query is used.
    conn.disconnect();
    conn.params().trimChar = true;
    db::Query q(conn, "select sigla from tipos");
    q.open();
    EXPECT_EQ(q.value(0).text(), "ç");
}

// Parameter names match in any case, and a text given for a date is left to the engine to convert
// when the statement runs.
TEST_F(Db, NamedParametersAndBadDates) {
    conn.execute("insert into tipos (id, dia) values (1, '2022-03-01')");
    db::Query q(conn, "select id from tipos where dia between :INI and :FIM and id = :ID");
    q.setParam("ini", QDate(2022, 3, 1));
    // Day, month and year with dots is a form that Firebird itself reads as a date.
    q.setParam("FIM", "31.03.2022");
    q.setParam("id", 1);
    q.open();
    EXPECT_FALSE(q.eof());
    q.close();
    // Setting the text raises nothing; the refusal comes from open(). The query was closed first
    // and keeps its other parameter values for this second run.
    q.setParam("FIM", "not a date");
    try {
        q.open();
        FAIL() << "a text that is not a date must be refused";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode(335544334)) << e.what();  // conversion error from string
    }
    // An unknown name fails at once, before anything reaches the engine, and with the dataset
    // error type rather than the engine one.
    EXPECT_THROW(q.setParam("NOPE", 1), db::DataSetError);
}

// A period's days against a TIMESTAMP column compare as against a DATE one: the last day
// whole where it closes the period, its start where the row must reach past it.
TEST_F(Db, DiaInteiroContraTimestamp) {
    // Ids 1 to 5 follow this order: start of the first day, then midnight, afternoon and last
    // instant of the last day, then the start of the day after. Row 4 tells a whole last day from
    // one cut short, and row 5 from one that runs too far.
    const char* momentos[] = {"2022-03-01 00:00", "2022-03-31 00:00", "2022-03-31 15:00",
                              "2022-03-31 23:59:59.9999", "2022-04-01 00:00"};
    int id = 0;
    for (const char* m : momentos)
        conn.execute("insert into tipos (id, dia, momento) values (?, cast(? as timestamp), ?)", {++id, m, m});
    // The same :FIM must act as the end of 31 March in one place and as its start in another.
    // "momento <= :FIM" takes rows 1 to 4, because the day is whole, while "momento >= :FIM" takes
    // rows 2 to 5, counting from midnight. Where both uses meet in one statement, each occurrence
    // is judged by its own comparison. Comments and quoted texts that contain :FIM or a question
    // mark must not be taken for parameters.
    const struct {
        const char* condicao;
        std::vector<std::int64_t> ids;
    } casos[] = {
        {"momento between :INI and :FIM", {1, 2, 3, 4}},
        {"momento not between :INI and :FIM", {5}},
        {"momento <= :FIM", {1, 2, 3, 4}},
        {"momento > :FIM", {5}},
        {":FIM >= momento", {1, 2, 3, 4}},
        {":FIM < momento", {5}},
        // Still in force at the end of the month; before the last day.
        {"momento >= :FIM", {2, 3, 4, 5}},
        {"momento < :FIM", {1}},
        {":FIM <= momento", {2, 3, 4, 5}},
        {"(momento between :INI and :FIM) or (momento <= :FIM and id >= :FIM_ID)", {1, 2, 3, 4}},
        {"momento between cast(:INI as date) and :FIM and nome is null", {1, 2, 3, 4}},
        {"momento between :INI and :FIM and id in (select t.id from tipos t where t.momento >= :FIM)", {2, 3, 4}},
        {"momento between :INI and :FIM /* and :FIM <= momento */ and '<= :FIM' <> ''", {1, 2, 3, 4}},
        {"dia between :INI and :FIM", {1, 2, 3, 4}},
        {"dia >= :FIM", {2, 3, 4, 5}},
        {"cast(momento as date) between :INI and :FIM", {1, 2, 3, 4}},
        {"momento <= (:FIM)", {1, 2, 3, 4}},
        {"(:FIM) >= momento", {1, 2, 3, 4}},
        {"momento between (:INI) and (:FIM)", {1, 2, 3, 4}},
        {"momento between cast(:INI as timestamp) and cast(:FIM as timestamp)", {1, 2, 3, 4}},
        {"momento <= dateadd(0 day to :FIM)", {1, 2, 3, 4}},
        {"momento < dateadd(1 day to :FIM)", {1, 2, 3, 4}},
        {"momento between case when id > 0 then :INI else :INI end and :FIM", {1, 2, 3, 4}},
        {"momento between :INI and:FIM", {1, 2, 3, 4}},
        {"momento between :INI and :FIM and q'{d'agua ?}' <> ''", {1, 2, 3, 4}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.condicao);
        db::Query q(conn, std::string("select id from tipos where ") + k.condicao + " order by id");
        // Several conditions have no :INI, so the name is looked up before it is given a day.
        if (q.params().has("INI")) q.definirDia("INI", QDate(2022, 3, 1));
        q.definirDia("FIM", QDate(2022, 3, 31));
        // FIM_ID begins with the name FIM but is an ordinary number. With 0 the test on id is true
        // for all five rows, so the second half of that condition comes down to "momento <= :FIM".
        if (q.params().has("FIM_ID")) q.setParam("FIM_ID", 0);
        std::vector<std::int64_t> ids;
        for (q.open(); !q.eof(); q.next()) ids.push_back(q.value(0).integer());
        EXPECT_EQ(ids, k.ids);
    }
    // A day where the text does not tell whether it closes the period: refused, never run.
    for (const char* condicao : {"momento < :FIM + 1", "momento <= coalesce(:FIM, momento)"}) {
        const std::string sql = std::string("select id from tipos where ") + condicao;
        db::Query q(conn, sql);
        q.definirDia("FIM", QDate(2022, 3, 31));
        try {
            q.open();
            // Records the failure without leaving the test, so the other condition is still tried.
            ADD_FAILURE() << condicao;
        } catch (const db::InstrucaoRecusada& e) {
            // The reason must name the parameter and the exception must carry the statement as it
            // was written, not a rewritten form.
            EXPECT_NE(e.motivo().find(":FIM"), std::string::npos) << e.what();
            EXPECT_EQ(e.instrucao(), sql);
        }
    }
    // A value set as it is keeps its meaning: a date against a TIMESTAMP is its midnight.
    db::Query q(conn, "select count(*) from tipos where momento between :INI and :FIM");
    q.definirDia("INI", QDate(2022, 3, 1));
    q.definirDia("FIM", QDate(2022, 3, 31));
    // The later call replaces the day set just above. The period then ends at midnight of 31
    // March, so rows 1 and 2 count and row 3, at 15:00, does not.
    q.setParam("FIM", QDate(2022, 3, 31));
    q.open();
    EXPECT_EQ(q.value(0).integer(), 2);
}

// Every other form a period's day may take: each gives the rows a DATE column would give, or
// is refused naming the parameter, before a row is read; none runs with the day's start where
// the day must be whole.
TEST_F(Db, FormasDoDiaCertasOuRecusadas) {
    const char* momentos[] = {"2022-03-01 00:00", "2022-03-31 00:00", "2022-03-31 15:00",
                              "2022-03-31 23:59:59.9999", "2022-04-01 00:00"};
    int id = 0;
    // The same instant goes into three columns: dia keeps the day, momento the full time and nome
    // the text, such as "2022-03-31 15:00". A condition can then be tried on each kind of column
    // over the same rows.
    for (const char* m : momentos)
        conn.execute("insert into tipos (id, dia, momento, nome) values (?, cast(? as timestamp), ?, ?)", {++id, m, m, m});
    using Ids = std::vector<std::int64_t>;
    const Ids recusa;  // no rows: the statement must be refused
    // The DATE column is the yardstick: "dia = :FIM" finds rows 2, 3 and 4, while the same test on
    // momento would find just row 2, at midnight, so it has to be refused. A day that passes
    // through a subquery, a derived table or a cast to another type before it is compared with
    // momento is refused too, unless the comparison is a lower bound, where the start of the day
    // is right.
    const struct {
        const char* sql;  // a condition on tipos, or a whole statement
        Ids ids;
        const char* recusado = "";  // the parameter the refusal names
    } casos[] = {
        {"momento <= cast(:FIM as date)", recusa, ":FIM"},
        {"momento <= cast(cast(:FIM as date) as timestamp)", recusa, ":FIM"},
        {"momento <= cast(:FIM as varchar(10))", recusa, ":FIM"},
        {"momento >= cast(:INI as date) and dia <= cast(:FIM as date)", recusa, ":FIM"},
        {"momento <= (select cast(:FIM as timestamp) from rdb$database)", recusa, ":FIM"},
        {"momento <= all (select cast(:FIM as timestamp) from rdb$database)", recusa, ":FIM"},
        {"momento <= any (select coalesce(max(t.momento), :FIM) from tipos t where t.id < 0)", recusa, ":FIM"},
        {"with p as (select cast(:FIM as timestamp) f from rdb$database) select id from tipos, p where momento <= p.f order by id",
         recusa, ":FIM"},
        {"select t.id from tipos t join (select cast(:FIM as timestamp) f from rdb$database) p on t.momento <= p.f order by t.id",
         recusa, ":FIM"},
        {":FIM between momento and dateadd(1 day to momento)", recusa, ":FIM"},
        {":FIM between dia and dia", {2, 3, 4}},
        {"momento = :FIM", recusa, ":FIM"},
        {"dia = :FIM", {2, 3, 4}},
        {"momento in (:INI, :FIM)", recusa, ":INI"},
        {"dia in (:INI, :FIM)", {1, 2, 3, 4}},
        {"momento is not distinct from :FIM", recusa, ":FIM"},
        {"dia is not distinct from :FIM", {2, 3, 4}},
        {"momento <> :FIM", recusa, ":FIM"},
        {"dia <> :FIM", {1, 5}},
        // A text column that holds dates with a time of day.
        {"nome <= :FIM", recusa, ":FIM"},
        {"nome between :INI and :FIM", recusa, ":FIM"},
        {"nome = :FIM", recusa, ":FIM"},
        {"nome >= :INI", {1, 2, 3, 4, 5}},
        // Forms that stay right.
        {"id in (select t.id from tipos t where t.momento <= :FIM)", {1, 2, 3, 4}},
        {"momento <= (select max(t.momento) from tipos t where t.momento <= :FIM)", {1, 2, 3, 4}},
        {"momento <= cast(:FIM as timestamp) and momento >= cast(:INI as date)", {1, 2, 3, 4}},
    };
    for (const auto& k : casos) {
        const std::string condicao = k.sql;
        // Entries that begin with "with " or "select " are whole statements and run as they are.
        // Others are wrapped: "dia = :FIM" becomes "select id from tipos where dia = :FIM order by
        // id". The order by is needed because the ids are compared as a sequence.
        const std::string sql =
            condicao.starts_with("with ") || condicao.starts_with("select ") ? condicao : "select id from tipos where " + condicao + " order by id";
        SCOPED_TRACE(sql);
        db::Query q(conn, sql);
        if (q.params().has("INI")) q.definirDia("INI", QDate(2022, 3, 1));
        if (q.params().has("FIM")) q.definirDia("FIM", QDate(2022, 3, 31));
        try {
            Ids ids;
            for (q.open(); !q.eof(); q.next()) ids.push_back(q.value(0).integer());
            // Reached when the statement ran. An entry that names a parameter to refuse fails
            // here, since its recusado is not empty.
            EXPECT_STREQ(k.recusado, "") << "não recusada";
            EXPECT_EQ(ids, k.ids);
        } catch (const db::InstrucaoRecusada& e) {
            // The opposite case: a refusal where rows were expected fails here.
            EXPECT_STRNE(k.recusado, "") << e.what();
            // The blank after the name keeps a longer name that starts the same way from passing
            // as a match.
            EXPECT_NE(e.motivo().find(std::string(k.recusado) + " "), std::string::npos) << e.what();
            EXPECT_EQ(e.instrucao(), sql);
        }
    }
    // A value set as it is, not as a day, goes as it is.
    db::Query q(conn, "select count(*) from tipos where momento = :FIM");
    // Given as a plain date, the value means midnight of that day, and row 2 alone has that
    // instant.
    q.setParam("FIM", QDate(2022, 3, 31));
    q.open();
    EXPECT_EQ(q.value(0).integer(), 1);
}

// Checks that the engine's message lines are joined in order and that its numeric codes stay
// available beside the text.
TEST_F(Db, EngineErrorsKeepCodesAndText) {
    try {
        db::Query q(conn, "select * from nope");
        q.open();
        FAIL();
    } catch (const db::DbError& e) {
        // The match is exact, so the statement above must keep its spacing: nope starts at column
        // 15 of it.
        EXPECT_STREQ(e.what(), "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-NOPE\n-At line 1, column 15");
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_TRUE(e.hasCode(335544569));
    }
    try {
        db::Query q(conn, "select nada from tipos");
        q.open();
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("-Column unknown\n-NADA"), std::string::npos) << e.what();
    }
    conn.execute("insert into tipos (id) values (1)");
    try {
        conn.execute("insert into tipos (id) values (1)");
        FAIL();
    } catch (const db::DbError& e) {
        // Unlike the unknown table above, code() is compared here, not just hasCode(): the key
        // violation must be the error's main code. The text must also name the constraint, which
        // tells the user which key was repeated.
        EXPECT_EQ(e.code(), 335544665);  // unique key violation
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_NE(std::string(e.what()).find("\"PK_TIPOS\""), std::string::npos) << e.what();
    }
    // A value that does not fit its column.
    EXPECT_THROW(conn.execute("insert into tipos (id, sigla) values (2, ?)", {"longer than five"}), db::DbError);
}

// The error must name the path that failed, and the failed attempt must leave the connection
// closed.
TEST(Connection, MissingDatabaseAndRefusedOpen) {
    db::ConnectionParams p;
    p.database = "/nonexistent/folder/VORK2022.FDB";
    db::Connection c(p);
    try {
        c.connect();
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_NE(e.code(), 0);
        EXPECT_NE(std::string(e.what()).find("/nonexistent/folder/VORK2022.FDB"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c.connected());
}

// Row 1 is rolled back and row 2 committed, so the list read afterwards holds just "2". It also
// shows that a second transaction can start on the connection after a rollback.
TEST_F(Db, ExplicitTransactionCommitAndRollback) {
    conn.startTransaction();
    conn.execute("insert into tipos (id) values (1)");
    conn.rollback();
    conn.startTransaction();
    conn.execute("insert into tipos (id) values (2)");
    conn.commit();
    db::Query q(conn, "select list(id) from tipos");
    q.open();
    EXPECT_EQ(q.value(0).text(), "2");
}

TEST_F(Db, DataSetLocateIndexAndFilter) {
    conn.execute("insert into item (codigo, nome, valor) values ('B', 'Beta', 2)");
    conn.execute("insert into item (codigo, nome, valor) values ('A', 'Álvaro', 1)");
    conn.execute("insert into item (codigo, nome, valor) values ('C', 'Gama', 3)");
    db::DataSet ds(&conn, "cdsItem");
    ds.setCommandText("select * from item");
    ds.open();
    EXPECT_EQ(ds.recordCount(), 3);
    // The two options are case-blind and partial, so "álv" finds "Álvaro". Case folding therefore
    // has to cover accented letters, not just ASCII.
    EXPECT_TRUE(ds.locate("NOME", Value("álv"), {true, true}));
    EXPECT_EQ(ds.text("CODIGO"), "A");
    // Several fields are separated by semicolons and take their values in the same order.
    EXPECT_TRUE(ds.locate("CODIGO;VALOR", {Value("C"), Value(3)}));
    EXPECT_FALSE(ds.locate("CODIGO", Value("Z")));
    ds.setIndexFieldNames("CODIGO");
    ds.first();
    EXPECT_EQ(ds.text("CODIGO"), "A");
    // findKey() searches by the index set above and wants an equal key: "BB" would fall between B
    // and C, and the answer is false rather than the nearest row.
    EXPECT_TRUE(ds.findKey({Value("B")}));
    EXPECT_EQ(ds.text("NOME"), "Beta");
    EXPECT_FALSE(ds.findKey({Value("BB")}));
    // Decimal(2, 0) is 2, so the rows B and C pass and A, with 1, is hidden. The filter takes
    // effect once setFiltered(true) is called.
    ds.setFilter([](const db::DataSet& d) { return d.value("VALOR").toDecimal() >= db::Decimal(2, 0); });
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.text("CODIGO"), "B");
    try {
        (void)ds.value("NADA");
        FAIL();
    } catch (const db::DataSetError& e) {
        // The message starts with the name given to the dataset's constructor, which tells the
        // user which dataset lacks the field.
        EXPECT_STREQ(e.what(), "cdsItem: Field 'NADA' not found");
    }
}

// One refused row among three must not take the others with it: A breaks the unique code, while N1
// before it and N2 after it are saved.
TEST_F(Db, ApplyUpdatesCountsRefusalsAndSavesTheRest) {
    conn.execute("insert into item (codigo, nome) values ('A', 'Existente')");
    db::DataSet ds(&conn, "cdsItem");
    ds.setCommandText("select * from item");
    ds.open();
    for (const char* code : {"N1", "A", "N2"}) {
        ds.append();
        // The three rows share -1 in the dataset; the insert trigger gives each its own key.
        ds.setValue("PK_ITEM", -1);
        ds.setValue("CODIGO", code);
        ds.post();
    }
    EXPECT_EQ(ds.changeCount(), 3);
    // With -1 there is no limit on errors, so the save goes on past the refused row. The return
    // value is the number of refusals, not of rows saved.
    EXPECT_EQ(ds.applyUpdates(-1), 1);
    ASSERT_EQ(ds.applyErrors().size(), 1u);
    EXPECT_NE(ds.applyErrors()[0].message.find("UNQ_ITEM_CODIGO"), std::string::npos) << ds.applyErrors()[0].message;
    EXPECT_EQ(ds.changeCount(), 1);  // the refused row stays in the change log
    // The inner select sorts the codes first, so that the list comes out in a fixed order for the
    // comparison.
    db::Query q(conn, "select list(codigo, ',') from (select codigo from item order by codigo)");
    q.open();
    EXPECT_EQ(q.value(0).text(), "A,N1,N2");
}

// After the insert is applied, the dataset must take over the key that the trigger generated. If
// it kept -1, the later update and delete would look for a row that does not exist.
TEST_F(Db, RowSavedWithTemporaryKeyCanBeEditedAndDeleted) {
    db::DataSet ds(&conn, "cdsItem");
    ds.setCommandText("select * from item");
    ds.open();
    ds.append();
    ds.setValue("PK_ITEM", -1);
    ds.setValue("CODIGO", "X");
    ds.post();
    ASSERT_EQ(ds.applyUpdates(0), 0);
    const auto key = ds.value("PK_ITEM").integer();
    EXPECT_GT(key, 0);
    ds.edit();
    ds.setValue("NOME", "Editado");
    ds.post();
    ASSERT_EQ(ds.applyUpdates(0), 0);
    db::Query q(conn, "select nome from item where pk_item = ?");
    // The question mark has no name, so the value is set by position, counted from 0.
    q.params().at(0) = Value(key);
    q.open();
    EXPECT_EQ(q.value(0).text(), "Editado");
    q.close();
    ds.remove();
    ASSERT_EQ(ds.applyUpdates(0), 0);
    db::Query c(conn, "select count(*) from item");
    c.open();
    EXPECT_EQ(c.value(0).integer(), 0);
}

// What is applied inside the caller's transaction is final only when that transaction commits. A
// rollback puts the insert back in the change log and the temporary -1 back in the row, so that
// the same edits can be saved again.
TEST_F(Db, RollbackOfCallersTransactionKeepsTheEdits) {
    db::DataSet ds(&conn, "cdsItem");
    ds.setCommandText("select * from item");
    ds.open();
    ds.append();
    ds.setValue("PK_ITEM", -1);
    ds.setValue("CODIGO", "K");
    ds.post();
    conn.startTransaction();
    EXPECT_EQ(ds.applyUpdates(0), 0);
    conn.rollback();
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(ds.value("PK_ITEM").integer(), -1);
    conn.startTransaction();
    // Inserts the row again from the restored change. Nothing of the first attempt remains in the
    // table, so code K is free.
    EXPECT_EQ(ds.applyUpdates(0), 0);
    conn.commit();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_GT(ds.value("PK_ITEM").integer(), 0);
}

// Changes made after an apply and before the caller's transaction ends are not lost.
TEST_F(Db, ChangesBetweenApplyAndTheEndOfTheTransaction) {
    // Reads the names as one text. A null name shows as '-', because list() skips nulls, and an
    // empty table gives a null that toString() turns into "".
    auto nomes = [&] {
        db::Query q(conn, "select list(coalesce(nome, '-'), ',') from (select nome from item order by codigo)");
        q.open();
        return q.value(0).toString();
    };
    // Leaves the transaction open on purpose, with the insert applied but not committed; the
    // calling block ends it. A failed ASSERT in here leaves the lambda, not the test.
    auto novo = [&](db::DataSet& ds) {
        ds.setCommandText("select * from item");
        ds.open();
        ds.append();
        ds.setValue("PK_ITEM", -1);
        ds.setValue("CODIGO", "K");
        ds.setValue("NOME", "Antes");
        ds.post();
        conn.startTransaction();
        ASSERT_EQ(ds.applyUpdates(0), 0);
    };
    // Posts to the change log and does not apply, so the caller decides whether the edit reaches
    // the database before the transaction ends.
    auto edita = [](db::DataSet& ds) {
        ds.edit();
        ds.setValue("NOME", "Depois");
        ds.post();
    };
    {  // edited and applied again, then committed
        db::DataSet ds(&conn, "cdsItem");
        novo(ds);
        edita(ds);
        // The second apply has to update the row already inserted. Inserting it again would break
        // the unique code K.
        ASSERT_EQ(ds.applyUpdates(0), 0);
        conn.commit();
        EXPECT_EQ(ds.changeCount(), 0);
        EXPECT_EQ(nomes(), "Depois");
        // Empties the table so that the next block can insert code K again.
        conn.execute("delete from item");
    }
    {  // edited, not applied again: the commit leaves the edit in the change log
        db::DataSet ds(&conn, "cdsItem");
        novo(ds);
        edita(ds);
        conn.commit();
        EXPECT_EQ(nomes(), "Antes");
        // The commit settles the insert, which had been applied, and not the edit made after it.
        // That edit stays as one pending change and the apply below saves it.
        EXPECT_EQ(ds.changeCount(), 1);
        ASSERT_EQ(ds.applyUpdates(0), 0);
        EXPECT_EQ(nomes(), "Depois");
        conn.execute("delete from item");
    }
    {  // deleted after its insert was applied
        db::DataSet ds(&conn, "cdsItem");
        novo(ds);
        // The row already exists in the open transaction, so its removal has to be sent as a
        // delete; just dropping the pending insert would leave the row to be committed.
        ds.remove();
        ASSERT_EQ(ds.applyUpdates(0), 0);
        conn.commit();
        EXPECT_EQ(nomes(), "");
        EXPECT_EQ(ds.changeCount(), 0);
    }
    {  // edited, then rolled back: the insert and the edit wait for the next save
        db::DataSet ds(&conn, "cdsItem");
        novo(ds);
        edita(ds);
        conn.rollback();
        // The undone insert and the later edit count as one change on one row. Saving it inserts
        // the row with "Depois" directly, and "Antes" is never stored.
        EXPECT_EQ(ds.changeCount(), 1);
        EXPECT_EQ(ds.value("PK_ITEM").integer(), -1);
        EXPECT_EQ(ds.value("NOME").text(), "Depois");
        ASSERT_EQ(ds.applyUpdates(0), 0);
        EXPECT_EQ(nomes(), "Depois");
    }
}

TEST_F(Db, OpenDatasetIsReadableWithoutFirstAndRefreshKeepsChanges) {
    conn.execute("insert into item (codigo) values ('A')");
    conn.execute("insert into item (codigo) values ('B')");
    db::DataSet ds(&conn, "cdsItem");
    ds.setCommandText("select * from item order by codigo");
    ds.open();
    std::string lidos;
    // The loop starts without first(), so open() must already have placed the dataset on its first
    // row.
    for (; !ds.eof(); ds.next()) lidos += ds.value("CODIGO").text();
    EXPECT_EQ(lidos, "AB");
    ds.first();
    ds.edit();
    ds.setValue("NOME", "Alterado");
    ds.post();
    try {
        // Reading the rows again would discard the posted edit, so refresh() refuses while the
        // change log is not empty and leaves that log as it was.
        ds.refresh();
        FAIL();
    } catch (const db::DataSetError& e) {
        EXPECT_STREQ(e.what(), "Must apply updates before refreshing data");
    }
    EXPECT_EQ(ds.changeCount(), 1);
    ASSERT_EQ(ds.applyUpdates(0), 0);
    ds.refresh();
    EXPECT_EQ(ds.value("NOME").text(), "Alterado");
}

// A query kept across a reconnect prepares its statement again on the new attachment.
TEST_F(Db, QueryKeptAcrossAReconnect) {
    conn.execute("insert into item (codigo) values ('A')");
    db::Query q(conn, "select codigo from item");
    // The first round uses the original attachment and the next two a new one each. The query
    // object lives through all three, though a statement prepared on a closed attachment is of no
    // use on the next.
    for (int vez = 0; vez < 3; ++vez) {
        q.open();
        EXPECT_EQ(q.value(0).text(), "A");
        q.close();
        conn.disconnect();
        conn.connect();
    }
}

// Looks through the whole list of codes, so the cancellation is found wherever it stands in the
// list.
bool cancelada(const db::DbError& e) {
    return std::find(e.codes().begin(), e.codes().end(), 335544794) != e.codes().end();  // isc_cancelled
}

// A statement running on one thread is stopped from another; the connection goes on.
TEST_F(Db, CancelFromAnotherThreadStopsTheRunningStatement) {
    // Nothing running: nothing to stop, nothing left behind.
    EXPECT_FALSE(conn.cancelarOperacao());
    conn.execute("insert into item (codigo) values ('A')");

    // Shared by both threads, hence atomic: fim tells the helper to stop, and parou records that
    // at least one cancel met a running statement.
    std::atomic<bool> fim{false}, parou{false};
    std::thread outro([&] {
        // Tries again every 20 ms, because a call made before the statement starts finds nothing
        // to stop and returns false.
        while (!fim) {
            if (conn.cancelarOperacao()) parou = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    try {
        // Four copies of a system table multiply their rows: 300 rows would give 300^4, or 8.1
        // billion combinations, so the count is still running when the cancel arrives.
        db::Query q(conn, "select count(*) from rdb$relation_fields a cross join rdb$relation_fields b "
                          "cross join rdb$relation_fields c cross join rdb$relation_fields d");
        q.open();
        // FAIL() would return from the test with the helper thread not joined, and destroying a
        // joinable std::thread ends the program.
        ADD_FAILURE() << "the count ended";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(cancelada(e)) << e.what();
    }
    // Has to come before join(), or the helper would loop on and the join would never return.
    fim = true;
    outro.join();
    EXPECT_TRUE(parou);

    // Cleared after the helper has ended, so that no further cancel can arrive between this call
    // and the next statement.
    conn.limparCancelamento();
    conn.execute("insert into item (codigo) values ('B')");
    db::Query q(conn, "select count(*) from item");
    q.open();
    EXPECT_EQ(q.value(0).toString(), "2");
}

TEST_F(Db, RequiredFieldAndClosedDatasetUseTheFrameworkTexts) {
    db::DataSet ds(&conn, "cdsItem");
    ds.setCommandText("select * from item");
    // Moving in a dataset that was never opened raises an error instead of being ignored.
    EXPECT_THROW(ds.first(), db::DataSetError);
    ds.open();
    ds.append();
    // PK_ITEM is not null as well, so it gets the temporary key and CODIGO is left as the one
    // required field without a value. The refusal comes from post(), before anything is applied.
    ds.setValue("PK_ITEM", -1);
    try {
        ds.post();
        FAIL();
    } catch (const db::DataSetError& e) {
        EXPECT_STREQ(e.what(), "Field 'CODIGO' must have a value");
    }
}

TEST(DataSetInMemory, CreateAppendAndNavigate) {
    db::DataSet log(nullptr, "CdsLog");
    // With no connection to describe a result, the fields are defined here by name, type and, for
    // text, size.
    log.createDataSet({{"erro", "", "", db::FieldType::Text, 20}, {"linha", "", "", db::FieldType::Integer}});
    EXPECT_TRUE(log.isEmpty());
    for (int i = 1; i <= 3; ++i) {
        log.append();
        log.setValue("erro", "I.000" + std::to_string(i));
        // Given as text to an integer field and read back below as the integer 7.
        log.setValue("linha", "7");
        log.post();
    }
    EXPECT_EQ(log.recordCount(), 3);
    log.first();
    EXPECT_EQ(log.text("erro"), "I.0001");
    EXPECT_EQ(log.value("linha").integer(), 7);
    // Rows in memory have no database to go to, so applying them is an error rather than a silent
    // success.
    EXPECT_THROW(log.applyUpdates(0), db::DataSetError);
}

TEST(DataSetLifetime, OutlivingItsConnectionIsHarmless) {
    testdb::TempDatabase tmp{testdb::Kind::Empty};
    auto conn = std::make_unique<db::Connection>(tmp.params());
    db::DataSet ds(conn.get(), "cds");
    ds.setCommandText("select 1 as um from rdb$database");
    ds.open();
    EXPECT_EQ(ds.value("UM").integer(), 1);
    // The dataset is still open and was given a raw pointer to this connection. Both close() and
    // the dataset's destructor run after it is gone, so neither may reach through that pointer.
    conn.reset();
    ds.close();
}
