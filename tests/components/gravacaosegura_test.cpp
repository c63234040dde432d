#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "arquivosteste.h"
#include "components/gravacaosegura.h"
#include "processofilho.h"

using Funcoes::GravacaoSegura;
namespace travas = Funcoes::travas;

namespace {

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

// A save cleans up, in its folder, only the temporaries the program made (its mark in the
// name) whose save no longer runs: the user's own hidden files stay, however their names look
// and however old they are, among them names that end like a temporary of this workstation.
TEST(GravacaoSegura, LimpezaSoRemoveTemporariosDoPrograma) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/";
    const Funcoes::Maquina& aqui = Funcoes::maquinaLocal();
    const QStringList doUsuario{
        ".notas.v2.1.backup",
        ".fotos.2019.12.backup",
        ".relatorio.v1.2.a1B2c3",
        ".notas.txt.pc01.2023.backup",
        ".Licitacao.xml." + aqui.estacao + ".999999.a1B2c3",
        ".ORVIK_MENSAIS_1_03.zip." + aqui.estacao + ".999999.d4E5f6",
    };
    for (const QString& nome : doUsuario) {
        gravar(pasta + nome, "do usuário");
        envelhecer(pasta + nome, 2 * 3600);
    }
    // A temporary of the program left by a dead process of this machine, and one of another
    // machine that this workstation has seen unchanged for an hour: both abandoned.
    const QString morto = GravacaoSegura::nomeTemporario(pasta + "Licitacao.xml", 999999, "g7H8i9");
    const QString antigo =
        GravacaoSegura::nomeTemporario(pasta + "Contrato.xml", 4242, "j1K2l3", {"ESTACAO-02", "0000000000e2"});
    for (const QString& nome : {morto, antigo}) gravar(pasta + nome, "<a/>");
    envelhecer(pasta + antigo, 2 * 3600);
    {
        GravacaoSegura vista(pasta + "notas.txt");
        ASSERT_TRUE(vista.abrir());
    }
    ASSERT_TRUE(QFile::exists(pasta + antigo));
    travas::avancarRelogio(std::chrono::hours(2));

    for (const char* destino : {"notas.txt", "Licitacao.xml", "ORVIK_MENSAIS_1_03.zip"}) {
        GravacaoSegura g(pasta + destino);
        ASSERT_TRUE(g.abrir()) << destino;
        ASSERT_TRUE(g.gravar("novo") && g.concluir()) << destino;
    }
    QStringList restantes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    QStringList esperados = doUsuario + QStringList{"notas.txt", "Licitacao.xml", "ORVIK_MENSAIS_1_03.zip"};
    esperados.sort();
    EXPECT_EQ(restantes, esperados);
    for (const QString& nome : doUsuario) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        EXPECT_EQ(f.readAll(), "do usuário") << nome.toStdString();
    }
}

// A save makes its temporary and locks it a moment later; a clean-up may judge it abandoned in
// between. Whichever way the two meet, what the save sees once it holds its lock stays true: a
// temporary it still found at its name is never removed under it (it would write a file
// without a name and fail at its end), and one removed first it sees gone, and takes another.
TEST(GravacaoSegura, LimpezaNaoRemoveTemporarioQueUmaGravacaoAcabaDeTravar) {
    QTemporaryDir dir;
    const QByteArray nome =
        QFile::encodeName(GravacaoSegura::nomeTemporario(dir.path() + "/Licitacao.xml", ::getpid(), "a1B2c3"));
    const int pasta = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(pasta, 0);
    // Made as a save makes it, not yet locked.
    const int fd = ::openat(pasta, nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    bool julgado = false, travou = false, viu = false;
    travas::definirGancho([&](travas::Etapa e, const QByteArray& n) {
        if (e != travas::Etapa::AntesDeRemoverTemporario || n != nome) return;
        // The save goes on at this moment: its lock, then its look at the name.
        julgado = true;
        travou = travas::travar(fd, false);
        viu = travou && travas::mesmoArquivo(fd, pasta, nome);
    });
    // A save of another file in the folder cleans up.
    GravacaoSegura outra(dir.path() + "/Contrato.xml");
    ASSERT_TRUE(outra.abrir());
    travas::definirGancho({});
    ASSERT_TRUE(julgado);
    if (!travou) {
        // The save waits for its lock.
        ASSERT_TRUE(travas::travar(fd, true));
        viu = travas::mesmoArquivo(fd, pasta, nome);
    }
    struct stat st {};
    EXPECT_EQ(::fstatat(pasta, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0, viu);
    ::close(fd);
    ::close(pasta);
}

// On a share that keeps each workstation's locks to itself, the run of another workstation that
// holds the folder leaves its archive's temporary untouched until the run's end: however long
// it stands unchanged, a save in the folder (the settings, kept in the output folder) leaves
// it, while one of a save of that workstation that is gone still goes. Once the run has let
// the folder go, it goes too.
TEST(GravacaoSegura, LimpezaNaoRemoveTemporarioDaGeracaoQueSeguraAPasta) {
    QTemporaryDir dir;
    travas::definirCompartilhamento(travas::Compartilhamento::SoDaEstacao);
    struct Restaurar {
        ~Restaurar() { travas::definirCompartilhamento(travas::Compartilhamento::Normal); }
    } restaurar;
    const Funcoes::Maquina outra{"ESTACAO-02", "0000000000e2"};
    ProcessoFilho::Estacao estacao;
    estacao.maquina = outra;
    estacao.compartilhamento = travas::Compartilhamento::SoDaEstacao;
    auto geracao = std::make_unique<ProcessoFilho>(ProcessoFilho::Acao::SegurarPasta, dir.path(), estacao);
    ASSERT_TRUE(geracao->pronto());
    const QString daGeracao = dir.path() + "/" +
                              GravacaoSegura::nomeTemporario(dir.path() + "/ORVIK_MENSAIS_1_03.zip", geracao->pid(),
                                                             "a1B2c3", outra);
    const QString abandonado =
        dir.path() + "/" + GravacaoSegura::nomeTemporario(dir.path() + "/Contrato.xml", 4242, "j1K2l3", outra);
    for (const QString& t : {daGeracao, abandonado}) {
        gravar(t, "PK");
        envelhecer(t, 2 * 3600);
    }
    auto salvarConfiguracao = [&] {
        GravacaoSegura ini(dir.path() + "/ORVIKPARAMS.ini", GravacaoSegura::Permissoes::DoArquivoAnterior);
        ASSERT_TRUE(ini.abrir());
        ASSERT_TRUE(ini.gravar("[ORVIK]\r\n") && ini.concluir());
    };
    // Each seen by a save, then unchanged for an hour of this workstation's clock.
    auto salvarDepoisDeUmaHora = [&] {
        salvarConfiguracao();
        travas::avancarRelogio(std::chrono::hours(2));
        salvarConfiguracao();
    };
    salvarDepoisDeUmaHora();
    EXPECT_TRUE(QFile::exists(daGeracao));
    EXPECT_FALSE(QFile::exists(abandonado));
    geracao.reset();
    salvarDepoisDeUmaHora();
    EXPECT_FALSE(QFile::exists(daGeracao));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ORVIKPARAMS.ini"});
}

// Another machine's temporary is judged by this workstation's clock alone, as the hold's record
// is: one its save has just written stays, whatever date the server gives it (to a workstation
// an hour ahead, the server's now reads as an hour ago); one seen unchanged for an hour of this
// clock goes, and one that changes meanwhile (its save writes on) stays.
TEST(GravacaoSegura, TemporarioDeOutraMaquinaJulgadoPeloRelogioDestaEstacao) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/";
    const Funcoes::Maquina outra{"ESTACAO-02", "0000000000e2"};
    const QString parado = pasta + GravacaoSegura::nomeTemporario(pasta + "Contrato.xml", 4242, "j1K2l3", outra);
    const QString escrevendo = pasta + GravacaoSegura::nomeTemporario(pasta + "Licitacao.xml", 4243, "m4N5o6", outra);
    for (const QString& t : {parado, escrevendo}) {
        gravar(t, "<a>");
        envelhecer(t, 3600 + 60);
    }
    auto salvar = [&] {
        GravacaoSegura g(pasta + "ORVIKPARAMS.ini");
        ASSERT_TRUE(g.abrir());
        ASSERT_TRUE(g.gravar("[ORVIK]\r\n") && g.concluir());
    };
    salvar();
    EXPECT_TRUE(QFile::exists(parado));
    EXPECT_TRUE(QFile::exists(escrevendo));

    travas::avancarRelogio(std::chrono::minutes(30));
    {
        QFile f(escrevendo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("<b/>");
    }
    salvar();
    EXPECT_TRUE(QFile::exists(parado));
    EXPECT_TRUE(QFile::exists(escrevendo));

    travas::avancarRelogio(std::chrono::minutes(40));
    salvar();
    EXPECT_FALSE(QFile::exists(parado));
    EXPECT_TRUE(QFile::exists(escrevendo));
}
