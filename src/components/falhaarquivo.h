#pragma once
// Why a file could not be written or read, said in Portuguese from what the file system shows
// (the toolkit's and the system's own texts are English, and some read only "Unknown error").
#include <QString>
#include <sys/types.h>

namespace Funcoes {

// The name of the account `uid` on this machine; empty when no account bears it.
QString nomeDaConta(uid_t uid);

// The cause of a failed write of `caminho`, in Portuguese only: a folder in the way, a missing
// folder, no permission (another user's file), a read-only disk, a full disk... `codigo`, the
// system's code of the failure when known, is the cause the system gave: a full disk for its own
// code only, even when a few bytes are still free, never for another error on a full disk.
// `nomearPasta` false where the message names the file's folder already: the cause then does
// not name it again.
QString causaFalhaGravacao(const QString& caminho, int codigo = 0, bool nomearPasta = true);

// A folder where the program cannot make its files (`codigo`, the system's code of the
// failure to make `arquivo` there, or any file there when empty): the cause from the same
// words as causaFalhaGravacao, the remedy of choosing another folder once, and the system's
// own text under "Detalhe".
QString pastaSemGravacao(const QString& pasta, int codigo, const QString& arquivo = {});

// The cause of a failed read of the existing file `caminho`, in Portuguese only, from the
// system's code of the failure: no permission (another user's file), a disk error...
QString causaFalhaLeitura(const QString& caminho, int codigo);

// The message with the system's own text under "Detalhe", on a paragraph of its own, when that
// text says something ("Unknown error" says nothing): the user reads the cause in Portuguese,
// support reads the detail.
QString comDetalhe(const QString& mensagem, const QString& detalhe);

}  // namespace Funcoes
