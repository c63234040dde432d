#pragma once
// The database error texts of the changes the database refused while applying.
#include <QString>

#include "db/dataset.h"

namespace data {

// Shows the messages for the text of a database error met while applying changes.
// True when a message was shown.
bool Tratar_Erro(const QString& texto);

// Shows the message for a change the database refused while applying: a row changed or
// deleted by another user, a row another user still holds (the wait gave up), or else the
// texts of Tratar_Erro. True when a message was shown.
bool trataFalhaGravacao(const db::ApplyError& falha);

}  // namespace data
