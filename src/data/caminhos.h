#pragma once
// Path resolution: the databases and working folders of the installation by location code.
#include <QString>

namespace data {

// Database path ("host:path" on a server) or folder for a location code; some codes create
// the folder. Throws std::runtime_error "Não é possível criar o diretório: ..." when that fails,
// db::ConversionError when a year or a code's number is not an integer (for the year, naming
// the file, the key and the value).
QString CaminhoDB(const QString& codigo);

}  // namespace data
