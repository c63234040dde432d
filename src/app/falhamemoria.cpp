/*
 * Carries a memory fault from the process that had it to a new one that can show it. The path of
 * the program is stored beforehand, and the signal number travels as a command-line argument. In
 * the new process pedeAvisoFalhaMemoria recognises the option and mostraFalhaMemoria does the
 * rest.
 */
#include "app/falhamemoria.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <QString>

#include "app/inicio.h"
#include "components/ui/caixamensagem.h"
#include "data/appexception.h"
#include "data/ui/aplicacao.h"

extern char** environ;

namespace app {

namespace {

// Static, so that the handler allocates nothing; an empty string means there is no program to
// start.
char programaAviso[4096];

// Only async-signal-safe calls from here on: write, vfork, execve, _exit, signal, raise.
extern "C" void falhaMemoria(int sinal) {
    static const char texto[] =
        "orvik: Erro de violação de compartilhamento de Memória. Erro interno da aplicação.\n";
    [[maybe_unused]] auto n = ::write(STDERR_FILENO, texto, sizeof texto - 1);
    if (programaAviso[0] != '\0') {
        // Two digits without printf: signal 11 gives "11" and 7 gives "07", which atoi reads back
        // as 7.
        char numero[4] = {static_cast<char>('0' + sinal / 10 % 10), static_cast<char>('0' + sinal % 10), '\0', '\0'};
        char opcao[sizeof kOpcaoFalhaMemoria];
        std::memcpy(opcao, kOpcaoFalhaMemoria, sizeof opcao);
        char* args[] = {programaAviso, opcao, numero, nullptr};
        // The parent waits until the child has called execve or _exit. The child borrows the
        // parent's memory meanwhile, so it does nothing else.
        const pid_t filho = ::vfork();
        if (filho == 0) {
            ::execve(programaAviso, args, environ);
            ::_exit(127);
        }
    }
    // With the default action back, the raised signal ends the process instead of entering this
    // handler again.
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

const char* nomeSinal(int sinal) {
    switch (sinal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    default: return "?";
    }
}

}  // namespace

void instalaAvisoFalhaMemoria(const char* programa) {
    const std::size_t n = programa ? std::strlen(programa) : 0;
    // Up to 4095 characters fit with the terminator. With a null or longer path the handler still
    // logs and raises, but starts nothing.
    if (n < sizeof programaAviso) {
        std::memcpy(programaAviso, programa ? programa : "", n);
        programaAviso[n] = '\0';
    } else {
        programaAviso[0] = '\0';
    }
    std::signal(SIGSEGV, falhaMemoria);
    std::signal(SIGBUS, falhaMemoria);
}

void avisaFalhaMemoria(int sinal) {
    data::AppException(data::AccessViolation(
        QStringLiteral("Sinal %1 (%2)").arg(sinal).arg(QLatin1String(nomeSinal(sinal))).toStdString()));
}

bool pedeAvisoFalhaMemoria(int argc, char** argv) {
    return argc >= 3 && std::strcmp(argv[1], kOpcaoFalhaMemoria) == 0;
}

// Call only after pedeAvisoFalhaMemoria returned true, as argv[2] is read unchecked.
int mostraFalhaMemoria(int argc, char** argv) {
    // The faulting handler's signal mask came along through exec.
    sigset_t nenhum;
    sigemptyset(&nenhum);
    pthread_sigmask(SIG_SETMASK, &nenhum, nullptr);
    data::OrvikApplication aplicacao(argc, argv);
    configuraLocalidade();
    ui::instalaCaixaMensagem();
    avisaFalhaMemoria(std::atoi(argv[2]));
    return 1;
}

}  // namespace app
