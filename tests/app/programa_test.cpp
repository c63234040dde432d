// The program as a process: the status it ends with, and the end the system asks for (SIGTERM)
// during a run. The test program runs itself again as the child entry of one case, which does
// what main does and ends with the status the program ends with.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../data/ambiente_dm.h"
#include "app/inicio.h"
#include "app/termino.h"
#include "components/messagebox.h"
#include "entradafilho.h"
#include "db/query.h"
#include "export/ui/ugeracidades.h"
#include "forms/cadastro.h"
#include "filho.h"
#include "geracaoteste.h"

namespace {

constexpr char kVariavelSaida[] = "ORVIK_APP_SAIDA";
const QString kPrefixo = QStringLiteral("orvik-filho: ");

// --- the child ---------------------------------------------------------------------------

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

// A run that goes on until it is cancelled, after putting one file in place; the parent sends
// SIGTERM once it runs. A question would be answered "Não", which lets the run go on.
ORVIK_ENTRADA_FILHO(FilhoSigterm) {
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
        principal->show();
        principal->btnGerarClick();
        const auto janelas = filho<QMdiArea>(*principal, "mdi")->subWindowList();
        auto* dlg = janelas.isEmpty() ? nullptr : qobject_cast<cidades::TFrmGeraCidades*>(janelas.first()->widget());
        if (!dlg) {
            diz(QStringLiteral("sem o diálogo de geração"));
            return 90;
        }
        dlg->setFabrica([&](const QString&, const cidades::ContextoGeracao&) {
            auto g = std::make_unique<GeracaoAteCancelar>(&iniciada, QStringLiteral("Anterior.xml"));
            gerador = g.get();
            return std::unique_ptr<cidades::IDmGeracao>(std::move(g));
        });
        dlg->ComboTipo->setCurrentIndex(1);
        dlg->ComboTipoChange();
        dlg->ComboMes->setCurrentIndex(2);
        dlg->comboEntidade->setCurrentIndex(0);
        dlg->EdCaminho->setText(qEnvironmentVariable(kVariavelSaida));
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

// A register window left editing a row, its new name typed and not saved; the parent sends
// SIGTERM once it edits. The window is modal: its own loop holds the main window's.
ORVIK_ENTRADA_FILHO(FilhoSigtermCadastroEmEdicao) {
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
ORVIK_ENTRADA_FILHO(FilhoServidorMudo) {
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

// --- the parent --------------------------------------------------------------------------

class Programa {
public:
    explicit Programa(const char* entrada, const QString& saida = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variavelEntradaFilho()), entrada);
        env.insert(kVariavelSaida, saida);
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

private:
    QProcess p_;
    QString saida_;
};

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
// leaving does, the file it had put in place stays, nothing is asked and the program ends.
TEST(Programa, SigtermDuringARunCancelsItAndEnds) {
    QTemporaryDir saida;
    Programa p("FilhoSigterm", saida.path() + QLatin1Char('/'));
    ASSERT_TRUE(p.espera("em execução", 300000)) << p.linhas().join("\n").toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), SIGTERM), 0);
    ASSERT_TRUE(p.termina(60000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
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
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.linhas().contains("gravados 0")) << p.linhas().join("\n").toStdString();
    EXPECT_TRUE(p.linhas().contains("caixas 0")) << p.linhas().join("\n").toStdString();
}

// SIGTERM while the start-up waits on a server that never answers: the window's thread cannot
// take it, and the program ends with the signal's status instead of waiting for the connection's
// time-out (minutes, past a logout).
TEST(Programa, SigtermWhileTheStartUpWaitsOnTheServerEndsTheProgram) {
    Programa p("FilhoServidorMudo");
    ASSERT_TRUE(p.espera("conectando", 300000)) << p.linhas().join("\n").toStdString();
    QTest::qWait(1500);
    ASSERT_EQ(::kill(static_cast<pid_t>(p.pid()), SIGTERM), 0);
    ASSERT_TRUE(p.termina(app::kPrazoSinalMs + 10000)) << "o programa não terminou: " << p.linhas().join("\n").toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 128 + SIGTERM);
}
