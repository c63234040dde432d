// Older company databases declare their code columns CHAR and wider than the codes: a CHAR(3)
// NATUREZATCE gives "04 " where the stand-in schema gives "04". The engine's conditions ignore
// those blanks; the program's own conditions, tables and rules must too.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

#include "apoio_esquemas.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"
#include "export/dmarqs2022.h"

using namespace cidades;
using namespace esquemas_teste;

namespace {

// Every text column of at most three characters of the company schema turned CHAR one
// character wider, before any row is written (as an older installation declares them); the
// budget organ's parts PODER, ORGAO and UNIDADE among them, which the queries join into one code.
void alargarCodigos(db::Connection& c) {
    db::Query q(c,
                "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH "
                "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                "WHERE F.RDB$FIELD_TYPE = 37 AND F.RDB$CHARACTER_LENGTH <= 3 AND R.RDB$VIEW_BLR IS NULL "
                "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
    std::string ddl;
    int colunas = 0;
    for (q.open(); !q.eof(); q.next(), ++colunas)
        ddl += "ALTER TABLE " + q.value(0).toString() + " ALTER COLUMN " + q.value(1).toString() + " TYPE CHAR(" +
               std::to_string(q.value(2).toInt() + 1) + ");\n";
    q.close();
    ASSERT_GT(colunas, 100);
    db::runScript(c, ddl);
}

TEST(CodigosLargos, DemonstracaoDeMarcoGravaOsMesmosArquivos) {
    testdb::TempDatabase padrao(testdb::Kind::CompanyDemo);
    db::Connection cp(padrao.params());
    cp.connect();

    testdb::TempDatabase antigo(testdb::Kind::Company);
    db::Connection ca(antigo.params());
    ca.connect();
    alargarCodigos(ca);
    carregarDemonstracao(ca);
    {
        db::Query q(ca, "SELECT FIRST 1 TIPOOBJETOTCE || '|' FROM CADLIC WHERE TIPOOBJETOTCE = '04'");
        q.open();
        ASSERT_FALSE(q.eof());
        ASSERT_EQ(q.value(0).toQString(), "04 |");  // the codes do come padded
    }

    QTemporaryDir dir;
    const std::vector<Execucao> esperado = gerarMarco(cp, dir.filePath("padrao"));
    const std::vector<Execucao> gerado = gerarMarco(ca, dir.filePath("antigo"));
    const int arquivos = compararMarco(dir.filePath("antigo"), dir.filePath("padrao"), gerado, esperado);
    EXPECT_EQ(arquivos, 17);
}

}  // namespace
