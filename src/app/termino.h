#pragma once
// The end the system asks for: SIGTERM (a logout, a shutdown), SIGHUP (the end of the session)
// and SIGINT, read by the event loop.
#include <QObject>
#include <thread>

class QSocketNotifier;

namespace app {

// Blocks SIGTERM, SIGHUP and SIGINT in this thread and in every thread started after it, so that
// none of the database engine's threads is interrupted by them (an interrupted engine thread
// leaves the engine spinning at detach), and returns the descriptor they are then read from (-1
// when it could not be made: they then keep their default, ending the program at once). Call
// before any thread starts.
int bloqueiaSinaisTermino();

// Reads that descriptor: the first signal, whichever, ends the program as the main window's
// encerrarPorSinal does, and the later ones change nothing; one that comes before the window
// exists (a box of the start-up is open) closes the open boxes and waits for the window (see
// sinalTerminoPendente). From the first signal on the program has kPrazoSinalMs to end: past
// that, whatever holds it (the window's thread held in a call, as by a server that accepts the
// start-up's connection and never answers; a run held in a call that a cancel cannot stop, as
// on a share that stalls), it ends at once with status 128 + the signal's number, as the signal
// itself would have, leaving what a killed run leaves, which the next run in the folder cleans.
inline constexpr int kPrazoSinalMs = 5000;
class AvisoTermino : public QObject {
public:
    explicit AvisoTermino(int fd, QObject* parent = nullptr);
    ~AvisoTermino() override;

private:
    int fd_;
    int pare_ = -1;   // tells the watch to stop
    int aviso_ = -1;  // the watch tells the event loop of the first signal
    QSocketNotifier* notificador_ = nullptr;
    std::thread vigia_;
};

// Closes the modal boxes and windows that are open, as their escape does (a question's "Não").
void fechaCaixasAbertas();

// A signal read before the main window existed, to be acted on once it does.
bool sinalTerminoPendente();

}  // namespace app
