/*
 * Formats, converts and orders the typed values that columns and parameters hold. Each conversion
 * switches on the stored type, gives NULL a neutral result and sends what it cannot read to one
 * helper that throws ConversionError. Comparison is built on those conversions, so a change in how
 * text is read also changes how mixed types sort. The code lookup of database errors is here too.
 */
#include "db/value.h"

#include "db/datatexto.h"

#include <cmath>
#include <cstdio>

#include "db/error.h"

namespace db {
namespace {

// Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0,3" with a comma as separator.
std::string doubleText(double v, char sep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    if (sep != '.')
        for (char& c : s)
            if (c == '.') c = sep;
    return s;
}

// Being noreturn, it can end a switch branch that has no return of its own.
[[noreturn]] void badConversion(const Value& v, const char* what) {
    throw ConversionError("'" + v.toString() + "' is not a valid " + what);
}

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string Value::toString() const {
    switch (type()) {
    case ValueType::Null: return {};
    case ValueType::Text: return text();
    case ValueType::Integer: return std::to_string(integer());
    case ValueType::Decimal: {
        // As the grids show a number: "123,5", "10", no trailing zeros.
        std::string t = decimal().toBrString(-1, false);
        // Without the comma test, the loop would cut "100" down to "1".
        if (t.find(',') != std::string::npos) {
            while (t.back() == '0') t.pop_back();
            if (t.back() == ',') t.pop_back();
        }
        return t;
    }
    case ValueType::Double: return doubleText(floating(), ',');
    case ValueType::Date: return date().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    case ValueType::Time: return time().toString(QStringLiteral("HH:mm:ss")).toStdString();
    case ValueType::Timestamp: {
        const auto& ts = timestamp();
        std::string s = ts.date.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
        // Midnight counts as no time of day, so only the date is shown.
        if (ts.time.isValid() && ts.time != QTime(0, 0)) s += " " + ts.time.toString(QStringLiteral("HH:mm:ss")).toStdString();
        return s;
    }
    case ValueType::Bytes: return bytes().data;
    case ValueType::Boolean: return boolean() ? "True" : "False";
    }
    return {};
}

// Only the types whose display form is regional are written differently here; the others share
// toString(). Unlike there, a timestamp at midnight keeps its "00:00:00".
std::string Value::toPlainString() const {
    switch (type()) {
    case ValueType::Decimal: return decimal().toString();
    case ValueType::Double: return doubleText(floating(), '.');
    case ValueType::Date: return date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    case ValueType::Timestamp: {
        const auto& ts = timestamp();
        return ts.date.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " " +
               ts.time.toString(QStringLiteral("HH:mm:ss")).toStdString();
    }
    default: return toString();
    }
}

// Fractions are dropped, not rounded: a double of 2.9 gives 2 and -2.9 gives -2. Text must be a
// whole number, with blanks around it allowed.
std::int64_t Value::toInt() const {
    switch (type()) {
    case ValueType::Null: return 0;
    case ValueType::Integer: return integer();
    case ValueType::Decimal: return decimal().rescaled(0, Rounding::Truncate).units();
    case ValueType::Double: return static_cast<std::int64_t>(floating());
    case ValueType::Boolean: return boolean() ? 1 : 0;
    case ValueType::Text: {
        std::string t = trimmed(text());
        if (t.empty()) badConversion(*this, "integer value");
        std::size_t pos = 0;
        try {
            long long v = std::stoll(t, &pos);
            // stoll stops at the first character it cannot use, so "12abc" leaves pos at 2 of 5
            // and is refused. A number too large throws inside the try and ends in the same
            // ConversionError.
            if (pos == t.size()) return v;
        } catch (const std::exception&) {
        }
        badConversion(*this, "integer value");
    }
    default: badConversion(*this, "integer value");
    }
}

Decimal Value::toDecimal() const {
    switch (type()) {
    case ValueType::Null: return {};
    case ValueType::Integer: return Decimal::fromInt(integer());
    case ValueType::Decimal: return decimal();
    case ValueType::Double: return Decimal::fromDouble(floating());
    case ValueType::Text: {
        // Plain text first ("1234.56"), then pt_BR ("1.234,56").
        const std::string& t = text();
        // A comma marks the text as pt_BR, so the plain reading is tried only without one; text
        // that fails it still gets the pt_BR reading.
        if (t.find(',') == std::string::npos)
            if (auto d = Decimal::parse(t)) return *d;
        if (auto d = Decimal::parseBr(t)) return *d;
        badConversion(*this, "floating point value");
    }
    default: badConversion(*this, "floating point value");
    }
}

// Other types pass through toDecimal(), so text follows the same reading rules and errors.
double Value::toDouble() const {
    if (type() == ValueType::Double) return floating();
    return toDecimal().toDouble();
}

QDate Value::toDate() const {
    switch (type()) {
    case ValueType::Null: return {};
    case ValueType::Date: return date();
    case ValueType::Timestamp: return timestamp().date;
    case ValueType::Text: {
        QDate d = lerDataTexto(QString::fromStdString(text()));
        if (!d.isValid()) badConversion(*this, "date");
        return d;
    }
    default: badConversion(*this, "date");
    }
}

Timestamp Value::toTimestamp() const {
    switch (type()) {
    case ValueType::Null: return {};
    case ValueType::Timestamp: return timestamp();
    // A plain date counts as its midnight, which lets dates and timestamps be ordered together.
    case ValueType::Date: return {date(), QTime(0, 0)};
    case ValueType::Text: {
        QDate d = toDate();
        QTime t;
        std::string s = trimmed(text());
        // The date takes 10 characters and a separator one, so the time starts at 11. A shorter
        // text or an unreadable time gives midnight, while an unreadable date has already thrown
        // in toDate().
        if (s.size() > 11) t = QTime::fromString(QString::fromStdString(s.substr(11, 8)), QStringLiteral("HH:mm:ss"));
        return {d, t.isValid() ? t : QTime(0, 0)};
    }
    default: badConversion(*this, "date and time");
    }
}

bool Value::toBool() const {
    switch (type()) {
    case ValueType::Null: return false;
    case ValueType::Boolean: return boolean();
    case ValueType::Integer: return integer() != 0;
    case ValueType::Text: {
        std::string t = trimmed(text());
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The text was uppercased above, so "s" and "true" match too. Other text, empty included,
        // is refused.
        if (t == "TRUE" || t == "T" || t == "S" || t == "1") return true;
        if (t == "FALSE" || t == "F" || t == "N" || t == "0") return false;
        badConversion(*this, "boolean value");
    }
    default: badConversion(*this, "boolean value");
    }
}

// Assigning into the existing string can reuse its buffer; n sets the length, so p needs no
// terminating zero.
void Value::setText(const char* p, std::size_t n) {
    if (auto* s = std::get_if<std::string>(&v_)) s->assign(p, n);
    else v_ = std::string(p, n);
}

// The cases go from most to least specific: NULL, two texts, two numbers, two dates, a number with
// something else, then the text forms. Equality here is looser than operator==, which also needs
// the same stored type: integer 1 and double 1.0 compare as 0 yet are not ==.
int Value::compare(const Value& a, const Value& b, bool caseInsensitive) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (!caseInsensitive && a.type() == ValueType::Text && b.type() == ValueType::Text) {
        const int c = a.text().compare(b.text());  // the text form of a text is itself
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    auto numeric = [](const Value& v) {
        return v.type() == ValueType::Integer || v.type() == ValueType::Decimal || v.type() == ValueType::Double;
    };
    if (numeric(a) && numeric(b)) {
        if (a.type() == ValueType::Double || b.type() == ValueType::Double) {
            double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        // Without a double involved, decimals keep large integers exact where a double would lose
        // digits.
        return a.toDecimal().compare(b.toDecimal());
    }
    auto dateLike = [](const Value& v) { return v.type() == ValueType::Date || v.type() == ValueType::Timestamp; };
    if (dateLike(a) && dateLike(b)) {
        Timestamp x = a.toTimestamp(), y = b.toTimestamp();
        // The day decides first, so a date sorts before a timestamp later on that same day.
        if (x.date != y.date) return x.date < y.date ? -1 : 1;
        return x.time < y.time ? -1 : x.time > y.time ? 1 : 0;
    }
    if (numeric(a) != numeric(b) && (numeric(a) || numeric(b))) {
        // A number against text: compare as numbers when the text is one.
        try {
            // Integer 9 against text "10" sorts as 9 before 10, where text order would put "10"
            // first. Text that is no number throws, and the comparison falls through to the text
            // forms.
            return a.toDecimal().compare(b.toDecimal());
        } catch (const ConversionError&) {
        }
    }
    if (caseInsensitive) {
        QString x = a.toQString(), y = b.toQString();
        return QString::compare(x, y, Qt::CaseInsensitive) < 0 ? -1 : (QString::compare(x, y, Qt::CaseInsensitive) > 0 ? 1 : 0);
    }
    // Times and booleans also end here: "HH:mm:ss" has fixed width, so its text order is the time
    // order, and "False" sorts before "True".
    std::string x = a.toString(), y = b.toString();
    return x < y ? -1 : x > y ? 1 : 0;
}

// An error can carry several codes; a match on one is enough.
bool DbError::hasCode(std::intptr_t c) const {
    for (auto x : codes_)
        if (x == c) return true;
    return false;
}

}  // namespace db
