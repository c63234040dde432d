// ORVIK: TCE-ES CidadES export of the VORK accounting product.
#include <csignal>
#include <cstring>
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
    data::OrvikApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvik"));
    app::configuraLocalidade();
    auto principal = app::criaPrincipal();
    return app::executa(aplicacao, *principal);
}
