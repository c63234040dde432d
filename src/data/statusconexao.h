#pragma once
// The database probe: whether a database of the installation can be opened.
#include <QString>

namespace data {

// True when a connection to `fileName` in the folder of the code (its first "D" read as "B") opens.
bool StatusConexao(const QString& fileName, const QString& codigo);

}  // namespace data
