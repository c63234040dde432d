/*
 * Reads the text in one pass, sign then digits, and leaves every rejection to a single test after
 * the loop.
 */
#include "db/inteiro.h"

#include <limits>

#include "db/error.h"

namespace db {

int lerInteiro(const QString& texto, Brancos brancos) {
    qsizetype i = 0, fim = texto.size();
    if (brancos == Brancos::NasPontas) {
        while (i < fim && texto[i].isSpace()) ++i;
        while (fim > i && texto[fim - 1].isSpace()) --fim;
    } else {
        while (i < fim && texto[i] == u' ') ++i;
    }
    bool negativo = false;
    if (i < fim && (texto[i] == u'-' || texto[i] == u'+')) negativo = texto[i++] == u'-';
    const qsizetype inicio = i;
    long long v = 0;
    // The digits are gathered as a positive number, so a negative one may reach 2147483648, one
    // more than a positive.
    const long long limite = negativo ? -static_cast<long long>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
    // Stopping once v passes the limit keeps v below 22 billion, however many digits follow.
    for (; i < fim && v <= limite; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9') break;
        v = v * 10 + (c - u'0');
    }
    if (i == inicio || i != fim || v > limite)
        throw ConversionError("'" + texto.toStdString() + "' is not a valid integer value");
    return static_cast<int>(negativo ? -v : v);
}

}  // namespace db
