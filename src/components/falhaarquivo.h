#pragma once
// Why a file could not be written, said in Portuguese from what the file system shows (the
// toolkit's own texts are English, and some read only "Unknown error").
#include <QString>

namespace Funcoes {

// The cause of a failed write of `caminho`: a folder in the way, a missing folder, no
// permission, a full disk... `detalhe` (the system's own text) follows in brackets when it
// says more than "Unknown error". `codigo`, the system's code of the failure when known,
// tells a full disk even when a few bytes are still free.
QString causaFalhaGravacao(const QString& caminho, const QString& detalhe = {}, int codigo = 0);

}  // namespace Funcoes
