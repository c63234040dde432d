#pragma once
// The end the system asks for: SIGTERM (a logout, a shutdown), SIGHUP (the end of the session)
// and SIGINT, read by a watch of their own from the program's first instant and told to the
// event loop once it runs.
#include <QObject>

class QSocketNotifier;

namespace app {

// Blocks SIGTERM, SIGHUP and SIGINT in this thread and in every thread started after it, so that
// none of the database engine's threads is interrupted by them (an interrupted engine thread
// leaves the engine spinning at detach), and starts the watch that reads them from then on (see
// vigiaSinais): before the window system has answered, the program can be ended by them. Returns
// the descriptor the event loop is told of the first signal through (see AvisoTermino); -1 when
// the signals could not be taken: they then keep their default action, ending the program at
// once. Call before any thread starts.
int bloqueiaSinaisTermino();

// The watch, on a thread of its own for the program's whole life: reads the signals from `fd`
// (a signalfd) and tells `aviso` (an eventfd) of the first one, whichever; the later ones change
// nothing. From the first signal on the program has kPrazoSinalMs to end: past that, whatever
// holds it (a window system that never answers the start-up, the window's thread held in a call,
// as by a server that accepts the start-up's connection and never answers, a run held in a call
// that a cancel cannot stop, as on a share that stalls), it ends at once as that signal ends a
// program (encerraComoSinal), leaving what a killed run leaves, which the next run in the folder
// cleans. When the descriptor can no longer be waited on, the signals get their default action
// back on this thread, which stays: they still end the program, at once.
inline constexpr int kPrazoSinalMs = 5000;
[[noreturn]] void vigiaSinais(int fd, int aviso);

// The first signal the watch read; 0 before any.
int sinalTerminoRecebido();

// Ends the program as `sinal` ends a program that does not catch it: its default action back,
// raised; the parent sees the program ended by that signal (a shell shows 128 + its number).
[[noreturn]] void encerraComoSinal(int sinal);

// After the program's clean end (files in place, windows closed): when a signal asked for it,
// ends as that signal would (encerraComoSinal); returns otherwise.
void encerraPeloSinalRecebido();

// Tells the event loop of the first signal, read from bloqueiaSinaisTermino's descriptor: the
// program ends as the main window's encerrarPorSinal does; one that comes before the window
// exists (a box of the start-up is open) closes the open boxes and waits for the window (see
// sinalTerminoPendente). A signal that came before the event loop existed is told as soon as it
// runs.
class AvisoTermino : public QObject {
public:
    explicit AvisoTermino(int fd, QObject* parent = nullptr);
    ~AvisoTermino() override;

private:
    QSocketNotifier* notificador_ = nullptr;
};

// Closes the modal boxes and windows that are open, as their escape does (a question's "Não").
void fechaCaixasAbertas();

// A signal read before the main window existed, to be acted on once it does.
bool sinalTerminoPendente();

}  // namespace app
