#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "arquivosteste.h"
#include "consultaquefalha.h"
#include "discocheio.h"
#include "components/travapasta.h"
#include "limitearquivo.h"
#include "processofilho.h"
#include "semgravacao.h"

using Funcoes::Maquina;
using Funcoes::TravaPasta;
using Resultado = TravaPasta::Resultado;
namespace travas = Funcoes::travas;

namespace {

const Maquina kOutra{"ESTACAO-02", "0000000000e2"};
const Maquina kTerceira{"ESTACAO-03", "0000000000e3"};

// The share of the test keeps locks to each workstation (another machine's lock is not seen
// from here), as long as the test lasts.
struct CompartilhamentoDoTeste {
    explicit CompartilhamentoDoTeste(travas::Compartilhamento c) { travas::definirCompartilhamento(c); }
    ~CompartilhamentoDoTeste() { travas::definirCompartilhamento(travas::Compartilhamento::Normal); }
};

ProcessoFilho::Estacao outraEstacao(const Maquina& m, int renovacaoMs = 0) {
    ProcessoFilho::Estacao e;
    e.maquina = m;
    e.compartilhamento = travas::Compartilhamento::SoDaEstacao;
    e.renovacaoMs = renovacaoMs;
    return e;
}

// The names made, moved and removed in a folder while it is watched.
class Movimentos {
public:
    explicit Movimentos(const QString& pasta) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, QFile::encodeName(pasta).constData(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~Movimentos() { ::close(fd_); }
    Movimentos(const Movimentos&) = delete;
    Movimentos& operator=(const Movimentos&) = delete;
    QStringList lidos() {
        QStringList r;
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                r << QString::fromLatin1(e->mask & IN_CREATE ? "criado " : e->mask & IN_DELETE ? "removido " : "movido ") +
                         QFile::decodeName(e->len ? e->name : "");
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return r;
    }

private:
    int fd_;
};

}  // namespace

// A folder held by a run is refused to another run, in this process too, naming the
// workstation; released, it is free and nothing of the hold is left.
TEST(TravaPasta, SegundaGeracaoNaPastaERecusada) {
    QTemporaryDir dir;
    TravaPasta primeira(dir.path() + "/", {"ESTACAO-01", "0000000000e1"});
    ASSERT_EQ(primeira.adquirir(), Resultado::Obtida);
    TravaPasta segunda(dir.path(), kOutra);
    EXPECT_EQ(segunda.adquirir(), Resultado::Ocupada);
    EXPECT_EQ(segunda.ocupante(), "ESTACAO-01");
    primeira.liberar();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(segunda.adquirir(), Resultado::Obtida);
    EXPECT_EQ(primeira.adquirir(), Resultado::Ocupada);
    EXPECT_EQ(primeira.ocupante(), "ESTACAO-02");
}

// A name the program cannot use as its hold refuses the run and is left as it is: a folder, a
// link (to a file or to nothing), a hard link to a document elsewhere, a file of another kind.
TEST(TravaPasta, NomeQueNaoServeDeTravaNaoEUsadoNemAlterado) {
    namespace fs = std::filesystem;
    QTemporaryDir dir, fora;
    const QString trava = dir.path() + "/" + TravaPasta::nomeArquivo();
    const QString documento = fora.path() + "/contrato.odt";
    const struct {
        const char* caso;
        std::function<void()> preparar;
        const char* motivo;
    } casos[] = {
        {"pasta", [&] { QDir().mkdir(trava); }, "é uma pasta"},
        {"link", [&] { fs::create_symlink(documento.toStdString(), trava.toStdString()); }, "é um link"},
        {"link solto", [&] { fs::create_symlink((fora.path() + "/nada").toStdString(), trava.toStdString()); },
         "é um link"},
        {"link físico", [&] { fs::create_hard_link(documento.toStdString(), trava.toStdString()); },
         "é um link para outro arquivo"},
        {"arquivo do usuário", [&] { gravar(trava, "anotações\n"); }, "não foi feito por este programa"},
    };
    for (const auto& c : casos) {
        gravar(documento, "cláusulas");
        ::chmod(QFile::encodeName(documento).constData(), 0600);
        {
            QFile velho(documento);  // a day old: no record of a run would look alive
            ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
            velho.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime);
        }
        c.preparar();
        for (int vez = 0; vez < 2; ++vez) {
            TravaPasta t(dir.path());
            EXPECT_EQ(t.adquirir(), Resultado::Inutilizavel) << c.caso;
            EXPECT_EQ(t.motivo(), QString::fromUtf8(c.motivo)) << c.caso;
            EXPECT_EQ(t.caminho(), trava);
        }
        EXPECT_EQ(ler(documento), "cláusulas") << c.caso;
        struct stat st {};
        ::stat(QFile::encodeName(documento).constData(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << c.caso;
        fs::remove_all(trava.toStdString());
        QFile::remove(documento);
    }
}

// The hold of a run of another account, whose file this user cannot write: still respected.
TEST(TravaPasta, TravaQueEsteUsuarioNaoPodeGravarERespeitada) {
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    TravaPasta dono(dir.path(), kOutra);
    ASSERT_EQ(dono.adquirir(), Resultado::Obtida);
    ::chmod(QFile::encodeName(dono.caminho()).constData(), 0444);
    ProcessoFilho::Estacao outroUsuario;
    if (::geteuid() == 0) outroUsuario.usuario = 65534;
    ProcessoFilho segundo(ProcessoFilho::Acao::SegurarPasta, dir.path(), outroUsuario);
    EXPECT_TRUE(segundo.respondeu());
    EXPECT_FALSE(segundo.pronto());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{TravaPasta::nomeArquivo()});
}

// On a share that keeps each workstation's lock to itself, a live holder on another machine
// is never taken over, whatever its record's date says (its clock, the server's): only a
// record this workstation has seen unchanged for two minutes of its own clock is abandoned.
// Two machines bearing the same host name are two machines.
TEST(TravaPasta, OutraMaquinaSoPerdeATravaSeORegistroNaoMudaEnquantoEstaOlha) {
    QTemporaryDir dir;
    CompartilhamentoDoTeste share(travas::Compartilhamento::SoDaEstacao);
    for (const Maquina& holder : {kOutra, Maquina{Funcoes::nomeEstacao(), "0000000000e4"}}) {
        ProcessoFilho outra(ProcessoFilho::Acao::SegurarPasta, dir.path(), outraEstacao(holder, 50));
        ASSERT_TRUE(outra.pronto());
        // Dated ten minutes ago, as a clock behind would date it.
        QFile registro(dir.path() + "/" + TravaPasta::nomeArquivo());
        ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
        registro.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime);
        registro.close();

        TravaPasta aqui(dir.path());
        EXPECT_EQ(aqui.adquirir(), Resultado::Ocupada);
        EXPECT_EQ(aqui.ocupante(), holder.estacao);
        // Three minutes of this clock, while the holder rewrites its record.
        TravaPasta::avancarRelogio(std::chrono::minutes(3));
        const QByteArray visto = ler(aqui.caminho());
        for (int i = 0; i < 1000 && ler(aqui.caminho()) == visto; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(aqui.adquirir(), Resultado::Ocupada);

        // The holder dies: its record unchanged for two minutes is abandoned.
        outra.matar();
        EXPECT_EQ(aqui.adquirir(), Resultado::Ocupada);
        TravaPasta::avancarRelogio(std::chrono::minutes(3));
        EXPECT_EQ(aqui.adquirir(), Resultado::Obtida);
        aqui.liberar();
    }
}

// A record of this machine: its run is gone when its process is (on a share without locks,
// the process tells); a record without a valid process counts as abandoned.
TEST(TravaPasta, RegistroDestaMaquinaSemProcessoValidoEAbandonado) {
    QTemporaryDir dir;
    CompartilhamentoDoTeste share(travas::Compartilhamento::SemTravas);
    const Maquina& aqui = Funcoes::maquinaLocal();
    const QByteArray inicio = "ORVIK trava\n" + aqui.estacao.toUtf8() + "\n" + aqui.id.toUtf8() + "\n";
    const struct {
        QByteArray processo;
        Resultado esperado;
    } casos[] = {
        {"", Resultado::Obtida},
        {"0", Resultado::Obtida},
        {"-1", Resultado::Obtida},
        {"abc", Resultado::Obtida},
        {"999999999", Resultado::Obtida},
        {QByteArray::number(::getppid()), Resultado::Ocupada},
    };
    for (const auto& c : casos) {
        const QString registro = dir.path() + "/" + TravaPasta::nomeArquivo();
        gravar(registro, inicio + c.processo + "\nabc123\n0\n");
        TravaPasta t(dir.path());
        EXPECT_EQ(t.adquirir(), c.esperado) << c.processo.toStdString();
        t.liberar();
        QFile::remove(registro);
    }
}

// A run that takes over a record it judged abandoned (its holder frozen) while that holder
// still lives: the holder, ending, frees only its own record, never the new holder's, and a
// third run is refused.
TEST(TravaPasta, QuemTerminaSoLiberaOProprioRegistro) {
    QTemporaryDir dir;
    CompartilhamentoDoTeste share(travas::Compartilhamento::SoDaEstacao);
    ProcessoFilho primeira(ProcessoFilho::Acao::SegurarPasta, dir.path(), outraEstacao(kOutra, 3600 * 1000));
    ASSERT_TRUE(primeira.pronto());
    TravaPasta segunda(dir.path());
    EXPECT_EQ(segunda.adquirir(), Resultado::Ocupada);
    TravaPasta::avancarRelogio(std::chrono::minutes(3));
    ASSERT_EQ(segunda.adquirir(), Resultado::Obtida);
    primeira.encerrar();
    ProcessoFilho terceira(ProcessoFilho::Acao::SegurarPasta, dir.path(), outraEstacao(kTerceira));
    EXPECT_TRUE(terceira.respondeu());
    EXPECT_FALSE(terceira.pronto());
    segunda.liberar();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Runs of ten workstations started together on a share that keeps locks to each workstation:
// exactly one goes ahead.
TEST(TravaPasta, DeVariasQueComecamJuntasSoUmaSegue) {
    QTemporaryDir dir;
    std::vector<std::unique_ptr<ProcessoFilho>> estacoes;
    for (int i = 0; i < 10; ++i)
        estacoes.push_back(std::make_unique<ProcessoFilho>(
            ProcessoFilho::Acao::SegurarPastaAoSinal, dir.path(),
            outraEstacao({QStringLiteral("ESTACAO-%1").arg(i), QStringLiteral("00000000%1").arg(i, 4, 10, QLatin1Char('0'))})));
    for (auto& e : estacoes) e->sinalizar();
    int seguiram = 0;
    for (auto& e : estacoes) {
        e->aguardarResposta();
        EXPECT_TRUE(e->respondeu());
        seguiram += e->pronto() ? 1 : 0;
    }
    EXPECT_EQ(seguiram, 1);
}

// A hold whose file is removed while its run goes on puts it back, and another run is refused:
// at the next file of the run, and, between files, within a second or two by itself (long
// before its half-minute rewrite).
TEST(TravaPasta, RegistroRemovidoDuranteAGeracaoVolta) {
    QTemporaryDir dir;
    TravaPasta t(dir.path(), kOutra);
    ASSERT_EQ(t.adquirir(), Resultado::Obtida);
    for (const bool proximoArquivo : {true, false}) {
        ASSERT_TRUE(QFile::remove(t.caminho()));
        if (proximoArquivo) {
            t.renovar();
        } else {
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!QFile::exists(t.caminho()) && std::chrono::steady_clock::now() < limite)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(ler(t.caminho()).startsWith("ORVIK trava\nESTACAO-02\n")) << proximoArquivo;
        TravaPasta outra(dir.path(), kTerceira);
        EXPECT_EQ(outra.adquirir(), Resultado::Ocupada) << proximoArquivo;
        EXPECT_EQ(outra.ocupante(), "ESTACAO-02") << proximoArquivo;
    }
}

// A record moved aside to be removed, left by a process of this machine that died meanwhile,
// goes at the next hold of the folder; one of another machine, or of a process alive, stays.
TEST(TravaPasta, RegistroDeixadoDeLadoPorProcessoMortoSai) {
    QTemporaryDir dir;
    const QString id = Funcoes::maquinaLocal().id;
    const QString morto = ".ORVIK_geracao.trava." + id + ".999999999.k3j2.retirado";
    const QString vivo = ".ORVIK_geracao.trava." + id + "." + QString::number(::getppid()) + ".a1b2.retirado";
    const QString deOutra = ".ORVIK_geracao.trava.0000000000e2.999999999.x9y8.retirado";
    for (const QString& n : {morto, vivo, deOutra}) gravar(dir.path() + "/" + n, "ORVIK trava\n");
    TravaPasta t(dir.path());
    ASSERT_EQ(t.adquirir(), Resultado::Obtida);
    t.liberar();
    QStringList restantes = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    QStringList esperados{vivo, deOutra};
    esperados.sort();
    EXPECT_EQ(restantes, esperados);
}

// A disk too full for the hold's record: the run is refused with the cause, and no hold that
// names no one is left behind; a run killed there leaves nothing that keeps the folder from
// the next run of this machine.
TEST(TravaPasta, DiscoCheioAoGravarORegistro) {
    testdb::DiscoCheio disco(256);
    if (!disco.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos pequeno";
    const QString pasta = QString::fromStdString(disco.pasta());
    disco.encher();
    {
        TravaPasta t(pasta);
        EXPECT_EQ(t.adquirir(), Resultado::SemGravacao);
        EXPECT_EQ(t.erro(), ENOSPC);
    }
    {
        ProcessoFilho morta(ProcessoFilho::Acao::SegurarPasta, pasta);
        morta.matar();
    }
    disco.esvaziar();
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    TravaPasta t(pasta);
    EXPECT_EQ(t.adquirir(), Resultado::Obtida);
}

// A run whose hold another run took over (judged abandoned while this one was stopped) ends
// without touching the other run's record, whether or not it has seen the loss yet: not even
// moved aside for a moment, in which a third run would find the folder free.
TEST(TravaPasta, QuemPerdeuATravaNaoMexeNoRegistroDaOutra) {
    CompartilhamentoDoTeste share(travas::Compartilhamento::SoDaEstacao);
    for (const bool vista : {true, false}) {
        QTemporaryDir dir;
        TravaPasta primeira(dir.path(), kOutra);
        ASSERT_EQ(primeira.adquirir(), Resultado::Obtida);
        TravaPasta segunda(dir.path());
        EXPECT_EQ(segunda.adquirir(), Resultado::Ocupada);
        TravaPasta::avancarRelogio(std::chrono::minutes(3));
        ASSERT_EQ(segunda.adquirir(), Resultado::Obtida);
        if (vista) {
            primeira.renovar();
            EXPECT_FALSE(primeira.segura());
        }
        Movimentos movimentos(dir.path());
        primeira.liberar();
        EXPECT_EQ(movimentos.lidos().join("; ").toStdString(), "") << vista;
        segunda.renovar();
        EXPECT_TRUE(segunda.segura()) << vista;
        EXPECT_TRUE(ler(segunda.caminho()).startsWith("ORVIK trava\n" + Funcoes::nomeEstacao().toUtf8() + "\n"));
        segunda.liberar();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << vista;
    }
}

// A record its holder rewrites just as another run moves it aside, taking it for abandoned,
// goes back to its name; a third run that looks at that moment finds the folder held, not a
// name that links to another file.
TEST(TravaPasta, RegistroDevolvidoNaoPareceLinkParaOutroArquivo) {
    CompartilhamentoDoTeste share(travas::Compartilhamento::SoDaEstacao);
    QTemporaryDir dir;
    TravaPasta dona(dir.path(), kOutra);
    ASSERT_EQ(dona.adquirir(), Resultado::Obtida);
    TravaPasta segunda(dir.path());
    EXPECT_EQ(segunda.adquirir(), Resultado::Ocupada);
    TravaPasta::avancarRelogio(std::chrono::minutes(3));
    bool renovada = false;
    std::optional<Resultado> terceira;
    QString motivo;
    travas::definirGancho([&](travas::Etapa e, const QByteArray&) {
        if (e == travas::Etapa::AntesDeRetirarRegistro && !renovada) {
            renovada = true;
            dona.renovar();
        } else if (e == travas::Etapa::RegistroDevolvido && !terceira) {
            TravaPasta t(dir.path(), kTerceira);
            terceira = t.adquirir();
            motivo = t.motivo();
        }
    });
    EXPECT_EQ(segunda.adquirir(), Resultado::Ocupada);
    travas::definirGancho({});
    ASSERT_TRUE(terceira.has_value());
    EXPECT_EQ(*terceira, Resultado::Ocupada) << motivo.toStdString();
    dona.renovar();
    EXPECT_TRUE(dona.segura());
    dona.liberar();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A lock someone holds on the hold's file makes it a hold, whatever the file holds (a record of
// a form this version does not know): the run is refused as in a folder in use, and the file
// is left as it is. Only a file no one holds is judged by its content.
TEST(TravaPasta, ArquivoPresoEUmaTravaSejaQualForOConteudo) {
    QTemporaryDir dir;
    const QString trava = dir.path() + "/" + TravaPasta::nomeArquivo();
    const QByteArray conteudo = "ORVIK trava v9\nestacao=ESTACAO-09\n";
    gravar(trava, conteudo);
    {
        // The lock of the run that made it, from an open file of its own.
        const int dela = ::open(QFile::encodeName(trava).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(dela, 0);
        ASSERT_TRUE(travas::travar(dela, false));
        TravaPasta t(dir.path());
        EXPECT_EQ(t.adquirir(), Resultado::Ocupada);
        EXPECT_EQ(t.ocupante(), "(não identificada)");
        EXPECT_TRUE(t.motivo().isEmpty());
        ::close(dela);
    }
    EXPECT_EQ(ler(trava), conteudo);
    TravaPasta t(dir.path());
    EXPECT_EQ(t.adquirir(), Resultado::Inutilizavel);
    EXPECT_EQ(t.motivo(), "não foi feito por este programa");
    EXPECT_EQ(ler(trava), conteudo);
}

// A rewrite of the record that fails (a disk or a share that refuses the write) is kept, the
// first one: on a share without locks the record is what holds the folder, and the run has to
// stop. The hold itself is still this run's.
TEST(TravaPasta, RegravacaoDoRegistroQueFalhaFicaRegistrada) {
    QTemporaryDir dir;
    CompartilhamentoDoTeste share(travas::Compartilhamento::SemTravas);
    TravaPasta t(dir.path());
    ASSERT_EQ(t.adquirir(), Resultado::Obtida);
    t.renovar();
    EXPECT_EQ(t.erroRenovacao(), 0);
    {
        LimiteDeArquivo limite(1);
        t.renovar();
    }
    EXPECT_EQ(t.erroRenovacao(), EFBIG);
    EXPECT_TRUE(t.segura());
    t.renovar();
    EXPECT_EQ(t.erroRenovacao(), EFBIG);
    // A new hold starts without it.
    ASSERT_EQ(t.adquirir(), Resultado::Obtida);
    EXPECT_EQ(t.erroRenovacao(), 0);
}

// Any failure to keep the record counts as a failed rewrite, and the run stops on it: a record
// removed that cannot be put back (a folder that takes no new file), at the next file or between
// files, and a look at the record that fails (a share that lost its server, a failing disk).
TEST(TravaPasta, RegistroQueNaoSeMantemEFalhaDeRegravacao) {
    enum class Falha { NaoVoltaNoProximoArquivo, NaoVoltaEntreArquivos, ConsultaESTALE, ConsultaEIO };
    for (const Falha falha :
         {Falha::NaoVoltaNoProximoArquivo, Falha::NaoVoltaEntreArquivos, Falha::ConsultaESTALE, Falha::ConsultaEIO}) {
        SCOPED_TRACE(static_cast<int>(falha));
        QTemporaryDir dir;
        const auto pasta = Funcoes::Pasta::abrir(dir.path());
        ASSERT_TRUE(pasta);
        TravaPasta t(pasta);
        ASSERT_EQ(t.adquirir(), Resultado::Obtida);
        if (falha == Falha::ConsultaESTALE || falha == Falha::ConsultaEIO) {
            const int erro = falha == Falha::ConsultaESTALE ? ESTALE : EIO;
            bool filtrada = false;
            std::thread([&] {
                filtrada = consultasQueFalham(pasta->fd(), erro);
                if (filtrada) t.renovar();
            }).join();
            if (!filtrada) GTEST_SKIP() << "o sistema não aceita o filtro de chamadas";
            EXPECT_EQ(t.erroRenovacao(), erro);
        } else {
            ASSERT_TRUE(QFile::remove(t.caminho()));
            SemGravacao protegida(dir.path());
            if (!protegida.ok()) GTEST_SKIP() << protegida.motivo().toStdString();
            if (falha == Falha::NaoVoltaNoProximoArquivo) {
                t.renovar();
            } else {
                const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (t.erroRenovacao() == 0 && std::chrono::steady_clock::now() < limite)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            EXPECT_EQ(t.erroRenovacao(), ::geteuid() == 0 ? EPERM : EACCES);
            EXPECT_FALSE(QFile::exists(t.caminho()));
        }
        EXPECT_TRUE(t.segura());
        t.liberar();
    }
}

namespace {

QString nomeDoUsuario(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("de número %1").arg(uid);
}

// A folder that every user may write and only a file's owner may remove from (the sticky bit,
// as /tmp has it), below folders every user may pass.
QString pastaComStickyBit(const QTemporaryDir& base) {
    ::chmod(QFile::encodeName(base.path()).constData(), 0755);
    const QString pasta = base.path() + "/compartilhada";
    QDir().mkpath(pasta);
    ::chmod(QFile::encodeName(pasta).constData(), 01777);
    return pasta;
}

}  // namespace

// In a folder where only a file's owner may remove it, another user's abandoned hold stays:
// the run is refused naming the hold's owner, and the file is left as it was.
TEST(TravaPasta, TravaAbandonadaDeOutroUsuarioNaPastaComStickyBit) {
    if (::geteuid() != 0) GTEST_SKIP() << "só o superusuário faz o papel de dois usuários";
    QTemporaryDir base;
    const QString pasta = pastaComStickyBit(base);
    const QString trava = pasta + "/" + TravaPasta::nomeArquivo();
    // A run of this machine that is gone, started by the user 65534.
    const Maquina& aqui = Funcoes::maquinaLocal();
    const QByteArray registro =
        "ORVIK trava\n" + aqui.estacao.toUtf8() + "\n" + aqui.id.toUtf8() + "\n999999999\nabc123\n3\n";
    gravar(trava, registro);
    ASSERT_EQ(::chown(QFile::encodeName(trava).constData(), 65534, 65534), 0);
    ProcessoFilho::Estacao outroUsuario;
    outroUsuario.usuario = 65533;
    ProcessoFilho segundo(ProcessoFilho::Acao::SegurarPasta, pasta, outroUsuario);
    ASSERT_TRUE(segundo.respondeu());
    EXPECT_FALSE(segundo.pronto());
    EXPECT_EQ(segundo.resposta(),
              QString::number(static_cast<int>(Resultado::DeOutroUsuario)) + " " + nomeDoUsuario(65534));
    EXPECT_EQ(ler(trava), registro);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(trava).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{TravaPasta::nomeArquivo()});
}

// A folder the user may write into but not list (-wx, a drop box): the run holds it, writes a
// file there and lets it go, leaving the file alone.
TEST(TravaPasta, PastaEmQueOUsuarioGravaSemPoderListar) {
    QTemporaryDir base;
    ::chmod(QFile::encodeName(base.path()).constData(), 0755);
    const QString pasta = base.path() + "/entrega";
    ASSERT_TRUE(QDir().mkpath(pasta));
    // The superuser passes any permission: the user is another account.
    ProcessoFilho::Estacao usuario;
    if (::geteuid() == 0) {
        usuario.usuario = 65534;
        ASSERT_EQ(::chown(QFile::encodeName(pasta).constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0300), 0);
    ProcessoFilho geracao(ProcessoFilho::Acao::GravarNaPasta, pasta, usuario);
    EXPECT_TRUE(geracao.pronto()) << "erro " << geracao.resposta().toStdString();
    geracao.encerrar();
    ::chmod(QFile::encodeName(pasta).constData(), 0700);
    EXPECT_EQ(ler(pasta + "/Licitacao.xml"), "<Licitacao/>\r\n");
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"Licitacao.xml"});
}
