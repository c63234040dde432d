#pragma once
// Memory faults (SIGSEGV, SIGBUS). The faulting process cannot safely draw a message box, so
// its handler logs to stderr and starts a fresh copy of the program that shows the message;
// the faulting process then ends by the same signal.

namespace app {

// Option that makes the program only show the memory-fault message for the signal after it.
inline constexpr char kOpcaoFalhaMemoria[] = "--falha-memoria";

// Installs the handlers; `programa` is started as `programa --falha-memoria <sinal>`.
// The text is copied: the caller's buffer need not outlive the call.
void instalaAvisoFalhaMemoria(const char* programa);

// The message of a memory fault by that signal, through the application's exception handler.
void avisaFalhaMemoria(int sinal);

// Whether the program was started only to show the memory-fault message.
bool pedeAvisoFalhaMemoria(int argc, char** argv);

// Shows (and logs) the memory-fault message named by argv; the program's whole run in that mode.
int mostraFalhaMemoria(int argc, char** argv);

}  // namespace app
