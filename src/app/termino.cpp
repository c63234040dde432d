#include "app/termino.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <thread>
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

std::atomic<int> sinalLido{0};

sigset_t sinaisTermino() {
    sigset_t termino;
    sigemptyset(&termino);
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&termino, s);
    return termino;
}

// A handler that a library put there would not end the program.
void acaoPadrao(int sinal) {
    struct sigaction padrao {};
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    ::sigaction(sinal, &padrao, nullptr);
}

// The signals no longer read: their default action, on this thread, where they end the program
// as soon as they come.
void devolveSinais() {
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) acaoPadrao(s);
    const sigset_t termino = sinaisTermino();
    ::pthread_sigmask(SIG_UNBLOCK, &termino, nullptr);
}

}  // namespace

void vigiaSinais(int fd, int aviso) {
    using Relogio = std::chrono::steady_clock;
    int sinal = 0;
    Relogio::time_point limite{};
    bool lendo = true;
    for (;;) {
        int esperaMs = -1;
        if (sinal) {
            const auto resta = std::chrono::ceil<std::chrono::milliseconds>(limite - Relogio::now()).count();
            if (resta <= 0) encerraComoSinal(sinal);
            esperaMs = static_cast<int>(resta);
        }
        if (!lendo) {
            // Nothing to read: only the time given to the end is left to keep.
            if (sinal)
                std::this_thread::sleep_for(std::chrono::milliseconds(esperaMs));
            else
                ::pause();
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, esperaMs);
        if (r < 0 && errno == EINTR) continue;
        // Blocked and no longer read, the signals would be lost for good: the program could not
        // be ended by them any more.
        if (r < 0 || (p.revents & (POLLERR | POLLNVAL))) {
            lendo = false;
            devolveSinais();
            continue;
        }
        signalfd_siginfo info{};
        ssize_t n;
        while ((n = ::read(fd, &info, sizeof info)) == sizeof info) {
            if (sinal) continue;  // the end is under way
            sinal = static_cast<int>(info.ssi_signo);
            limite = Relogio::now() + std::chrono::milliseconds(kPrazoSinalMs);
            sinalLido = sinal;
            // Nothing starts from now on, whatever the event loop is held by.
            Funcoes::marcarProgramaEncerrando();
            const std::uint64_t um = 1;
            (void)!::write(aviso, &um, sizeof um);
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            lendo = false;
            devolveSinais();
        }
    }
}

int bloqueiaSinaisTermino() {
    const sigset_t termino = sinaisTermino();
    ::pthread_sigmask(SIG_BLOCK, &termino, nullptr);
    const int fd = signalfd(-1, &termino, SFD_CLOEXEC | SFD_NONBLOCK);
    const int aviso = fd < 0 ? -1 : eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (aviso >= 0) {
        try {
            // Both descriptors stay open while the program runs: the watch may write at its very end.
            std::thread(vigiaSinais, fd, aviso).detach();
            return aviso;
        } catch (const std::system_error&) {
        }
    }
    // Blocked and never read, they would be lost: the program could not be ended by them at all.
    if (aviso >= 0) ::close(aviso);
    if (fd >= 0) ::close(fd);
    ::pthread_sigmask(SIG_UNBLOCK, &termino, nullptr);
    return -1;
}

int sinalTerminoRecebido() { return sinalLido; }

void encerraComoSinal(int sinal) {
    acaoPadrao(sinal);
    sigset_t so;
    sigemptyset(&so);
    sigaddset(&so, sinal);
    ::pthread_sigmask(SIG_UNBLOCK, &so, nullptr);
    ::raise(sinal);
    ::_exit(128 + sinal);
}

void encerraPeloSinalRecebido() {
    const int sinal = sinalTerminoRecebido();
    if (!sinal) return;
    // What the program wrote to a pipe or a file is not lost with it.
    std::fflush(nullptr);
    encerraComoSinal(sinal);
}

AvisoTermino::AvisoTermino(int fd, QObject* parent) : QObject(parent) {
    if (fd < 0) return;
    notificador_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, [fd] {
        std::uint64_t contagem = 0;
        while (::read(fd, &contagem, sizeof contagem) > 0) {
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
}

AvisoTermino::~AvisoTermino() { delete notificador_; }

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

bool sinalTerminoPendente() { return pendente(); }

}  // namespace app
