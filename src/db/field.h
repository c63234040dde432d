#pragma once
// Description of a result column.
#include <string>

namespace db {

enum class FieldType { Text, FixedText, SmallInt, Integer, BigInt, Numeric, Float, Double,
                       Date, Time, Timestamp, TextBlob, Blob, Boolean };

struct FieldDef {
    std::string name;        // alias as the statement names it
    std::string relation;    // table it comes from, when known
    std::string origin;      // column of that table, when known
    FieldType type = FieldType::Text;
    int size = 0;            // characters for text, bytes otherwise
    int scale = 0;           // decimal places of NUMERIC/DECIMAL
    bool required = false;   // NOT NULL
    bool inKey = false;      // used to find the row when changes are applied
    bool readOnly = false;   // computed or not from the update table
};

}  // namespace db
