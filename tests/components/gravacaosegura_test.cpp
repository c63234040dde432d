#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "components/gravacaosegura.h"
#include "components/travapasta.h"

using Funcoes::GravacaoSegura;
using Funcoes::TravaPasta;

namespace {

void gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

mode_t modo(const QString& caminho) {
    struct stat st {};
    ::lstat(QFile::encodeName(caminho).constData(), &st);
    return st.st_mode & 07777;
}

mode_t modoDeArquivoNovo() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666 & ~m;
}

void envelhecer(const QString& caminho, int segundos) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-segundos), QFileDevice::FileModificationTime);
}

}  // namespace

// A new output file has the permissions of any new file, whatever stood at its name: a link to
// a read-only file would otherwise leave a read-only file that the next run cannot replace.
// Settings keep those of the file the name showed.
TEST(GravacaoSegura, ArquivoNovoTemAsPermissoesDeUmArquivoNovo) {
    namespace fs = std::filesystem;
    QTemporaryDir dir, fora;
    const QString somenteLeitura = fora.path() + "/anterior.zip", doDono = fora.path() + "/dono.xml";
    gravar(somenteLeitura, "arquivo de outro sistema");
    gravar(doDono, "<a/>");
    ::chmod(QFile::encodeName(somenteLeitura).constData(), 0444);
    ::chmod(QFile::encodeName(doDono).constData(), 0600);
    gravar(dir.path() + "/Regular.xml", "anterior");
    ::chmod(QFile::encodeName(dir.path() + "/Regular.xml").constData(), 0600);
    fs::create_symlink(somenteLeitura.toStdString(), (dir.path() + "/ORVIK_MENSAIS_1_03.zip").toStdString());
    fs::create_symlink(doDono.toStdString(), (dir.path() + "/Licitacao.xml").toStdString());

    for (const char* nome : {"ORVIK_MENSAIS_1_03.zip", "Licitacao.xml", "Regular.xml"}) {
        const QString destino = dir.path() + "/" + nome;
        for (int vez = 0; vez < 2; ++vez) {  // and the file made is replaced again
            GravacaoSegura g(destino);
            ASSERT_TRUE(g.abrir()) << nome << " " << g.erro().toStdString();
            ASSERT_TRUE(g.gravar("novo"));
            ASSERT_TRUE(g.concluir()) << nome;
            EXPECT_FALSE(fs::is_symlink(destino.toStdString())) << nome;
            EXPECT_EQ(modo(destino), modoDeArquivoNovo()) << nome;
        }
    }
    EXPECT_EQ(modo(somenteLeitura), 0444u);

    const QString ini = dir.path() + "/ORVIKPARAMS.ini";
    fs::create_symlink(doDono.toStdString(), ini.toStdString());
    GravacaoSegura g(ini, GravacaoSegura::Permissoes::DoArquivoAnterior);
    ASSERT_TRUE(g.abrir() && g.gravar("[ORVIK]") && g.concluir());
    EXPECT_EQ(modo(ini), 0600u);
}

// A folder held by a run is refused to another run, in this process too, naming the
// workstation; released, it is free and the lock file is gone.
TEST(TravaPasta, SegundaGeracaoNaPastaERecusada) {
    QTemporaryDir dir;
    TravaPasta primeira(dir.path() + "/", "ESTACAO-01");
    ASSERT_TRUE(primeira.adquirir());
    TravaPasta segunda(dir.path(), "ESTACAO-02");
    EXPECT_FALSE(segunda.adquirir());
    EXPECT_EQ(segunda.ocupante(), "ESTACAO-01");
    primeira.liberar();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(segunda.adquirir());
    EXPECT_FALSE(primeira.adquirir());
    EXPECT_EQ(primeira.ocupante(), "ESTACAO-02");
}

// The record a run left when it did not end. A share may keep another workstation's lock
// to itself: that workstation's run counts as going on while its record is recent (its run
// touches it every half minute; one untouched for two minutes is abandoned). On this
// workstation a free lock means the run is gone.
TEST(TravaPasta, RegistroDeGeracaoQueNaoTerminou) {
    QTemporaryDir dir;
    const QString registro = dir.path() + "/" + TravaPasta::nomeArquivo();
    const struct {
        QByteArray conteudo;
        int idade;
        bool livre;
    } casos[] = {
        {"ESTACAO-02\n4242\n", 60, false},
        {"ESTACAO-02\n4242\n", 5 * 60, true},
        {Funcoes::nomeEstacao().toUtf8() + "\n" + QByteArray::number(::getpid()) + "\n", 60, true},
        {"", 60, true},
    };
    for (const auto& c : casos) {
        gravar(registro, c.conteudo);
        envelhecer(registro, c.idade);
        TravaPasta t(dir.path());
        EXPECT_EQ(t.adquirir(), c.livre) << c.conteudo.toStdString() << c.idade;
        if (!c.livre) {
            EXPECT_EQ(t.ocupante(), "ESTACAO-02");
        }
        t.liberar();
        QFile::remove(registro);
    }
}
