// Older company databases declare their code columns CHAR and wider than the codes: a CHAR(3)
// NATUREZATCE gives "04 " where the stand-in schema gives "04". The engine's conditions ignore
// those blanks; the program's own conditions, tables and rules must too.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

#include "apoio_teste.h"
#include "db/query.h"
#include "db/script.h"
#include "dbfixture.h"
#include "export/dmarqs2022.h"

using namespace cidades;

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

void carregarDemonstracao(db::Connection& c) {
    for (const std::string& f : db::scriptsOf(testdb::scriptsDir(), "demo")) db::runScriptFile(c, f);
}

struct Execucao {
    QStringList mensagens;
    int erros = 0;
};

// The March runs of the demonstration, MENSAIS and CONTRATAÇÃO, into `pasta`.
std::vector<Execucao> gerarMarco(db::Connection& c, const QString& pasta) {
    std::vector<Execucao> r;
    const auto tipoEntidade = [&c] {
        db::Query q(c, "select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa");
        q.open();
        return q.eof() ? QString() : q.value(0).toQString();
    };
    for (const char* tipo : {"MENSAIS", "CONTRATAÇÃO"}) {
        const QString subpasta = pasta + "/" + QString::fromUtf8(tipo);
        QDir().mkpath(subpasta);
        ProgressoTeste prog;
        AvisosTeste avisos;
        TDmArqs_2022 g({&c, &prog, &avisos, tipoEntidade});
        g.Gera_arquivos(QString::fromUtf8(tipo), "1", subpasta + "/", QStringLiteral("03 - MARÇO"), false);
        r.push_back({avisos.mensagens(), g.GetQuantidadeErros()});
    }
    return r;
}


// The first line where the files differ, with the line of each ("" when they are equal).
std::string primeiraDiferenca(const QByteArray& gerado, const QByteArray& esperado) {
    if (gerado == esperado) return {};
    const QList<QByteArray> a = gerado.split('\n'), b = esperado.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray la = i < a.size() ? a[i] : "<fim>", lb = i < b.size() ? b[i] : "<fim>";
        if (la != lb)
            return "linha " + std::to_string(i + 1) + " (de " + std::to_string(a.size()) + " e " +
                   std::to_string(b.size()) + "): " + la.trimmed().toStdString() + " | esperada: " + lb.trimmed().toStdString();
    }
    return "diferem";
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
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        EXPECT_EQ(gerado[i].mensagens, esperado[i].mensagens);
        EXPECT_EQ(gerado[i].mensagens, QStringList{"Arquivos gerados com Sucesso!!!"});
        EXPECT_EQ(gerado[i].erros, esperado[i].erros);
    }
    int arquivos = 0;
    for (const char* tipo : {"MENSAIS", "CONTRATAÇÃO"}) {
        const QString sub = QString::fromUtf8(tipo);
        const QStringList nomes = QDir(dir.filePath("padrao/" + sub)).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(QDir(dir.filePath("antigo/" + sub)).entryList(QDir::Files, QDir::Name), nomes);
        for (const QString& nome : nomes) {
            EXPECT_EQ(primeiraDiferenca(ler(dir.filePath("antigo/" + sub + "/" + nome)),
                                        ler(dir.filePath("padrao/" + sub + "/" + nome))),
                      "")
                << sub.toStdString() << "/" << nome.toStdString();
            ++arquivos;
        }
    }
    EXPECT_EQ(arquivos, 17);
}

}  // namespace
