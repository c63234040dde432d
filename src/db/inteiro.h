#pragma once
// Reading an integer typed or stored as text: the value, or the conversion error the
// application handler shows ("'<text>' is not a valid integer value").
#include <QString>

namespace db {

enum class Brancos {
    NasPontas,   // white space at either end is ignored (columns of fixed width, typed numbers)
    SoAEsquerda  // only blanks before the number; anything after it is an error (court codes)
};

// An optional sign and decimal digits, within the range of int.
int lerInteiro(const QString& texto, Brancos brancos = Brancos::NasPontas);

}  // namespace db
