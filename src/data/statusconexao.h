#pragma once
// The database probe: whether a database of the installation can be opened, and why not.
#include <QString>
#include <optional>

#include "db/error.h"

namespace data {

// The engine's refusal of a connection to `fileName` in the folder of the code (its first "D"
// read as "B"); nullopt when it opens.
std::optional<db::DbError> falhaConexao(const QString& fileName, const QString& codigo);

}  // namespace data
