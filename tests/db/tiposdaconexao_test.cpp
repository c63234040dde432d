// The column types a connection's statements are written for: read from the catalogue once an
// attachment, read again after a statement that changes the structure or on a new attachment.
#include <gtest/gtest.h>

#include <string>

#include "db/pecassql.h"
#include "db/query.h"
#include "dbfixture.h"

namespace {

TEST(TiposDaConexao, LidosUmaVezPorAnexoEDeNovoAposMudarAEstrutura) {
    testdb::TempDatabase base(testdb::Kind::Company);
    db::Connection c(base.params());
    c.connect();
    const db::TiposColunas* primeiro = &c.tiposColunas();
    EXPECT_EQ(primeiro->tipo("TABEMPRESA", "DATA_EXT"), db::TipoColuna::Data);
    // Kept: the same reading serves every statement.
    EXPECT_EQ(&c.tiposColunas(), primeiro);
    const std::string sql = "SELECT {data:E.DATA_EXT} FROM TABEMPRESA E";
    EXPECT_EQ(db::pecasSql(sql, c), "SELECT CAST(E.DATA_EXT AS DATE) FROM TABEMPRESA E");

    // A statement that is not a change of structure keeps the reading; one that is drops it,
    // comments and blanks before its first word notwithstanding.
    c.execute("UPDATE TABEMPRESA SET DATA_EXT = NULL");
    EXPECT_EQ(&c.tiposColunas(), primeiro);
    c.execute("\n  /* older installations */ -- a text\n alter TABLE TABEMPRESA ALTER COLUMN DATA_EXT TYPE VARCHAR(30)");
    EXPECT_EQ(c.tiposColunas().tipo("TABEMPRESA", "DATA_EXT"), db::TipoColuna::Texto);
    // The statement now reads the column as a text, by its shape.
    EXPECT_NE(db::pecasSql(sql, c).find("E.DATA_EXT IS NULL THEN NULL WHEN"), std::string::npos) << db::pecasSql(sql, c);

    // A change made through EXECUTE STATEMENT, whose text the block hides.
    EXPECT_EQ(c.tiposColunas().tipo("ORVIK_RESPONSAVEL", "DATA_FIM"), db::TipoColuna::Data);
    c.execute("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'ALTER TABLE ORVIK_RESPONSAVEL ALTER COLUMN DATA_FIM TYPE TIMESTAMP'; END");
    EXPECT_EQ(c.tiposColunas().tipo("ORVIK_RESPONSAVEL", "DATA_FIM"), db::TipoColuna::Timestamp);

    // Another attachment's change is read on the next attachment.
    {
        db::Connection outra(base.params());
        outra.connect();
        db::Query q(outra, "ALTER TABLE TABEMPRESA ALTER COLUMN DATA_INICIO TYPE TIMESTAMP");
        q.execute();
    }
    c.disconnect();
    c.connect();
    EXPECT_EQ(c.tiposColunas().tipo("TABEMPRESA", "DATA_INICIO"), db::TipoColuna::Timestamp);
}

}  // namespace
