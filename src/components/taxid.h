#pragma once
// Check digits of CPF and CNPJ numbers.
#include <QString>

namespace taxid {
// Digits, blank and the mask characters "-", ".", "/" and "_".
bool caracteresPermitidos(const QString& texto);
// True when every character equals the first (true for empty text).
bool tudoIgual(const QString& digitos);
// Check digits of a CPF / CNPJ text. A text without digits (empty, or mask
// punctuation only) passes; any other character than the allowed ones fails.
bool cpfValido(const QString& texto);
bool cnpjValido(const QString& texto);
}  // namespace taxid
