/*
 * Validates CPF and CNPJ texts by stripping the mask, checking the length and comparing the last
 * two digits with weighted sums modulo 11. Text without digits passes, so a caller that requires a
 * number must test for that separately.
 */
#include "components/taxid.h"

namespace taxid {

namespace {
// False for a text with a character that is not allowed; otherwise its digits.
bool digitsOf(const QString& texto, QString& digits) {
    if (!caracteresPermitidos(texto))
        return false;
    digits.clear();
    for (QChar c : texto)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits += c;
    return true;
}

// Positions count from 1; callers check the length first.
int digit(const QString& d, int position) { return d.at(position - 1).unicode() - '0'; }

constexpr std::array<int, 12> MultDg1{6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 13> MultDg2{5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
}  // namespace

bool caracteresPermitidos(const QString& texto) {
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == ' ' || u == '-' || u == '.' || u == '/' || u == '_'))
            return false;
    }
    return true;
}

bool tudoIgual(const QString& digitos) {
    for (QChar c : digitos)
        if (c != digitos.front())
            return false;
    return true;
}

bool cpfValido(const QString& texto) {
    QString d;
    if (!digitsOf(texto, d))
        return false;
    if (d.isEmpty())
        return true;
    // Repeated digits need their own refusal because they satisfy the CPF sums: for eleven ones
    // both sums are 45, and 45 % 11 is 1.
    if (d.size() != 11 || tudoIgual(d))
        return false;
    int s1 = 0;
    for (int p = 1; p <= 9; ++p)
        s1 += digit(d, p) * p;
    // A remainder of 10 becomes 0. For 123456789 the first sum is 285, remainder 10, so the digit
    // is 0; the second is 240, remainder 9, giving 123.456.789-09.
    const int dv1 = s1 % 11 % 10;
    int s2 = dv1 * 9;
    for (int p = 2; p <= 9; ++p)
        s2 += digit(d, p) * (p - 1);
    const int dv2 = s2 % 11 % 10;
    return digit(d, 10) == dv1 && digit(d, 11) == dv2;
}

bool cnpjValido(const QString& texto) {
    QString d;
    if (!digitsOf(texto, d))
        return false;
    if (d.isEmpty())
        return true;
    if (d.size() != 14 || tudoIgual(d))
        return false;
    int s1 = 0;
    for (int p = 1; p <= 12; ++p)
        s1 += digit(d, p) * MultDg1[p - 1];
    int s2 = 0;
    // The second sum includes the first check digit as typed; the comparison below also requires
    // that digit to be right.
    for (int p = 1; p <= 13; ++p)
        s2 += digit(d, p) * MultDg2[p - 1];
    return digit(d, 13) == s1 % 11 % 10 && digit(d, 14) == s2 % 11 % 10;
}

}  // namespace taxid
