#pragma once
// Codes read from the database compared as the engine compares text: blanks on the right do
// not count (a CHAR(3) column gives "04 " for the code "04", and "04 " = '04' holds in SQL),
// blanks on the left do. Conditions, tables and rules of the program's own code use these, so
// that a column declared wider than its codes gives the same answers as in the queries.
#include <QString>
#include <QStringList>
#include <QStringView>

#include "db/value.h"

namespace db {

// The text without the blanks (character 32) on its right.
QString textoCodigo(const QString& texto);
// The column's text ("" for NULL) without the blanks on its right.
QString textoCodigo(const Value& valor);

// Whether two codes are equal, blanks on the right of either not counting.
bool mesmoCodigo(QStringView a, QStringView b);
// Whether the code is one of the codes, blanks on the right not counting.
bool codigoEm(QStringView codigo, const QStringList& codigos);

}  // namespace db
