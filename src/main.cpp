// ORVIK: TCE-ES CidadES export of the VORK accounting product.
#include <unistd.h>

#include "app/falhamemoria.h"
#include "app/inicio.h"
#include "app/termino.h"
#include "components/ui/caixamensagem.h"

int main(int argc, char** argv) {
    if (app::pedeAvisoFalhaMemoria(argc, argv)) return app::mostraFalhaMemoria(argc, argv);
    // The notice of a memory fault is shown by a fresh copy of this executable.
    char programa[4096];
    const ssize_t n = ::readlink("/proc/self/exe", programa, sizeof programa - 1);
    programa[n > 0 ? n : 0] = '\0';
    app::instalaAvisoFalhaMemoria(programa);
    // Before any thread starts; the event loop reads them and ends the program the ordinary way.
    const int fdTermino = app::bloqueiaSinaisTermino();
    const auto aplicacao = app::criaAplicacao(argc, argv);
    if (!aplicacao) return data::kStatusEncerramentoPorErro;
    QApplication::setApplicationName(QStringLiteral("orvik"));
    app::configuraLocalidade();
    ui::instalaCaixaMensagem();
    app::registraJanelas();
    // Before the start-up: a box it shows is not left waiting for an answer at a shutdown.
    app::AvisoTermino avisoTermino(fdTermino);
    auto principal = app::criaPrincipal();
    return app::executa(*aplicacao, *principal);
}
