#include "app/termino.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "app/principal.h"

namespace app {

namespace {

bool& pendente() {
    static bool p = false;
    return p;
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
}

void fechaCaixasAbertas() {
    // As "Não" or the box's own escape: the question on leaving, a run's question, a notice.
    for (int i = 0; i < 20; ++i) {
        QWidget* caixa = QApplication::activeModalWidget();
        if (!caixa) return;
        if (auto* d = qobject_cast<QDialog*>(caixa))
            d->reject();
        else
            caixa->close();
        if (QApplication::activeModalWidget() == caixa) return;  // it would not close
    }
}

AvisoTermino::~AvisoTermino() {
    delete notificador_;
    if (fd_ >= 0) ::close(fd_);
}

bool sinalTerminoPendente() { return pendente(); }

}  // namespace app
