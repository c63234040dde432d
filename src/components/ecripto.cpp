/*
 * Turns text into a scrambled character form and back, with a hexadecimal form laid over it at two
 * digits a character. Each view setter works out the other two views into locals before it assigns
 * any field, so an exception leaves the object as it was. The 128 pair is a separate chained
 * scheme that uses the key but not the stored views.
 */
#include "components/ecripto.h"

#include "db/error.h"

#include <QRandomGenerator>
#include <stdexcept>

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Value of the two hexadecimal digits at index i; a missing or foreign digit is a conversion error.
int strictPair(const QString& s, qsizetype i) {
    const QString pair = s.mid(i, 2);
    // Past the end of the text mid() gives a shorter or empty pair, so the size is checked before
    // at() and a missing digit becomes -1, like a foreign one.
    const int hi = pair.size() == 2 ? hexDigit(pair.at(0)) : -1;
    const int lo = pair.size() == 2 ? hexDigit(pair.at(1)) : -1;
    if (hi < 0 || lo < 0)
        throw db::ConversionError("'$" + pair.toStdString() + "' is not a valid integer value");
    return hi * 16 + lo;
}

QString upperHex(int value, int minDigits) {
    return QString::number(value, 16).toUpper().rightJustified(minDigits, QLatin1Char('0'));
}

}  // namespace

TEvCriptografa::TEvCriptografa(QObject* parent) : QObject(parent), FKey(QStringLiteral(ORVIK_CRIPTO_DEFAULT_KEY)) {}

void TEvCriptografa::setKey(const QString& value) {
    // Setting the same key again keeps the views; only a different one clears them, since they
    // were made with the old key.
    if (value == FKey)
        return;
    FKey = value;
    FText.clear();
    FCriptoBin.clear();
    FCriptoHex.clear();
}

void TEvCriptografa::setText(const QString& value) {
    if (value == FText)
        return;
    const QString bin = TextToCriptoBin(value);
    const QString hex = TextToCriptoHex(value);
    FText = value;
    FCriptoBin = bin;
    FCriptoHex = hex;
}

void TEvCriptografa::setCriptoBin(const QString& value) {
    if (value == FCriptoBin)
        return;
    const QString text = CriptoBinToText(value);
    const QString hex = TextToCriptoHex(text);
    FCriptoBin = value;
    FText = text;
    FCriptoHex = hex;
}

void TEvCriptografa::setCriptoHex(const QString& value) {
    if (value == FCriptoHex)
        return;
    const QString text = CriptoHexToText(value);
    const QString bin = TextToCriptoBin(text);
    // The digits are kept as given, so lower-case input stays lower-case here although
    // TextToCriptoHex writes capitals.
    FCriptoHex = value;
    FText = text;
    FCriptoBin = bin;
}

QString TEvCriptografa::Invert(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        out += s.at(i);
    return out;
}

QString TEvCriptografa::DecToHex(quint8 value) { return upperHex(value, 2); }

quint8 TEvCriptografa::HexToDec(const QString& pair) { return quint8(strictPair(pair, 0)); }

// Each character is combined with the key character after it (cyclically),
// shifted by its position; applying it twice gives the text back.
QString TEvCriptografa::scramble(const QString& s) const {
    if (s.isEmpty())
        return QString();
    if (FKey.isEmpty())
        throw std::invalid_argument("A chave de criptografia não pode ser vazia.");
    const qsizetype L = FKey.size();
    QString out;
    out.reserve(s.size());
    for (qsizetype p = 1; p <= s.size(); ++p) {
        // The position counts from 1, so the first character takes the second key character (the
        // first, if the key has only one). With key "#$%&", 'A' (65) gets 36 + 1 = 37 and becomes
        // 100; 100 ^ 37 is 65 again. The mask stays below 256, so only the low byte of a character
        // changes.
        const int m = (FKey.at(p % L).unicode() + int(p)) % 256;
        out += QChar(char16_t(s.at(p - 1).unicode() ^ m));
    }
    return out;
}

QString TEvCriptografa::TextToCriptoBin(const QString& s) const { return scramble(Invert(s)); }

// Undoes the two steps in the opposite order: the mask depends on the position in the reversed
// text, so unscrambling must come before turning it round.
QString TEvCriptografa::CriptoBinToText(const QString& s) const { return Invert(scramble(s)); }

QString TEvCriptografa::TextToCriptoHex(const QString& s) const {
    const QString bin = TextToCriptoBin(s);
    QString out;
    out.reserve(bin.size() * 2);
    // Only the low byte is written, so a character above 255 does not come back from this form.
    for (QChar c : bin)
        out += DecToHex(quint8(c.unicode() & 0xFF));
    return out;
}

QString TEvCriptografa::CriptoHexToText(const QString& s) const {
    QString bin;
    // A lone digit at the end is ignored.
    for (qsizetype i = 0; i + 1 < s.size(); i += 2) {
        const int value = 16 * hexDigit(s.at(i)) + hexDigit(s.at(i + 1));
        bin += QChar(char16_t(value & 0xFF));
    }
    return CriptoBinToText(bin);
}

QString TEvCriptografa::TextToCripto128(const QString& s) const {
    if (s.trimmed().isEmpty() || FKey.trimmed().isEmpty())
        return QString();
    const qsizetype L = FKey.size();
    int r = int(QRandomGenerator::global()->bounded(256));
    QString out = upperHex(r, 2);
    qsizetype i = 0;
    for (QChar c : s) {
        i = i < L ? i + 1 : 1;
        // Each output byte feeds the next one. With salt 10 and key character '#' (35), 'A' gives
        // (10 + 65) % 255 = 75, then 75 ^ 35 = 104, written "68".
        r = ((r + c.unicode()) % 255) ^ FKey.at(i - 1).unicode();
        out += upperHex(r, 2);
    }
    return out;
}

QString TEvCriptografa::Cripto128ToText(const QString& s) const {
    if (s.trimmed().isEmpty() || FKey.trimmed().isEmpty())
        return QString();
    const qsizetype L = FKey.size();
    int a = strictPair(s, 0);
    qsizetype position = 3;  // 1-based, as the digits are counted
    qsizetype i = 0;
    QString out;
    // The body runs at least once, so a text holding only the salt reaches strictPair with no pair
    // left and throws.
    do {
        const int b = strictPair(s, position - 1);
        i = i < L ? i + 1 : 1;
        const int c = b ^ FKey.at(i - 1).unicode();
        // Takes the previous byte off again, adding 255 when the sum had wrapped: from 250, 'A'
        // gave 315 % 255 = 60, and 60 - 250 + 255 = 65.
        out += QChar(char16_t(a < c ? c - a : c - a + 255));
        a = b;
        position += 2;
    } while (position < s.size());
    return out;
}
