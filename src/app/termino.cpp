#include "app/termino.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "app/principal.h"

namespace app {

namespace {

bool& pendente() {
    static bool p = false;
    return p;
}

// Watches the descriptor beside the event loop: a signal still unread once the time is up was not
// taken because the window's thread is held, and nothing but the signal's own end is left.
void vigiaSinais(int fd, int pare) {
    using Relogio = std::chrono::steady_clock;
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {pare, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        const auto limite = Relogio::now() + std::chrono::milliseconds(kPrazoSinalMs);
        bool tomado = false;
        while (!tomado && Relogio::now() < limite) {
            pollfd q[2] = {{fd, POLLIN, 0}, {pare, POLLIN, 0}};
            const int r = ::poll(q, 2, 100);
            if (q[1].revents) return;
            tomado = r >= 0 && !(q[0].revents & POLLIN);
        }
        if (tomado) continue;
        signalfd_siginfo info{};
        const int sinal = ::read(fd, &info, sizeof info) == sizeof info ? static_cast<int>(info.ssi_signo) : SIGTERM;
        std::_Exit(128 + sinal);
    }
}

}  // namespace

int bloqueiaSinaisTermino() {
    sigset_t termino;
    sigemptyset(&termino);
    sigaddset(&termino, SIGTERM);
    sigaddset(&termino, SIGINT);
    pthread_sigmask(SIG_BLOCK, &termino, nullptr);
    const int fd = signalfd(-1, &termino, SFD_CLOEXEC | SFD_NONBLOCK);
    // Blocked and never read, they would be lost: the program could not be ended by them at all.
    if (fd < 0) pthread_sigmask(SIG_UNBLOCK, &termino, nullptr);
    return fd;
}

AvisoTermino::AvisoTermino(int fd, QObject* parent) : QObject(parent), fd_(fd) {
    if (fd_ < 0) return;
    notificador_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info;
        while (::read(fd_, &info, sizeof info) == sizeof info) {
        }
        if (frmPrincipalES) {
            frmPrincipalES->encerrarPorSinal();
            return;
        }
        // A box of the start-up is waiting for an answer nobody will give.
        pendente() = true;
        fechaCaixasAbertas();
    });
    pare_ = eventfd(0, EFD_CLOEXEC);
    if (pare_ >= 0) vigia_ = std::thread(vigiaSinais, fd_, pare_);
}

void fechaCaixasAbertas() {
    // As "Não" or the box's own escape: the question on leaving, a run's question, a notice.
    for (int i = 0; i < 20; ++i) {
        QPointer<QWidget> caixa = QApplication::activeModalWidget();
        if (!caixa) return;
        if (auto* d = qobject_cast<QDialog*>(caixa.data())) {
            d->reject();
            // A register window editing ignores its escape; closed as its title bar closes it,
            // it drops what was not saved.
            if (caixa && QApplication::activeModalWidget() == caixa) caixa->close();
        } else {
            caixa->close();
        }
        if (caixa && QApplication::activeModalWidget() == caixa) return;  // it would not close
    }
}

AvisoTermino::~AvisoTermino() {
    if (vigia_.joinable()) {
        const std::uint64_t um = 1;
        (void)!::write(pare_, &um, sizeof um);
        vigia_.join();
    }
    if (pare_ >= 0) ::close(pare_);
    delete notificador_;
    if (fd_ >= 0) ::close(fd_);
}

bool sinalTerminoPendente() { return pendente(); }

}  // namespace app
