#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "../apoio_teste.h"
#include "components/messagebox.h"
#include "db/script.h"
#include "dbfixture.h"
#include "export/contratacao/comum.h"
#include "export/dmarqs2022.h"

using namespace cidades;
using namespace cidades::contratacao;

namespace {

const QString kContratacao = QStringLiteral("CONTRATAÇÃO");
const QString kMarco = QStringLiteral("03 - MARÇO");

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return "<ausente>";
    return f.readAll();
}

// Empty when the text is well-formed XML, else the parser's message.
QString erroXml(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) r.readNext();
    return r.hasError() ? r.errorString() + QStringLiteral(" (linha %1)").arg(r.lineNumber()) : QString();
}

void carregarFixture(db::Connection& c) {
    db::runScriptFile(c, ORVIK_TEST_DATA "/contratacao/fixture.sql");
}

struct Contratacao : ::testing::Test {
    testdb::TempDatabase db{testdb::Kind::Company};
    db::Connection c{db.params()};
    QTemporaryDir dir;
    ProgressoTeste prog;
    ui::MessageRecorder mensagens;

    void SetUp() override {
        c.connect();
        carregarFixture(c);
    }
    QString caminho(const QString& nome) const { return dir.path() + "/" + nome; }
    QByteArray gerar(const QString& nome, const QString& mes = kMarco) {
        TDmArqs_2022 g({&c, &prog, nullptr});
        g.Gera_arquivos(kContratacao, "1", dir.path() + "/", mes, false);
        return ler(caminho(nome));
    }
};

// One golden file per generator, from the fixture; every file is well-formed XML.
TEST_F(Contratacao, ArquivosIguaisAosModelos) {
    TDmArqs_2022 g({&c, &prog, nullptr});
    EXPECT_TRUE(g.Gera_arquivos(kContratacao, "1", dir.path() + "/", kMarco, false));
    const bool regravar = qEnvironmentVariableIsSet("ORVIK_REGRAVAR_MODELOS");
    int escritos = 0;
    for (const ArquivoContratacao& a : arquivosContratacao()) {
        if (!a.descritor) continue;
        const QString modelo = QStringLiteral(ORVIK_TEST_DATA "/contratacao/") + a.nome;
        const QByteArray gerado = ler(caminho(a.nome));
        if (regravar) {
            QFile f(modelo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(gerado);
        }
        EXPECT_EQ(gerado, ler(modelo)) << a.nome.toStdString();
        EXPECT_EQ(erroXml(gerado), QString()) << a.nome.toStdString();
        ASSERT_LT(escritos, static_cast<int>(prog.arquivos.size()));
        EXPECT_EQ(prog.arquivos[escritos].nome, a.nome);
        EXPECT_EQ(prog.arquivos[escritos].estado, EstadoArquivo::ComSucesso);
        ++escritos;
    }
    EXPECT_EQ(escritos, 6);
}

}  // namespace
