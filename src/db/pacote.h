#pragma once
// Data packet of an in-memory dataset: its fields and rows as bytes, to keep a dataset in a
// file or a BLOB and load it back. Only this program writes and reads it: a first line
// "ORVIK-PACOTE 1" and a JSON body with every value typed, so a load gives back exactly what
// was saved (NULL apart from empty text, decimals and binary data unchanged).
#include <string>
#include <string_view>

#include "db/dataset.h"
#include "db/error.h"

namespace db {

// Bytes that are not a packet of this program (or of a later version of it).
class PacoteInvalido : public DataSetError {
public:
    using DataSetError::DataSetError;
};

// The open dataset's fields and visible rows, posting a pending edit first.
std::string gravaPacote(DataSet& dataSet);
// Replaces the dataset's fields and rows by the packet's; the rows load clean (no change
// log) and the dataset is left open on its first row, without statement or update table.
// Throws PacoteInvalido when the bytes are not a packet.
void carregaPacote(DataSet& dataSet, std::string_view bytes);

}  // namespace db
