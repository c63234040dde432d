/*
 * Tests and converts text through a few shared helpers: patterns go through compile and matches,
 * and case changes go through one fixed Brazilian Portuguese locale. The functions keep no state
 * between calls apart from constants built on first use. Blank input is handled differently by
 * each function: some answer false, others throw, so callers cannot treat them alike.
 */
#include "components/stringutils.h"

#include "db/error.h"

#include <QLocale>
#include <QRegularExpression>
#include <stdexcept>

namespace {

// A fixed locale keeps case conversion independent of the settings of the machine.
const QLocale& ptBR() {
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// Empty matches are refused, as the engine's NOTEMPTY option does.
QRegularExpression compile(const QString& pattern) {
    // The option must stand at the very start of the pattern to be recognised. With it "x*" does
    // not match "abc", where it could only match nothing.
    return QRegularExpression(QStringLiteral("(*NOTEMPTY)") + pattern);
}

// Searches anywhere in the value, so a test of the whole text needs its own "^" and "$".
bool matches(const QString& value, const QString& pattern) {
    const QRegularExpression re = compile(pattern);
    if (!re.isValid())
        throw std::invalid_argument("Expressão regular inválida: " + re.errorString().toStdString());
    return re.match(value).hasMatch();
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// Doubles inner apostrophes so that the literal does not end early: d'água becomes 'd''água'.
QString quoted(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

}  // namespace

QDate TStringUtils::DateJSONToDateTime(const QString& Value) {
    if (blank(Value))
        throw std::invalid_argument("Data JSON não pode ser vazia.");
    // This shape fixes the positions of the parts, which the mid calls below rely on.
    if (!matches(Value, QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")))
        return QDate();
    const QString year = Value.mid(0, 4);
    QString month = Value.mid(5, 2);
    QString day = Value.mid(8, 2);
    // "2024-25-03" is read as 25 March. With both parts above 12, as in "2024-13-14", the swap
    // still leaves an impossible month and the conversion throws.
    if (month.toInt() > 12)
        std::swap(month, day);
    const QString text = day + QLatin1Char('/') + month + QLatin1Char('/') + year;
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw db::ConversionError("'" + text.toStdString() + "' is not a valid date");
    return date;
}

bool TStringUtils::IsEquals(const QString& ValueA, const QString& ValueB, bool CaseSensitive) {
    if (CaseSensitive)
        return ValueA == ValueB;
    // Only case is ignored, not accents: "AÇÃO" equals "ação" but not "acao".
    return ptBR().toLower(ValueA) == ptBR().toLower(ValueB);
}

bool TStringUtils::IsEqualsAnd(const QString& Value, const QStringList& Values, bool CaseSensitive) {
    // Without this an empty list would pass the loop and count as all equal.
    if (Values.isEmpty())
        return false;
    for (const QString& v : Values)
        if (!IsEquals(Value, v, CaseSensitive))
            return false;
    return true;
}

bool TStringUtils::IsEqualsOr(const QString& Value, const QStringList& Values, bool CaseSensitive) {
    for (const QString& v : Values)
        if (IsEquals(Value, v, CaseSensitive))
            return true;
    return false;
}

QString TStringUtils::GetNumeros(const QString& Valor, bool RemoverEspacos, bool FazerTrim) {
    static const QRegularExpression nonDigit = compile(QStringLiteral("\\D"));
    QString out = Valor;
    // Each non-digit is replaced on its own: "12.345-6" gives "123456", or "12 345 6" when
    // RemoverEspacos is false. Neighbouring separators then leave several spaces, and trimming
    // affects only the ends.
    out.replace(nonDigit, RemoverEspacos ? QString() : QStringLiteral(" "));
    return FazerTrim ? out.trimmed() : out;
}

// Checks the shape only, as do the three tests below: "99/99/9999" passes.
bool TStringUtils::IsDate(const QString& Value) { return matches(Value, QStringLiteral("^\\d{2}\\/\\d{2}\\/\\d{4}$")); }

bool TStringUtils::IsDateDB(const QString& Value) { return matches(Value, QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$")); }

bool TStringUtils::IsTimestamp(const QString& Value) {
    return matches(Value, QStringLiteral("^\\d{2}\\/\\d{2}\\/\\d{4}\\s\\d{2}:\\d{2}:\\d{2}$"));
}

bool TStringUtils::IsTimesTampDB(const QString& Value) {
    return matches(Value, QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}\\s\\d{2}:\\d{2}:\\d{2}$"));
}

bool TStringUtils::Like(const QString& Text, const QString& Search) {
    if (blank(Text) || blank(Search))
        return false;
    return matches(Text, Search);
}

bool TStringUtils::IsMatchRegex(const QString& Value, const QString& Regex) {
    if (blank(Value) || blank(Regex))
        throw std::invalid_argument("Value e Regex não podem ser vazios.");
    return matches(Value, Regex);
}

QString TStringUtils::LowerCase(const QString& Value) { return ptBR().toLower(Value); }

QString TStringUtils::UpperCase(const QString& Value) { return ptBR().toUpper(Value); }

QString TStringUtils::LowerCaseQuoted(const QString& Value) { return quoted(LowerCase(Value)); }

QString TStringUtils::UpperCaseQuoted(const QString& Value) { return quoted(UpperCase(Value)); }

QString TStringUtils::RemoveAcentos(const QString& Texto) {
    // Compatibility decomposition splits "ç" into "c" + cedilla and maps "ª" to "a";
    // the marks are dropped and whatever is still outside ASCII becomes "?".
    const QString decomposed = Texto.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        const QChar::Category cat = c.category();
        // Marks lie outside ASCII, so they must be skipped before the test below; otherwise "ç"
        // would give "c?" instead of "c".
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        if (c.unicode() < 128) {
            out += c;
        } else {
            out += QLatin1Char('?');
            if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate())
                ++i;  // one "?" per character, not per code unit
        }
    }
    return out;
}

// Accents go first, so the "?" left for characters without an ASCII form is removed with the other
// symbols. Trimming beforehand keeps outer blanks from becoming underscores: " Nº 5/A$ " becomes
// "No_5AS".
QString TStringUtils::RemoveCaracterEspeciais(const QString& Texto) {
    QString out = RemoveAcentos(Texto.trimmed());
    out.replace(QLatin1Char('$'), QLatin1Char('S'));
    for (QChar c : QStringLiteral("@!?%&*ªº/\\"))
        out.remove(c);
    out.replace(QLatin1Char(' '), QLatin1Char('_'));
    return out;
}

// Any word outside the list is false, including "1"; case and outer blanks do not matter.
bool TStringUtils::ToBoolean(const QString& Value) {
    if (blank(Value))
        return false;
    const QString v = Value.trimmed();
    for (const char* word : {"s", "sim", "true", "t", "yes", "y"})
        if (v.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
