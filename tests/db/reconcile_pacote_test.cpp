// Refused changes handed to the dataset's handler, and the data packet of a dataset.
#include <gtest/gtest.h>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/pacote.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"

using db::ApplyAction;
using db::ApplyError;
using db::Value;

namespace {

constexpr const char* kEsquema = R"(
create table cor (
  id integer not null,
  nome varchar(10) not null,
  constraint pk_cor primary key (id),
  constraint unq_cor_nome unique (nome));
insert into cor values (1, 'AZUL');
insert into cor values (2, 'VERDE');
insert into cor values (3, 'ROXO');
create table uso (id integer, constraint fk_uso foreign key (id) references cor (id));
insert into uso values (3);
)";

class Reconcile : public ::testing::Test {
protected:
    void SetUp() override {
        conn.params() = tmp.params();
        conn.connect();
        db::runScript(conn, kEsquema);
        ds.setCommandText("select * from cor order by id");
        ds.open();
        // Three refusals: a duplicate insert, a duplicate rename, a delete of a used row.
        ds.append();
        ds.setValue("ID", 9);
        ds.setValue("NOME", "AZUL");
        ds.post();
        ds.locate("ID", Value(2));
        ds.setValue("NOME", "AZUL");
        ds.post();
        ds.locate("ID", Value(3));
        ds.remove();
    }
    std::string nomes() {
        db::Query q(conn, "select list(nome, ',') from (select nome from cor order by id)");
        q.open();
        return q.value(0).toString();
    }
    testdb::TempDatabase tmp{testdb::Kind::Empty};
    db::Connection conn;
    db::DataSet ds{&conn, "cdsCor"};
};

}  // namespace

TEST_F(Reconcile, HandlerSeesEachRefusalWithItsKind) {
    std::vector<ApplyError::Kind> kinds;
    ds.onApplyError = [&](db::DataSet&, ApplyError& e) {
        kinds.push_back(e.kind);
        return ApplyAction::Skip;
    };
    EXPECT_EQ(ds.applyUpdates(-1), 3);
    EXPECT_EQ(kinds, (std::vector<ApplyError::Kind>{ApplyError::Kind::Delete, ApplyError::Kind::Modify,
                                                    ApplyError::Kind::Insert}));
    EXPECT_EQ(ds.changeCount(), 3);  // skipped: all wait for a later apply
}

TEST_F(Reconcile, CancelDropsTheChangesAndShowsTheRowsAsRead) {
    ds.onApplyError = [](db::DataSet&, ApplyError&) { return ApplyAction::Cancel; };
    EXPECT_EQ(ds.applyUpdates(-1), 3);
    EXPECT_EQ(ds.changeCount(), 0);
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_TRUE(ds.locate("ID", Value(2)));
    EXPECT_EQ(ds.text("NOME"), "VERDE");
    EXPECT_TRUE(ds.locate("ID", Value(3)));  // the refused delete brings the row back
    EXPECT_FALSE(ds.locate("ID", Value(9)));
    EXPECT_EQ(nomes(), "AZUL,VERDE,ROXO");
}

TEST_F(Reconcile, CorrectKeepsTheHandlersValuesForTheNextApply) {
    ds.onApplyError = [](db::DataSet& d, ApplyError& e) {
        if (e.kind == ApplyError::Kind::Delete) return ApplyAction::Cancel;
        e.row[d.fieldIndex("NOME")] = Value(e.kind == ApplyError::Kind::Insert ? "CINZA" : "BRANCO");
        return ApplyAction::Correct;
    };
    EXPECT_EQ(ds.applyUpdates(-1), 3);
    EXPECT_EQ(ds.changeCount(), 2);
    ds.onApplyError = nullptr;
    EXPECT_EQ(ds.applyUpdates(-1), 0);
    EXPECT_EQ(nomes(), "AZUL,BRANCO,ROXO,CINZA");
}

TEST(Pacote, RoundTripKeepsTypesNullsAndBytes) {
    db::DataSet origem(nullptr, "origem");
    std::vector<db::FieldDef> campos(6);
    campos[0].name = "ID";
    campos[0].type = db::FieldType::Integer;
    campos[0].required = true;
    campos[1].name = "NOME";
    campos[1].type = db::FieldType::Text;
    campos[1].size = 40;
    campos[2].name = "VALOR";
    campos[2].type = db::FieldType::Numeric;
    campos[2].scale = 2;
    campos[3].name = "DIA";
    campos[3].type = db::FieldType::Date;
    campos[4].name = "IMG";
    campos[4].type = db::FieldType::Blob;
    campos[5].name = "MOMENTO";
    campos[5].type = db::FieldType::Timestamp;
    origem.createDataSet(campos);
    origem.append();
    origem.setValue("ID", 1);
    origem.setValue("NOME", "Conceição \"x\" d'água");
    origem.setValue("VALOR", Value(*db::Decimal::parse("12345678901234.56")));
    origem.setValue("DIA", Value(QDate(2022, 3, 1)));
    origem.setValue("IMG", Value(db::Bytes{std::string("\0\x01\xff", 3)}));
    origem.setValue("MOMENTO", Value(db::Timestamp{QDate(2022, 12, 31), QTime(23, 59, 58, 125)}));
    origem.append();
    origem.setValue("ID", 2);
    origem.setValue("NOME", "");
    origem.post();

    const std::string pacote = db::gravaPacote(origem);
    db::DataSet destino(nullptr, "destino");
    db::carregaPacote(destino, pacote);
    ASSERT_EQ(destino.fieldCount(), 6);
    EXPECT_TRUE(destino.fields()[0].required);
    EXPECT_EQ(destino.fields()[2].scale, 2);
    ASSERT_EQ(destino.recordCount(), 2);
    EXPECT_EQ(destino.changeCount(), 0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(destino.valueAt(r, c), origem.valueAt(r, c)) << r << "," << c;
    EXPECT_TRUE(destino.valueAt(1, 2).isNull());
    EXPECT_EQ(destino.valueAt(1, 1).type(), db::ValueType::Text);
}

TEST(Pacote, BytesOfAnotherFormatAreRefusedAndLeaveTheDatasetAlone) {
    db::DataSet ds(nullptr, "ds");
    std::vector<db::FieldDef> campos(1);
    campos[0].name = "A";
    ds.createDataSet(campos);
    ds.append();
    ds.setValue("A", "mantido");
    ds.post();
    for (std::string ruim : {std::string("<?xml version=\"1.0\"?><DATAPACKET/>"), std::string("ORVIK-PACOTE 1\n{x"),
                             std::string("ORVIK-PACOTE 1\n{\"campos\":[{\"nome\":\"A\",\"tipo\":0}],\"linhas\":[[1,2]]}"),
                             std::string()}) {
        EXPECT_THROW(db::carregaPacote(ds, ruim), db::PacoteInvalido) << ruim;
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.text("A"), "mantido");
    }
}
