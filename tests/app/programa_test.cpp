// The program as a process: the status it ends with, and the end the system asks for (SIGTERM,
// SIGHUP, SIGINT) during a run or before one. The test program runs itself again as the child entry of one case, which does
// what main does and ends as the program ends.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPointer>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <future>
#include <thread>
#include <vector>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../data/ambiente_dm.h"
#include "app/inicio.h"
#include "app/termino.h"
#include "arquivosteste.h"
#include "components/messagebox.h"
#include "components/travapasta.h"
#include "components/ui/caixamensagem.h"
#include "data/caminhos.h"
#include "entradafilho.h"
#include "db/query.h"
#include "dbfixture.h"
#include "export/dmarqs2022.h"
#include "export/ui/ugeracidades.h"
#include "forms/cadastro.h"
#include "filho.h"
#include "geracaoteste.h"

namespace {

constexpr char kVariavelSaida[] = "ORVIK_APP_SAIDA";
// The second file of the child's real run: "lento" or "parado".
constexpr char kVariavelArquivo[] = "ORVIK_APP_ARQUIVO";
// The archive of the child's runs (a monthly run of March for the first entity).
const QString kZip = QStringLiteral("ORVIK_MENSAIS_2_03.zip");
const QString kPrefixo = QStringLiteral("orvik-filho: ");

// --- the child ---------------------------------------------------------------------------

// A child entry that ends as main does: its objects gone (its folders and databases removed),
// then by the signal that asked for the end, if one did.
#define ORVIK_ENTRADA_PROGRAMA(nome)                \
    static int nome##Corpo();                       \
    ORVIK_ENTRADA_FILHO(nome) {                     \
        const int status = nome##Corpo();           \
        app::encerraPeloSinalRecebido();            \
        return status;                              \
    }                                               \
    static int nome##Corpo()

void diz(QString texto) {
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::printf("%s%s\n", qPrintable(kPrefixo), texto.toUtf8().constData());
    std::fflush(stdout);
}

void dizCaixas(const ui::MessageRecorder& rec) {
    diz(QStringLiteral("caixas %1").arg(rec.count()));
    for (const ui::MessageRequest& m : rec.requests()) diz(QStringLiteral("caixa ") + m.text);
}

// A year of five digits in VORK.INI: its message, then the end.
ORVIK_ENTRADA_FILHO(FilhoAnoInvalido) {
    AmbienteDM::Opcoes op;
    op.ano = QStringLiteral("20222");
    AmbienteDM amb(op);
    app::registraJanelas();
    ui::MessageRecorder rec;
    int status = 0;
    {
        auto principal = app::criaPrincipal();
        status = app::executa(*qApp, *principal);
    }
    dizCaixas(rec);
    return status;
}

// The generation dialog of the main window, set for a monthly run of March for the first entity
// into the folder the parent gave; nullptr when it did not open.
cidades::TFrmGeraCidades* abreGeracao(app::TfrmPrincipalES& principal) {
    principal.show();
    principal.btnGerarClick();
    const auto janelas = filho<QMdiArea>(principal, "mdi")->subWindowList();
    auto* dlg = janelas.isEmpty() ? nullptr : qobject_cast<cidades::TFrmGeraCidades*>(janelas.first()->widget());
    if (!dlg) {
        diz(QStringLiteral("sem o diálogo de geração"));
        return nullptr;
    }
    dlg->ComboTipo->setCurrentIndex(1);
    dlg->ComboTipoChange();
    dlg->ComboMes->setCurrentIndex(2);
    dlg->comboEntidade->setCurrentIndex(0);
    dlg->EdCaminho->setText(qEnvironmentVariable(kVariavelSaida));
    return dlg;
}

// The generator of the year writing the test's files in place of the court's.
class GeracaoDoTeste : public cidades::TDmArqs_2022 {
public:
    GeracaoDoTeste(const cidades::ContextoGeracao& ctx, cidades::OrdemExecucao ordem)
        : TDmArqs_2022(ctx), ordem_(std::move(ordem)) {}

protected:
    const cidades::OrdemExecucao& arquivosDaExecucao(cidades::TipoExecucao) const override { return ordem_; }

private:
    cidades::OrdemExecucao ordem_;
};

const cidades::Registro kNumero{"N", {cidades::campoSeq(), cidades::campo("I", "N", 4, "I")}};
const cidades::DescritorArquivo kRapido{"Rapido.xml", "Rapido_Schema",
                                        {cidades::secao(kNumero, "SELECT 7 I FROM RDB$DATABASE")}};
// A count over a triple cross join of the catalogue: hours before its one row comes, and a cancel
// stops it.
const cidades::DescritorArquivo kLento{
    "Lento.xml", "Lento_Schema",
    {cidades::secao(kNumero, "SELECT COUNT(*) I FROM RDB$RELATION_FIELDS A CROSS JOIN RDB$RELATION_FIELDS B "
                             "CROSS JOIN RDB$RELATION_FIELDS C")}};
// A value whose call never returns and that no cancel stops, as a write to a share that stalls.
std::atomic<bool> parada{false};
const cidades::DescritorArquivo kParado{
    "Parado.xml", "Parado_Schema",
    {cidades::secao({"P", {cidades::campoSeq(), cidades::campoCalculado("V", "T", 10,
                                                                        [](const cidades::Linha&) {
                                                                            parada = true;
                                                                            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
                                                                            return QString();
                                                                        })}},
                    "SELECT 1 I FROM RDB$DATABASE")}};

// A run that goes on until it is cancelled, after putting one file in place; the parent sends
// SIGTERM once it runs. A question would be answered "Não", which lets the run go on.
ORVIK_ENTRADA_PROGRAMA(FilhoSigterm) {
    app::AvisoTermino aviso(app::bloqueiaSinaisTermino());
    AmbienteDM amb;
    app::registraJanelas();
    ui::MessageRecorder rec(ui::No);
    std::atomic<bool> iniciada{false};
    GeracaoAteCancelar* gerador = nullptr;
    bool cancelada = false;
    int status = 0;
    {
        auto principal = app::criaPrincipal();
        cidades::TFrmGeraCidades* dlg = abreGeracao(*principal);
        if (!dlg) return 90;
        dlg->setFabrica([&](const QString&, const cidades::ContextoGeracao&) {
            auto g = std::make_unique<GeracaoAteCancelar>(&iniciada, QStringLiteral("Anterior.xml"));
            gerador = g.get();
            return std::unique_ptr<cidades::IDmGeracao>(std::move(g));
        });
        QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (!iniciada) return;
            vigia.stop();
            diz(QStringLiteral("em execução"));
        });
        vigia.start(10);
        status = app::executa(*qApp, *principal);
        cancelada = gerador && gerador->cancelada;
    }
    diz(cancelada ? QStringLiteral("cancelada") : QStringLiteral("não cancelada"));
    dizCaixas(rec);
    return status;
}

// A run confirmed while the settings file cannot be written: its box is open, the run to start
// once it is closed; the parent sends a signal then. Every box is a real one, left open.
ORVIK_ENTRADA_PROGRAMA(FilhoSinalComCaixaAntesDaExecucao) {
    app::AvisoTermino aviso(app::bloqueiaSinaisTermino());
    AmbienteDM amb;
    app::registraJanelas();
    QStringList caixas;
    ui::setMessageHandler([&caixas](const ui::MessageRequest& r) {
        caixas << r.text;
        const auto caixa = ui::criaCaixa(r);
        QTimer::singleShot(0, caixa.get(), [] { diz(QStringLiteral("caixa aberta")); });
        return static_cast<ui::Buttons>(caixa->exec());
    });
    std::atomic<bool> iniciada{false};
    int execucoes = 0;
    int status = 0;
    {
        auto principal = app::criaPrincipal();
        cidades::TFrmGeraCidades* dlg = abreGeracao(*principal);
        if (!dlg) return 90;
        // A folder in the settings file's place, once the dialog has read the file.
        QDir().mkpath(data::CaminhoDB(QStringLiteral("D")) + QStringLiteral("ORVIKPARAMS.ini"));
        dlg->setFabrica([&](const QString&, const cidades::ContextoGeracao&) {
            ++execucoes;
            return std::unique_ptr<cidades::IDmGeracao>(std::make_unique<GeracaoAteCancelar>(&iniciada));
        });
        QTimer::singleShot(0, dlg, [dlg] { QTest::mouseClick(dlg->BtnOk, Qt::LeftButton); });
        status = app::executa(*qApp, *principal);
    }
    ui::setMessageHandler({});
    diz(QStringLiteral("execuções %1").arg(execucoes));
    diz(QStringLiteral("caixas %1").arg(caixas.size()));
    for (const QString& c : caixas) diz(QStringLiteral("caixa ") + c);
    return status;
}

// A real run of two files, packed, into the folder the parent gave, where the second file waits:
// on a statement a cancel stops ("lento"), or in a call no cancel stops ("parado"). The parent
// sends its signals once the second file is begun.
ORVIK_ENTRADA_PROGRAMA(FilhoSinalDuranteExecucaoReal) {
    app::AvisoTermino aviso(app::bloqueiaSinaisTermino());
    AmbienteDM amb;
    app::registraJanelas();
    ui::MessageRecorder rec(ui::No);
    const bool parado = qEnvironmentVariable(kVariavelArquivo) == QLatin1String("parado");
    QString fim;
    int status = 0;
    {
        auto principal = app::criaPrincipal();
        QPointer<cidades::TFrmGeraCidades> dlg = abreGeracao(*principal);
        if (!dlg) return 90;
        dlg->setFabrica([parado](const QString&, const cidades::ContextoGeracao& ctx) {
            return std::unique_ptr<cidades::IDmGeracao>(std::make_unique<GeracaoDoTeste>(
                ctx, cidades::OrdemExecucao{&kRapido, parado ? &kParado : &kLento}));
        });
        dlg->CKZIP->setChecked(true);
        QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (parado ? !parada : dlg->lstArqs->topLevelItemCount() < 2) return;
            vigia.stop();
            diz(QStringLiteral("em execução"));
        });
        vigia.start(10);
        status = app::executa(*qApp, *principal);
        if (dlg) fim = dlg->LabArqATU->text();
    }
    diz(QStringLiteral("fim ") + fim);
    dizCaixas(rec);
    return status;
}

// A register window left editing a row, its new name typed and not saved; the parent sends
// SIGTERM once it edits. The window is modal: its own loop holds the main window's.
ORVIK_ENTRADA_PROGRAMA(FilhoSigtermCadastroEmEdicao) {
    app::AvisoTermino aviso(app::bloqueiaSinaisTermino());
    AmbienteDM amb;
    app::registraJanelas();
    ui::MessageRecorder rec(ui::No);
    int status = 0;
    {
        auto principal = app::criaPrincipal();
        QTimer::singleShot(0, principal.get(), [&principal] { principal->SBResponsavelClick(); });
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* cadastro = qobject_cast<forms::TfrmCadastro*>(QApplication::activeModalWidget());
            if (!cadastro) return;
            vigia.stop();
            filho<QPushButton>(*cadastro, "BtnAlterar")->click();
            filho<QLineEdit>(*cadastro, "edNome")->setText(QStringLiteral("Nome não gravado"));
            diz(cadastro->emEdicao() ? QStringLiteral("em edição") : QStringLiteral("sem edição"));
        });
        vigia.start(10);
        status = app::executa(*qApp, *principal);
    }
    const auto empresa = amb.conectaEmpresa();
    db::Query q(*empresa, "select count(*) from orvik_responsavel where nome = 'Nome não gravado'");
    q.open();
    diz(QStringLiteral("gravados %1").arg(q.value(0).toQString()));
    dizCaixas(rec);
    return status;
}

// The company database on a server that accepts the connection and never answers: the start-up's
// connect holds the window's thread. The parent sends SIGTERM once it is held there.
ORVIK_ENTRADA_PROGRAMA(FilhoServidorMudo) {
    app::AvisoTermino aviso(app::bloqueiaSinaisTermino());
    // Connections wait in the listening queue, taken by the system and never answered.
    const int mudo = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (mudo < 0 || ::bind(mudo, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(mudo, 16) != 0 || ::getsockname(mudo, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
        diz(QStringLiteral("sem o servidor mudo"));
        return 90;
    }
    AmbienteDM::Opcoes op;
    op.servidor = QStringLiteral("127.0.0.1/%1").arg(ntohs(endereco.sin_port));
    AmbienteDM amb(op);
    app::registraJanelas();
    ui::MessageRecorder rec;
    diz(QStringLiteral("conectando"));
    int status = 0;
    {
        auto principal = app::criaPrincipal();
        status = app::executa(*qApp, *principal);
    }
    dizCaixas(rec);
    return status;
}

// The watch of the signals on a descriptor it cannot wait on: closed under it ("fechado"), or
// with no descriptor allowed any more ("limite": poll refuses to wait). The parent sends a
// signal once it runs.
ORVIK_ENTRADA_FILHO(FilhoVigiaSemEspera) {
    sigset_t termino;
    sigemptyset(&termino);
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&termino, s);
    ::pthread_sigmask(SIG_BLOCK, &termino, nullptr);
    const int fd = ::signalfd(-1, &termino, SFD_CLOEXEC | SFD_NONBLOCK);
    const int aviso = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0 || aviso < 0) return 90;
    // The thread starts before the limit: starting one takes descriptors of its own (a
    // sanitizer's checks among them), which the limit would refuse.
    std::promise<void> liberada;
    std::thread([fd, aviso, f = liberada.get_future()] {
        f.wait();
        app::vigiaSinais(fd, aviso);
    }).detach();
    if (qEnvironmentVariable(kVariavelArquivo) == QLatin1String("fechado")) {
        ::close(fd);
    } else {
        rlimit limite{};
        ::getrlimit(RLIMIT_NOFILE, &limite);
        limite.rlim_cur = 0;
        if (::setrlimit(RLIMIT_NOFILE, &limite) != 0) return 90;
    }
    liberada.set_value();
    diz(QStringLiteral("vigiando"));
    for (int i = 0; i < 200; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    diz(QStringLiteral("não terminou"));
    return 91;
}

// --- the parent --------------------------------------------------------------------------

class Programa {
public:
    explicit Programa(const char* entrada, const QString& saida = {}, const QString& arquivo = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variavelEntradaFilho()), entrada);
        env.insert(kVariavelSaida, saida);
        env.insert(kVariavelArquivo, arquivo);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QCoreApplication::applicationFilePath(), {});
    }
    ~Programa() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(30000);
        }
    }
    // Waits for a line the child says; false when it ends or the time runs out first.
    bool espera(const QString& linha, int ms) {
        QElapsedTimer t;
        t.start();
        while (!linhas().contains(linha)) {
            if (p_.state() == QProcess::NotRunning || t.hasExpired(ms)) return false;
            if (p_.waitForReadyRead(100)) saida_ += QString::fromUtf8(p_.readAll());
        }
        return true;
    }
    bool termina(int ms) {
        const bool ok = p_.waitForFinished(ms);
        saida_ += QString::fromUtf8(p_.readAll());
        return ok;
    }
    QStringList linhas() const {
        QStringList l;
        for (const QString& s : saida_.split(QLatin1Char('\n')))
            if (s.startsWith(kPrefixo)) l << s.mid(kPrefixo.size());
        return l;
    }
    qint64 pid() const { return p_.processId(); }
    QProcess::ExitStatus exitStatus() const { return p_.exitStatus(); }
    int exitCode() const { return p_.exitCode(); }
    // The signal that ended it; 0 when it ended by itself.
    int sinalDoFim() const { return p_.exitStatus() == QProcess::CrashExit ? p_.exitCode() : 0; }

private:
    QProcess p_;
    QString saida_;
};

// Every name in the folder, hidden ones too.
QStringList conteudoDaPasta(const QString& pasta) {
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A settings error ends the program after its message, with a status that says it failed.
TEST(Programa, SettingsErrorEndsWithAFailureStatus) {
    Programa p("FilhoAnoInvalido");
    ASSERT_TRUE(p.termina(300000)) << p.linhas().join("\n").toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1) << p.linhas().join("\n").toStdString();
    EXPECT_TRUE(p.linhas().contains("caixas 1")) << p.linhas().join("\n").toStdString();
    EXPECT_TRUE(p.linhas().join("\n").contains("não é válido: \"20222\"")) << p.linhas().join("\n").toStdString();
}

// SIGTERM during a run (a logout, a shutdown): the run is cancelled as "Sim" of the question on
// leaving does, the file it had put in place stays, nothing is asked, and the program ends, as
// the signal ends a program once all is closed: the parent sees the signal.
TEST(Programa, SigtermDuringARunCancelsItAndEnds) {
    QTemporaryDir saida;
    Programa p("FilhoSigterm", saida.path() + QLatin1Char('/'));
    ASSERT_TRUE(p.espera("em execução", 300000)) << p.linhas().join("\n").toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), SIGTERM), 0);
    ASSERT_TRUE(p.termina(60000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
    EXPECT_EQ(p.sinalDoFim(), SIGTERM);
    EXPECT_TRUE(p.linhas().contains("cancelada")) << p.linhas().join("\n").toStdString();
    EXPECT_TRUE(p.linhas().contains("caixas 0")) << p.linhas().join("\n").toStdString();
    QFile anterior(saida.path() + "/Anterior.xml");
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), QByteArray("<Anterior/>\n"));
}

// SIGTERM while a register window edits a row: the edit is dropped as closing the window drops
// it, nothing is asked and the program ends.
TEST(Programa, SigtermWhileARegisterWindowEditsDropsTheEditAndEnds) {
    Programa p("FilhoSigtermCadastroEmEdicao");
    ASSERT_TRUE(p.espera("em edição", 300000)) << p.linhas().join("\n").toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), SIGTERM), 0);
    ASSERT_TRUE(p.termina(30000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
    EXPECT_EQ(p.sinalDoFim(), SIGTERM);
    EXPECT_TRUE(p.linhas().contains("gravados 0")) << p.linhas().join("\n").toStdString();
    EXPECT_TRUE(p.linhas().contains("caixas 0")) << p.linhas().join("\n").toStdString();
}

// SIGTERM while the start-up waits on a server that never answers: the window's thread cannot
// take it, and the program ends by the signal within kPrazoSinalMs instead of waiting for the
// connection's time-out (minutes, past a logout).
TEST(Programa, SigtermWhileTheStartUpWaitsOnTheServerEndsTheProgram) {
    Programa p("FilhoServidorMudo");
    ASSERT_TRUE(p.espera("conectando", 300000)) << p.linhas().join("\n").toStdString();
    QTest::qWait(1500);
    ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), SIGTERM), 0);
    ASSERT_TRUE(p.termina(app::kPrazoSinalMs + 10000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
    EXPECT_EQ(p.sinalDoFim(), SIGTERM);
}

// SIGTERM or SIGINT while a box shown before a run starts is open (here: the settings file could
// not be written, and the run goes on once it is closed): the end closes the box, and no run
// starts after it; the program ends.
TEST(Programa, SignalWhileABoxBeforeARunIsOpenStartsNoRun) {
    for (const int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        QTemporaryDir saida;
        Programa p("FilhoSinalComCaixaAntesDaExecucao", saida.path() + QLatin1Char('/'));
        ASSERT_TRUE(p.espera("caixa aberta", 300000)) << p.linhas().join("\n").toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), sinal), 0);
        ASSERT_TRUE(p.termina(60000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
        EXPECT_EQ(p.sinalDoFim(), sinal);
        EXPECT_TRUE(p.linhas().contains("execuções 0")) << p.linhas().join("\n").toStdString();
        EXPECT_TRUE(p.linhas().contains("caixas 1")) << p.linhas().join("\n").toStdString();
        EXPECT_TRUE(p.linhas().join("\n").contains("caixa As escolhas desta geração não foram guardadas"))
            << p.linhas().join("\n").toStdString();
    }
}

// SIGHUP (the end of a session), alone or right after SIGTERM as a session's end sends them, ends
// a real run as SIGTERM does: the run is cancelled, the file it put in place stays, the earlier
// archive too, nothing else is left in the folder (no temporary, no hold), and the program ends by
// one of them (two pending at once are read in the system's order, not in the order sent).
TEST(Programa, SighupAloneOrAfterSigtermCancelsARunAndEnds) {
    const std::vector<std::vector<int>> casos = {{SIGHUP}, {SIGTERM, SIGHUP}};
    for (const std::vector<int>& sinais : casos) {
        SCOPED_TRACE(sinais.size());
        QTemporaryDir saida;
        const QString pasta = saida.path() + QLatin1Char('/');
        gravar(pasta + kZip, "anterior");
        Programa p("FilhoSinalDuranteExecucaoReal", pasta, QStringLiteral("lento"));
        ASSERT_TRUE(p.espera("em execução", 300000)) << p.linhas().join("\n").toStdString();
        for (const int sinal : sinais) ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), sinal), 0);
        ASSERT_TRUE(p.termina(60000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
        EXPECT_TRUE(std::find(sinais.begin(), sinais.end(), p.sinalDoFim()) != sinais.end()) << p.sinalDoFim();
        EXPECT_TRUE(p.linhas().contains("fim Geração cancelada")) << p.linhas().join("\n").toStdString();
        EXPECT_TRUE(p.linhas().contains("caixas 0")) << p.linhas().join("\n").toStdString();
        EXPECT_EQ(conteudoDaPasta(pasta).join(' ').toStdString(), kZip.toStdString() + " Rapido.xml");
        EXPECT_EQ(ler(pasta + kZip), "anterior");
    }
}

// SIGTERM while a run is held in a call that no cancel stops (a share that stalls): the program
// ends within kPrazoSinalMs all the same, as the signal would have ended it, leaving what a killed
// run leaves (its hold and temporaries, the earlier archive untouched); the next run in the
// folder takes the folder and cleans them.
TEST(Programa, SigtermWhileARunIsHeldInACallEndsTheProgramAndTheNextRunCleansUp) {
    QTemporaryDir saida;
    const QString pasta = saida.path() + QLatin1Char('/');
    gravar(pasta + kZip, "anterior");
    {
        Programa p("FilhoSinalDuranteExecucaoReal", pasta, QStringLiteral("parado"));
        ASSERT_TRUE(p.espera("em execução", 300000)) << p.linhas().join("\n").toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), SIGTERM), 0);
        ASSERT_TRUE(p.termina(app::kPrazoSinalMs + 10000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
        EXPECT_EQ(p.sinalDoFim(), SIGTERM);
    }
    const QStringList deixados = conteudoDaPasta(pasta);
    EXPECT_TRUE(deixados.contains(Funcoes::TravaPasta::nomeArquivo())) << deixados.join(' ').toStdString();
    EXPECT_FALSE(deixados.filter(QStringLiteral(".Parado.xml.orvik-temp.")).isEmpty()) << deixados.join(' ').toStdString();
    EXPECT_EQ(ler(pasta + kZip), "anterior");

    testdb::TempDatabase db(testdb::Kind::CompanyDemo);
    db::Connection c(db.params());
    c.connect();
    GeracaoDoTeste proxima(cidades::ContextoGeracao{&c, nullptr, nullptr, {}}, {&kRapido});
    ASSERT_TRUE(proxima.Gera_arquivos(QStringLiteral("MENSAIS"), QStringLiteral("2"), pasta, QStringLiteral("03 - MARÇO"), true));
    EXPECT_EQ(conteudoDaPasta(pasta).join(' ').toStdString(), kZip.toStdString() + " Rapido.xml");
    EXPECT_NE(ler(pasta + kZip), "anterior");
}

// The watch that can no longer wait on the signals' descriptor (closed under it, or poll refusing
// to wait) gives them back their default action: the program can still be ended by them.
TEST(Programa, AWatchThatCannotWaitLeavesTheSignalsEndingTheProgram) {
    const std::vector<std::pair<QString, int>> casos = {{QStringLiteral("fechado"), SIGINT},
                                                        {QStringLiteral("limite"), SIGTERM}};
    for (const auto& [caso, sinal] : casos) {
        SCOPED_TRACE(caso.toStdString());
        Programa p("FilhoVigiaSemEspera", {}, caso);
        ASSERT_TRUE(p.espera("vigiando", 60000)) << p.linhas().join("\n").toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), sinal), 0);
        ASSERT_TRUE(p.termina(30000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
        EXPECT_EQ(p.sinalDoFim(), sinal) << p.linhas().join("\n").toStdString();
    }
}
