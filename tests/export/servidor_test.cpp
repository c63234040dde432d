// The monthly run through the local Firebird server: the same bytes as through the embedded
// engine, and a run cut by the server's restart ends with an error and no archive.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "apoio_teste.h"
#include "components/messagebox.h"
#include "data/appexception.h"
#include "db/error.h"
#include "export/dmarqs2022.h"
#include "servidorteste.h"

using namespace cidades;

namespace {

const QString kMarco = QStringLiteral("03 - MARÇO");

QMap<QString, QByteArray> arquivos(const QString& pasta) {
    QMap<QString, QByteArray> m;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(pasta + "/" + nome);
        if (f.open(QIODevice::ReadOnly)) m.insert(nome, f.readAll());
    }
    return m;
}

// The monthly run of March on the demonstration database, through these parameters.
QMap<QString, QByteArray> geraMarco(const db::ConnectionParams& p) {
    QTemporaryDir dir;
    ProgressoTeste prog;
    ui::MessageRecorder mensagens;
    db::Connection c(p);
    c.connect();
    TDmArqs_2022 g({&c, &prog, nullptr});
    EXPECT_TRUE(g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", kMarco, true));
    return arquivos(dir.path());
}

}  // namespace

TEST(MensaisServidor, MesmosBytesQueOMotorEmbutido) {
    ORVIK_EXIGE_SERVIDOR();
    testdb::TempDatabase local(testdb::Kind::CompanyDemo);
    testdb::ServerDatabase remoto(testdb::Kind::CompanyDemo);
    const auto embutido = geraMarco(local.params());
    const auto servidor = geraMarco(remoto.params());
    ASSERT_EQ(embutido.keys(), servidor.keys());
    EXPECT_EQ(embutido.size(), 5);  // four files and the archive
    for (const QString& nome : embutido.keys()) {
        if (nome.endsWith(".zip")) continue;  // its entries carry the time they were written
        EXPECT_EQ(embutido[nome], servidor[nome]) << nome.toStdString();
    }
}

TEST(MensaisServidor, ReinicioDoServidorNoMeioDaGeracaoTerminaComErroClaroESemArquivoCompactado) {
    ORVIK_EXIGE_SERVIDOR();
    testdb::TempDatabase local(testdb::Kind::CompanyDemo);
    testdb::ServerDatabase remoto(testdb::Kind::CompanyDemo);
    const auto completos = geraMarco(local.params());

    QTemporaryDir dir;
    ProgressoTeste prog;
    ui::MessageRecorder mensagens;
    db::Connection c(remoto.params());
    c.connect();
    int arquivosIniciados = 0;
    // The server goes away as the second file begins.
    prog.aoProcessar = [&] {
        if (++arquivosIniciados == 2) {
            ASSERT_TRUE(testdb::reiniciaServidor());
        }
    };
    TDmArqs_2022 g({&c, &prog, nullptr});
    try {
        g.Gera_arquivos("MENSAIS", "1", dir.path() + "/", kMarco, true);
        FAIL() << "a geração terminou sem servidor";
    } catch (const db::DbError& e) {
        const data::RespostaErro r = data::classificaErro(data::entradaDe(e));
        ASSERT_EQ(r.caixas.size(), 1u);
        EXPECT_TRUE(r.caixas[0].text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
        EXPECT_TRUE(r.reconectar);
    }
    EXPECT_FALSE(mensagens.texts().contains("Arquivos gerados com Sucesso!!!"));
    // No archive, and no file but the ones written whole before the cut.
    const auto deixados = arquivos(dir.path());
    EXPECT_GE(arquivosIniciados, 2);
    for (const QString& nome : deixados.keys()) {
        EXPECT_FALSE(nome.endsWith(".zip")) << nome.toStdString();
        EXPECT_EQ(deixados[nome], completos.value(nome)) << nome.toStdString();
    }
    EXPECT_LE(deixados.size(), 1);
}
