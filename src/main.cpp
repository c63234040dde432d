// ORVIK: TCE-ES CidadES export of the VORK accounting product.
#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

#include "app/inicio.h"
#include "data/appexception.h"

namespace {

// A memory fault cannot be turned into a message box safely; it is logged and the program ends.
extern "C" void falhaMemoria(int sinal) {
    static const char texto[] =
        "orvik: Erro de violação de compartilhamento de Memória. Erro interno da aplicação.\n";
    [[maybe_unused]] auto n = ::write(STDERR_FILENO, texto, sizeof texto - 1);
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGSEGV, falhaMemoria);
    std::signal(SIGBUS, falhaMemoria);
    // SIGTERM and SIGINT are blocked before any thread starts, so that none of the database
    // engine's threads is interrupted by them (an interrupted engine thread leaves the
    // engine spinning at detach); the event loop reads them and ends the program the
    // ordinary way.
    sigset_t termino;
    sigemptyset(&termino);
    sigaddset(&termino, SIGTERM);
    sigaddset(&termino, SIGINT);
    pthread_sigmask(SIG_BLOCK, &termino, nullptr);
    const int fdTermino = signalfd(-1, &termino, SFD_CLOEXEC | SFD_NONBLOCK);
    data::OrvikApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvik"));
    app::configuraLocalidade();
    app::registraJanelas();
    auto principal = app::criaPrincipal();
    QSocketNotifier avisoTermino(fdTermino, QSocketNotifier::Read);
    QObject::connect(&avisoTermino, &QSocketNotifier::activated, [fdTermino] {
        signalfd_siginfo info;
        while (::read(fdTermino, &info, sizeof info) == sizeof info) {
        }
        QCoreApplication::quit();
    });
    const int resultado = app::executa(aplicacao, *principal);
    ::close(fdTermino);
    return resultado;
}
