// Databases created with character set NONE hold Windows-1252 bytes: they are read and
// written as such, never as invalid UTF-8 or replacement characters.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"

namespace {

std::string bytesDe(db::Connection& bruta, const char* coluna) {
    db::Query q(bruta, std::string("SELECT CAST(") + coluna + " AS VARCHAR(80) CHARACTER SET OCTETS) FROM T WHERE ID = 1");
    q.open();
    return q.value(0).type() == db::ValueType::Bytes ? q.value(0).bytes().data : q.value(0).toPlainString();
}

class ConjuntoNone : public ::testing::Test {
protected:
    void SetUp() override {
        caminho = (std::filesystem::path(pasta.dir()) / "NONE.FDB").string();
        db::Connection criar(params());
        criar.createDatabase("NONE", 8192, false);
        db::runScript(criar, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                             "SIGLA CHAR(6), OBS BLOB SUB_TYPE TEXT);");
        criar.disconnect();
        // What an older installation left behind: Windows-1252 bytes.
        bruta.params() = params();
        bruta.params().charset = "NONE";
        bruta.connect();
        bruta.execute("INSERT INTO T VALUES (1, 'Concei\xE7\xE3o', 'a\xE7\xE3o', 'Observa\xE7\xE3o')");
    }
    db::ConnectionParams params() const {
        db::ConnectionParams p;
        p.database = caminho;
        return p;
    }
    testdb::TempDatabase pasta{testdb::Kind::Empty};
    std::string caminho;
    db::Connection bruta;
};

}  // namespace

TEST_F(ConjuntoNone, TextosChegamEmUtf8ESaemEmWindows1252) {
    db::Connection conn(params());
    conn.connect();
    EXPECT_TRUE(conn.textoWin1252());
    {
        db::Query q(conn, "SELECT NOME, SIGLA, OBS FROM T WHERE NOME = 'Conceição'");
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.value(0).toPlainString(), "Conceição");
        EXPECT_EQ(q.value(1).toPlainString(), "ação  ");
        EXPECT_EQ(q.value(2).toPlainString(), "Observação");
    }
    // A register saved through a dataset keeps its accents as Windows-1252 bytes.
    db::DataSet ds(&conn, "T");
    ds.setCommandText("SELECT ID, NOME, OBS FROM T");
    ds.open();
    ds.edit();
    ds.setValue("NOME", db::Value("José Ñandú €"));
    ds.setValue("OBS", db::Value("ç"));
    ds.post();
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(bytesDe(bruta, "NOME"), "Jos\xE9 \xD1" "and\xFA \x80");
    EXPECT_EQ(bytesDe(bruta, "OBS"), "\xE7");

    // A character Windows-1252 cannot hold is refused, never stored as something else.
    EXPECT_THROW(conn.execute("UPDATE T SET NOME = ? WHERE ID = 1", {db::Value("Ω")}), db::DataSetError);
    EXPECT_EQ(bytesDe(bruta, "NOME"), "Jos\xE9 \xD1" "and\xFA \x80");
}

TEST(ConjuntoWin1252, ConexaoContinuaEmUtf8) {
    testdb::TempDatabase tmp{testdb::Kind::Empty};
    db::Connection conn(tmp.params());
    conn.connect();
    EXPECT_FALSE(conn.textoWin1252());
}
