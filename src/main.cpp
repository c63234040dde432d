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
    // Before any thread starts, and before the window system is asked for anything: a signal ends
    // the program from here on, however long the window system takes to answer.
    const int avisoTermino = app::bloqueiaSinaisTermino();
    int status = 0;
    {
        const auto aplicacao = app::criaAplicacao(argc, argv);
        if (!aplicacao) return data::kStatusEncerramentoPorErro;
        QApplication::setApplicationName(QStringLiteral("orvik"));
        app::configuraLocalidade();
        ui::instalaCaixaMensagem();
        app::registraJanelas();
        // Before the start-up: a box it shows is not left waiting for an answer at a shutdown.
        app::AvisoTermino aviso(avisoTermino);
        auto principal = app::criaPrincipal();
        status = app::executa(*aplicacao, *principal);
    }
    // Everything saved and closed: a signal's end is told to the parent as that signal's.
    app::encerraPeloSinalRecebido();
    return status;
}
