// ORVIK: TCE-ES CidadES export of the VORK accounting product.
#include <QTimer>
#include <csignal>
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

volatile std::sig_atomic_t terminoPedido = 0;

extern "C" void pedeTermino(int) { terminoPedido = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGSEGV, falhaMemoria);
    std::signal(SIGBUS, falhaMemoria);
    data::OrvikApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvik"));
    app::configuraLocalidade();
    app::registraJanelas();
    auto principal = app::criaPrincipal();
    // The database engine takes over SIGTERM and SIGINT when it starts and then keeps the
    // program alive; they end the program the ordinary way instead.
    std::signal(SIGTERM, pedeTermino);
    std::signal(SIGINT, pedeTermino);
    QTimer termino;
    QObject::connect(&termino, &QTimer::timeout, [] {
        if (terminoPedido) QCoreApplication::quit();
    });
    termino.start(250);
    return app::executa(aplicacao, *principal);
}
