// ORVIK: TCE-ES CidadES export of the VORK accounting product.
#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

#include "app/falhamemoria.h"
#include "app/inicio.h"
#include "components/ui/caixamensagem.h"
#include "data/ui/aplicacao.h"

int main(int argc, char** argv) {
    if (app::pedeAvisoFalhaMemoria(argc, argv)) return app::mostraFalhaMemoria(argc, argv);
    // The notice of a memory fault is shown by a fresh copy of this executable.
    char programa[4096];
    const ssize_t n = ::readlink("/proc/self/exe", programa, sizeof programa - 1);
    programa[n > 0 ? n : 0] = '\0';
    app::instalaAvisoFalhaMemoria(programa);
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
    ui::instalaCaixaMensagem();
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
