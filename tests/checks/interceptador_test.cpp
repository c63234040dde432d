/*
 * Checks what happens to a row between append and apply when a dataset has an interceptor
 * attached. On open the interceptor finds the key and DB columns among the fields; on append it
 * fills a negative temporary key and the company number, and on apply the real key takes the place
 * of the temporary one. The column names are remembered on the interceptor, so the order in which
 * statements are opened on the same dataset affects later rows. The last test covers a listing of
 * empty required columns that depends on the command-line arguments.
 */
#include <gtest/gtest.h>

#include <set>

#include "apoio_verificacoes.h"
#include "db/error.h"
#include "db/query.h"

using checks::TipoMensagem;
using db::Value;

namespace {

// It has the same name as the class under test, which is therefore written as
// checks::Interceptador below.
class Interceptador : public ::testing::Test {
protected:
    void SetUp() override {
        base.empresa();
        v = base.cria();
    }
    // Declared before v on purpose or not, the order matters: members are destroyed in reverse, so
    // v goes while the database it was created from still exists.
    BaseVerificacoes base;
    std::unique_ptr<checks::TVerificacoesCadastro> v;
};

}  // namespace

TEST_F(Interceptador, NewRowGetsDbAndATemporaryKeyAndTheRealKeyAfterApply) {
    db::DataSet& cds = v->cdsAux();
    cds.setCommandText("select * from FONGRUPO");
    cds.open();
    EXPECT_EQ(v->interceptadorAux().DevolveNomePk(), "PK_FONGRUPO");
    EXPECT_EQ(v->interceptadorAux().DevolveDB(), "DB");
    EXPECT_TRUE(cds.fields()[cds.fieldIndex("PK_FONGRUPO")].inKey);
    EXPECT_TRUE(cds.fields()[cds.fieldIndex("DB")].inKey);

    std::set<std::int64_t> chaves;
    // Temporary keys come from a range of 10000 values. Independent random draws would give about
    // 300 * 299 / 2 / 10000 = 4.5 clashes in 300 rows, so uniqueness among pending rows has to be
    // ensured, not left to chance.
    for (int i = 0; i < 300; ++i) {
        cds.append();
        const std::int64_t chave = cds.value("PK_FONGRUPO").toInt();
        EXPECT_GE(chave, -10000);
        EXPECT_LE(chave, -1);
        EXPECT_EQ(cds.value("DB"), Value(-1));
        cds.setValue("FONGRUPO", Value(std::to_string(i)));
        cds.post();
        chaves.insert(chave);
    }
    EXPECT_EQ(chaves.size(), 300u);  // unique among the pending rows
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    std::set<std::int64_t> reais;
    // Reads the dataset without reopening it: the real keys must have reached the rows in memory
    // too.
    for (int r = 0; r < cds.recordCount(); ++r) reais.insert(cds.valueAt(r, cds.fieldIndex("PK_FONGRUPO")).toInt());
    EXPECT_EQ(reais.size(), 300u);
    // The set is ordered, so its first element is the smallest key; if that one is positive, no
    // temporary key is left.
    EXPECT_GT(*reais.begin(), 0);
    db::Query q(base.conexao, "select count(*), min(PK_FONGRUPO), sum(DB) from FONGRUPO");
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 300);
    EXPECT_EQ(q.value(1).toInt(), *reais.begin());
    // 300 rows with DB -1 each add up to -300.
    EXPECT_EQ(q.value(2).toInt(), -300);
}

TEST_F(Interceptador, DbFromTheCompanyContextOnlyWhenNullAndAsTheStatementsParameter) {
    base.conexao.execute("INSERT INTO FONRO (PK_FONRO, DB, FONRO) VALUES (1, -1, 100)");
    base.conexao.execute("INSERT INTO FONRO (PK_FONRO, DB, FONRO) VALUES (2, 5, 200)");
    db::DataSet& cds = v->cdsVerifica();
    cds.setCommandText("select * from FONRO where DB = :DB");
    // The context number is read at open time. With 5 the :DB parameter selects the row 200; after
    // the close and the change to -1 further down, the same command returns the row 100.
    base.numeroContexto = 5;
    cds.open();
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.value("FONRO"), Value(200));
    cds.append();
    EXPECT_EQ(cds.value("DB"), Value(5));
    cds.cancel();
    // A value the row already holds (here set by the dataset's own event) stays.
    v->interceptadorVerifica().onNewRecord = [](db::DataSet& d) { d.setValue("DB", Value(9)); };
    // The event has already put 9 into DB, so the context number 5 is not applied, yet the row
    // still gets its temporary key.
    cds.append();
    EXPECT_EQ(cds.value("DB"), Value(9));
    EXPECT_LT(cds.value("PK_FONRO").toInt(), 0);
    cds.cancel();

    cds.close();
    base.numeroContexto = -1;
    cds.open();
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.value("FONRO"), Value(100));
}

TEST_F(Interceptador, KeyAndDbNamesAreFoundOnceAndKept) {
    db::DataSet& cds = v->cdsAux();
    checks::Interceptador& i = v->interceptadorAux();
    // PK_AD_REQ comes first but is passed over as a key. The quoted aliases keep their lower-case
    // letters, which shows that the search ignores case and returns the name as the statement
    // spells it.
    cds.setCommandText("select 1 as PK_AD_REQ, PK_FONGRUPO as \"pk_FONGRUPO\", FONGRUPO, DB as \"db\" from FONGRUPO");
    cds.open();
    EXPECT_EQ(i.DevolveNomePk(), "pk_FONGRUPO");
    EXPECT_EQ(i.DevolveDB(), "db");
    cds.close();
    // Another table later: the first key name stays, so its new rows get no temporary key.
    cds.setCommandText("select * from FONRO");
    cds.open();
    EXPECT_EQ(i.DevolveNomePk(), "pk_FONGRUPO");
    cds.append();
    // The remembered pk_FONGRUPO is not a column of FONRO, so nothing is filled in. DB still
    // works, because the remembered "db" matches the column regardless of case.
    EXPECT_TRUE(cds.value("PK_FONRO").isNull());
    EXPECT_EQ(cds.value("DB"), Value(-1));
    // The loaders ask for one themselves.
    const std::int64_t chave = i.chaveTemporaria("PK_FONRO");
    EXPECT_GE(chave, -10000);
    EXPECT_LE(chave, -1);
    cds.cancel();

    // Neither PK_ORIGEM nor PKX is a key column; the next open looks again.
    db::DataSet& outro = v->cdsVerifica();
    outro.setCommandText("select 1 as PK_ORIGEM, 2 as PKX from RDB$DATABASE");
    outro.open();
    EXPECT_EQ(v->interceptadorVerifica().DevolveNomePk(), "");
    EXPECT_EQ(v->interceptadorVerifica().DevolveDB(), "");
    outro.close();
    // A search without a result is not remembered, unlike a found name, so this open can still
    // pick up PK_VINGRUPO.
    outro.setCommandText("select * from VINGRUPO");
    outro.open();
    EXPECT_EQ(v->interceptadorVerifica().DevolveNomePk(), "PK_VINGRUPO");
}

TEST(InterceptadorDesign, RequiredColumnsLeftEmptyAreListedOnlyWithTheSecondArgumentDesign) {
    BaseVerificacoes base;
    base.empresa();
    base.conexao.execute(
        "CREATE TABLE T_REQ (PK_T_REQ INTEGER NOT NULL PRIMARY KEY, DB INTEGER DEFAULT -1 NOT NULL, "
        "FONGRUPO VARCHAR(4) NOT NULL, FONGRUPODESC VARCHAR(250) NOT NULL, OBS VARCHAR(10))");
    // Near misses that must stay silent: no arguments, too few, the word in the wrong position,
    // another letter case and a trailing blank. The comparison is exact and looks at the third
    // entry, the first being the program name.
    const QStringList semListagem[] = {{}, {"orvik"}, {"orvik", "x", "Design"}, {"orvik", "design"},
                                       {"orvik", "x", "design "}};
    for (const QStringList& args : semListagem) {
        auto v = base.cria(-1, args);
        v->cdsAux().setCommandText("select * from T_REQ");
        v->cdsAux().open();
        v->cdsAux().append();
        EXPECT_THROW(v->cdsAux().post(), db::DataSetError);
        EXPECT_TRUE(base.mensagens->textos.empty()) << args.join(QLatin1Char(' ')).toStdString();
    }
    auto v = base.cria(-1, {"orvik", "x", "design"});
    db::DataSet& cds = v->cdsAux();
    cds.setCommandText("select * from T_REQ");
    cds.open();
    cds.append();
    // The listing only informs: the framework still refuses the row.
    EXPECT_THROW(cds.post(), db::DataSetError);
    ASSERT_EQ(base.mensagens->textos.size(), 1u);
    // The key and DB are missing from the list because append has filled them, and OBS because it
    // accepts NULL. The parentheses after the names are empty here.
    EXPECT_EQ(base.mensagens->textos[0],
              "** ANALISE APENAS EM DESIGN        **\r** CAMPOS REQUERIDOS SEM PREENCHER **\r**CDS_AUX_TEMP**\r"
              "FONGRUPO()\rFONGRUPODESC()\r");
    EXPECT_EQ(base.mensagens->tipos[0], TipoMensagem::Simples);
    // The refused row is still being edited, so filling the two columns is enough for the next
    // post to succeed, without a second listing.
    cds.setValue("FONGRUPO", Value("01"));
    cds.setValue("FONGRUPODESC", Value("Recursos"));
    cds.post();
    EXPECT_EQ(base.mensagens->textos.size(), 1u);
}
