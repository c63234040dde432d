#pragma once
// Text tests and conversions built on regular expressions.
#include <QDate>
#include <QString>
#include <QStringList>

class TStringUtils {
public:
    TStringUtils() = delete;

    // "yyyy-mm-dd" (month and day swapped when the month is above 12) as a date;
    // an invalid QDate when the text has another shape. Throws std::invalid_argument
    // for a blank text and db::ConversionError for a day or month out of range.
    static QDate DateJSONToDateTime(const QString& Value);
    static bool IsEquals(const QString& ValueA, const QString& ValueB, bool CaseSensitive = false);
    static bool IsEqualsAnd(const QString& Value, const QStringList& Values, bool CaseSensitive = false);
    static bool IsEqualsOr(const QString& Value, const QStringList& Values, bool CaseSensitive = false);
    static QString GetNumeros(const QString& Valor, bool RemoverEspacos = true, bool FazerTrim = true);
    static bool IsDate(const QString& Value);
    static bool IsDateDB(const QString& Value);
    static bool IsTimestamp(const QString& Value);
    static bool IsTimesTampDB(const QString& Value);
    // Whether the regular expression Search matches within Text; false when either is blank.
    static bool Like(const QString& Text, const QString& Search);
    // As Like, but a blank value or expression throws std::invalid_argument.
    // (An expression that does not compile throws std::invalid_argument in both.)
    static bool IsMatchRegex(const QString& Value, const QString& Regex);
    static QString LowerCase(const QString& Value);
    static QString UpperCase(const QString& Value);
    static QString LowerCaseQuoted(const QString& Value);
    static QString UpperCaseQuoted(const QString& Value);
    // Accented letters to their base letters; other characters outside ASCII to "?".
    static QString RemoveAcentos(const QString& Texto);
    static QString RemoveCaracterEspeciais(const QString& Texto);
    static bool ToBoolean(const QString& Value);
};
