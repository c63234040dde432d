// The program started where no window can be opened (a terminal without a graphical session, a
// session it may not use): a message in Portuguese on the standard error output and an ordinary
// failure status, never the toolkit's abort with its English lines and a core file. The program
// itself is run, as a user starts it.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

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
