#pragma once
// Field formatter of the CidadES files: turns a column value into the text of an element.
#include <QString>

#include "db/value.h"

namespace cidades {

// Formats Valor by the type code: "T" text cut and trimmed, "N" digits filled with zeros,
// "V" amount "1234.50", "D" date "YYYY-MM-DD", "DSBARRA" "DDMMYYYY", "S" fixed-width text,
// "ND" digits filled on the right, "CPFSemPontos" document number without punctuation.
// Text values are read as the dataset shows them (pt_BR: "1234,56", "31/01/2022").
// A number or date that cannot be read throws db::ConversionError.
QString Ret(const QString& Tipo, const QString& Valor, int Tamanho);

// The same for a typed column: amounts are taken as exact decimals, dates as dates,
// NULL as the empty text; other values by the text the dataset shows for them.
QString Ret(const QString& Tipo, const db::Value& Valor, int Tamanho);

// Amount with two decimals and a point: rounded first to four decimals (halves to even),
// then to two (halves away from zero). "-1234.50", "0.00".
QString formatarValor(const db::Decimal& valor);

// Only the characters "0" to "9" of the text.
QString somenteDigitos(const QString& texto);

}  // namespace cidades
