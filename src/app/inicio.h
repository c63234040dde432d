#pragma once
// Start-up of the program, for the installation in place (data::instalacao(): the folder of
// the executable, or one that a test sets up).
#include <QApplication>
#include <QLocale>
#include <QString>
#include <memory>

#include "app/principal.h"
#include "data/ui/aplicacao.h"

namespace app {

// The application object; null, after a message in Portuguese on the standard error output,
// when no screen can be opened: no graphical session, or one the toolkit cannot use (which it
// would answer by aborting the program, with its own English lines and a core file). The
// program then ends with data::kStatusEncerramentoPorErro.
std::unique_ptr<data::OrvikApplication> criaAplicacao(int& argc, char** argv);

// Formats of the program: Brazilian Portuguese whatever the machine's locale; with the
// toolkit's Portuguese texts when they are installed.
void configuraLocalidade();
// Installs the toolkit's translation for a locale from a folder (empty = the toolkit's own);
// false when there is none there.
bool carregaTraducoes(const QLocale& localidade, const QString& pasta = {});

// Puts the generation dialog and the registration windows behind the main window's commands.
void registraJanelas();

// Builds the main window and with it the main data module; errors on the way have already
// been shown. The window is not shown yet.
std::unique_ptr<TfrmPrincipalES> criaPrincipal();

// Shows the window maximised and runs the event loop until the program ends; returns the
// program's exit status: 0, or kStatusEncerramentoPorErro when it ends on an error it has shown.
// An end asked for before the loop runs (a missing PCASP database, a signal read while a box of
// the start-up was open) takes effect as soon as it starts.
int executa(QApplication& aplicacao, TfrmPrincipalES& principal);

}  // namespace app
