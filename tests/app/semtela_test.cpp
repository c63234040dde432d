// The program started where no window can be opened (a terminal without a graphical session, a
// session it may not use): a message in Portuguese on the standard error output and an ordinary
// failure status, never the toolkit's abort with its English lines and a core file; one that
// never answers does not keep it from ending at a signal. The program itself is run, as a user
// starts it.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/termino.h"

namespace {

struct Execucao {
    QProcess::ExitStatus estado;
    int status;
    QString erros;
    QStringList naPasta;  // what it left in the folder it ran in
};

// The program run in a folder of its own, with a core file allowed, under `ambiente` (the
// graphical session's variables taken out first).
Execucao executar(const QMap<QString, QString>& ambiente) {
    QTemporaryDir pasta;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
    for (auto i = ambiente.cbegin(); i != ambiente.cend(); ++i) env.insert(i.key(), i.value());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(pasta.path());
    p.setChildProcessModifier([] {
        const rlimit semLimite{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_CORE, &semLimite);
    });
    p.start(QStringLiteral(ORVIK_PROGRAMA), {});
    if (!p.waitForFinished(60000)) p.kill();
    p.waitForFinished(10000);
    return {p.exitStatus(), p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()),
            QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)};
}

}  // namespace

TEST(SemTela, SemSessaoGraficaDizOQueFaltaETerminaComFalha) {
    const Execucao e = executar({});
    EXPECT_EQ(e.estado, QProcess::NormalExit) << e.erros.toStdString();
    EXPECT_EQ(e.status, 1) << e.erros.toStdString();
    EXPECT_EQ(e.erros,
              "orvik: não há uma sessão gráfica para abrir a janela do programa (as variáveis de ambiente DISPLAY e "
              "WAYLAND_DISPLAY estão vazias).\nInicie o programa na área de trabalho de uma sessão gráfica.\n");
    EXPECT_TRUE(e.naPasta.isEmpty()) << e.naPasta.join(", ").toStdString();
}

// A screen named but not there: the toolkit's own lines come after the Portuguese, as the detail.
TEST(SemTela, TelaQueNaoAbreDizQualEOPorQue) {
    const Execucao e = executar({{"DISPLAY", ":97"}});
    EXPECT_EQ(e.estado, QProcess::NormalExit) << e.erros.toStdString();
    EXPECT_EQ(e.status, 1) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.startsWith("orvik: não foi possível abrir a janela do programa na tela \":97\".\n"
                                   "Verifique se a sessão gráfica está aberta e se este usuário pode usá-la, e inicie o "
                                   "programa novamente.\n\nDetalhe: "))
        << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains("xcb")) << e.erros.toStdString();
    EXPECT_TRUE(e.naPasta.isEmpty()) << e.naPasta.join(", ").toStdString();
}

// A display that takes the connection and never answers (a hung X server, a stalled forwarded
// session) holds the window system's start: a signal ends the program all the same, within the
// time given to an end, as that signal ends a program.
TEST(SemTela, SinalComTelaQueNuncaRespondeTerminaOPrograma) {
    for (const int sinal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sinal);
        // The X server's abstract socket at the first free display number: connections are taken
        // into its queue and never answered.
        const int servidor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(servidor, 0);
        int tela = 600;
        for (; tela < 700; ++tela) {
            sockaddr_un endereco{};
            endereco.sun_family = AF_UNIX;
            const int n = std::snprintf(endereco.sun_path + 1, sizeof endereco.sun_path - 1, "/tmp/.X11-unix/X%d", tela);
            const auto tamanho = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
            if (::bind(servidor, reinterpret_cast<sockaddr*>(&endereco), tamanho) == 0) break;
        }
        ASSERT_LT(tela, 700) << std::strerror(errno);
        ASSERT_EQ(::listen(servidor, 4), 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(tela));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QTemporaryDir pasta;
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(pasta.path());
        p.start(QStringLiteral(ORVIK_PROGRAMA), {});
        ASSERT_TRUE(p.waitForStarted(30000));
        // The program's connection, taken and left unanswered.
        pollfd chegada{servidor, POLLIN, 0};
        ASSERT_EQ(::poll(&chegada, 1, 60000), 1) << "o programa não se conectou à tela";
        const int conexao = ::accept4(servidor, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(conexao, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), sinal), 0);
        const bool terminou = p.waitForFinished(app::kPrazoSinalMs + 10000);
        if (!terminou) {
            p.kill();
            p.waitForFinished(10000);
        }
        ::close(conexao);
        ::close(servidor);
        ASSERT_TRUE(terminou) << "o programa não terminou: " << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(p.exitCode(), sinal);
    }
}
