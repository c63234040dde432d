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
#include "components/encerramento.h"

namespace app {

namespace {

bool& pendente() {
    static bool p = false;
    return p;
}

// Reads the signals beside the event loop and tells it of the first one through `aviso`; from
// that one on, the program has kPrazoSinalMs to end, or it ends as the signal would have ended it.
void vigiaSinais(int fd, int pare, int aviso) {
    using Relogio = std::chrono::steady_clock;
    int sinal = 0;
    Relogio::time_point limite{};
    for (;;) {
        int esperaMs = -1;
        if (sinal) {
            const auto resta = std::chrono::ceil<std::chrono::milliseconds>(limite - Relogio::now()).count();
            if (resta <= 0) std::_Exit(128 + sinal);
            esperaMs = static_cast<int>(resta);
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {pare, POLLIN, 0}};
        if (::poll(p, 2, esperaMs) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        signalfd_siginfo info{};
        while (::read(fd, &info, sizeof info) == sizeof info) {
            if (sinal) continue;  // the end is under way
            sinal = static_cast<int>(info.ssi_signo);
            limite = Relogio::now() + std::chrono::milliseconds(kPrazoSinalMs);
            const std::uint64_t um = 1;
            (void)!::write(aviso, &um, sizeof um);
        }
    }
}

}  // namespace

int bloqueiaSinaisTermino() {
    sigset_t termino;
    sigemptyset(&termino);
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&termino, s);
    pthread_sigmask(SIG_BLOCK, &termino, nullptr);
    const int fd = signalfd(-1, &termino, SFD_CLOEXEC | SFD_NONBLOCK);
    // Blocked and never read, they would be lost: the program could not be ended by them at all.
    if (fd < 0) pthread_sigmask(SIG_UNBLOCK, &termino, nullptr);
    return fd;
}

AvisoTermino::AvisoTermino(int fd, QObject* parent) : QObject(parent), fd_(fd) {
    if (fd_ < 0) return;
    pare_ = eventfd(0, EFD_CLOEXEC);
    aviso_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Without the watch the event loop reads the signals itself, and nothing bounds the end.
    const bool comVigia = pare_ >= 0 && aviso_ >= 0;
    const int lido = comVigia ? aviso_ : fd_;
    notificador_ = new QSocketNotifier(lido, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [lido] {
        // Big enough for a signal's record and for the watch's count.
        signalfd_siginfo info;
        while (::read(lido, &info, sizeof info) > 0) {
        }
        // Whatever box was open, nothing starts any more: a run least of all.
        Funcoes::marcarProgramaEncerrando();
        if (frmPrincipalES) {
            frmPrincipalES->encerrarPorSinal();
            return;
        }
        // A box of the start-up is waiting for an answer nobody will give.
        pendente() = true;
        fechaCaixasAbertas();
    });
    if (comVigia) vigia_ = std::thread(vigiaSinais, fd_, pare_, aviso_);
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
    if (aviso_ >= 0) ::close(aviso_);
    if (fd_ >= 0) ::close(fd_);
}

bool sinalTerminoPendente() { return pendente(); }

}  // namespace app
