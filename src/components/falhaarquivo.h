#pragma once
// Why a file could not be written, said in Portuguese from what the file system shows (the
// toolkit's own texts are English, and some read only "Unknown error").
#include <QString>

class QSaveFile;

namespace Funcoes {

// The cause of a failed write of `caminho`: a folder in the way, a missing folder, no
// permission, a full disk... `detalhe` (the system's own text) follows in brackets when it
// says more than "Unknown error".
QString causaFalhaGravacao(const QString& caminho, const QString& detalhe = {});

// Completes a save file only when every byte reached the disk: its buffer is flushed and the
// data synced first (a failure there would otherwise be lost and a cut file committed). On
// failure the save is cancelled, the earlier file stays, and `causa` holds the system's text.
bool concluirGravacao(QSaveFile& arquivo, QString& causa);

}  // namespace Funcoes
