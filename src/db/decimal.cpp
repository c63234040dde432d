/*
 * Parses, rounds, formats, compares and adds exact decimals kept as a 64-bit integer and a number
 * of decimal places: 12.34 is units 1234 at scale 2. Both text parsers share parseWith(), and
 * fromDouble() also goes through text. Scaling up and adding work in 128 bits and check the range
 * before narrowing. The parsers answer bad input with nullopt, while rescaling, adding and
 * fromDouble() throw std::overflow_error.
 */
#include "db/decimal.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace db {
namespace {

// n must stay within 0 to 18: 10^18 fits in 64 bits, 10^19 does not.
constexpr std::int64_t pow10(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Digits with an optional sign and one separator; grouping characters are skipped when allowed.
std::optional<Decimal> parseWith(std::string_view text, char decimalSep, char groupSep) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    text = text.substr(b, e - b);
    if (text.empty()) return std::nullopt;
    bool neg = false;
    std::size_t i = 0;
    if (text[0] == '-' || text[0] == '+') {
        neg = text[0] == '-';
        ++i;
    }
    __int128 units = 0;
    int scale = 0;
    bool seenSep = false, seenDigit = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            if (seenSep) {
                if (scale == Decimal::MaxScale) continue;  // digits beyond 18 places are dropped
                ++scale;
            }
            units = units * 10 + (c - '0');
            // Testing after each digit keeps the 128-bit total from ever overflowing itself. The
            // limit applies to the magnitude, before the sign is put on.
            if (units > INT64_MAX) return std::nullopt;
        } else if (c == decimalSep && !seenSep) {
            seenSep = true;
        } else if (groupSep && c == groupSep && !seenSep) {
            // Group positions are not checked, so "1.2.3" reads as 123 with '.' as group mark.
            // After the decimal separator a group mark is refused.
            continue;
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone sign or separator, while "5," reads as 5 and ",5" as 0.5.
    if (!seenDigit) return std::nullopt;
    return Decimal(static_cast<std::int64_t>(neg ? -units : units), scale);
}

// Expects a positive divisor. Division truncates toward zero and the remainder takes the value's
// sign, so the half test uses its magnitude and rounding up means stepping away from zero. For 25
// / 10, HalfEven gives 2 and HalfAwayFromZero 3; for 35 / 10 both give 4.
std::int64_t divRound(__int128 value, std::int64_t divisor, Rounding mode) {
    __int128 q = value / divisor;
    __int128 r = value % divisor;
    if (r == 0 || mode == Rounding::Truncate) return static_cast<std::int64_t>(q);
    __int128 twice = (r < 0 ? -r : r) * 2;
    bool up;
    if (twice > divisor) up = true;
    else if (twice < divisor) up = false;
    else up = mode == Rounding::HalfAwayFromZero || (q % 2 != 0);
    if (up) q += value < 0 ? -1 : 1;
    return static_cast<std::int64_t>(q);
}

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view text) { return parseWith(text, '.', 0); }

std::optional<Decimal> Decimal::parseBr(std::string_view text, bool grouping) {
    return parseWith(text, ',', grouping ? '.' : 0);
}

Decimal Decimal::fromDouble(double v) {
    if (!std::isfinite(v)) throw std::overflow_error("valor numérico inválido");
    char buf[64];
    // Fifteen digits drop the binary tail: 0.1 + 0.2, held as 0.30000000000000004, prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    auto epos = s.find_first_of("eE");
    if (epos == std::string::npos) {
        auto d = parse(s);
        if (!d) throw std::overflow_error("valor numérico fora do intervalo");
        return *d;
    }
    // Scientific form: shift the mantissa's point by the exponent.
    auto mant = parse(s.substr(0, epos));
    int exp = std::stoi(s.substr(epos + 1));
    if (!mant) throw std::overflow_error("valor numérico fora do intervalo");
    // 1.5e-07 has mantissa units 15 at scale 1, so the scale becomes 8, that is 0.00000015. 1e+15
    // gives scale -15, which the next loop brings up to 0 by multiplying.
    int scale = mant->scale() - exp;
    __int128 units = mant->units();
    while (scale < 0) {
        units *= 10;
        ++scale;
        if (units > INT64_MAX || units < INT64_MIN) throw std::overflow_error("valor numérico fora do intervalo");
    }
    // Places beyond 18 are rounded off one at a time; a tiny value such as 1e-300 ends as zero.
    while (scale > MaxScale) {
        units = divRound(units, 10, Rounding::HalfEven);
        --scale;
    }
    return Decimal(static_cast<std::int64_t>(units), scale);
}

Decimal Decimal::rescaled(int scale, Rounding mode) const {
    if (scale < 0 || scale > MaxScale) throw std::overflow_error("escala decimal inválida");
    if (scale == scale_) return *this;
    if (scale > scale_) {
        __int128 u = static_cast<__int128>(units_) * pow10(scale - scale_);
        if (u > INT64_MAX || u < INT64_MIN) throw std::overflow_error("valor numérico fora do intervalo");
        return Decimal(static_cast<std::int64_t>(u), scale);
    }
    // Dropping places can round: 2.345 to two places is 2.34 with HalfEven and 2.35 with
    // HalfAwayFromZero.
    return Decimal(divRound(units_, pow10(scale_ - scale), mode), scale);
}

std::string Decimal::toString() const {
    // Widened before negating, because the lowest 64-bit value has no positive counterpart in 64
    // bits.
    unsigned __int128 mag = units_ < 0 ? -static_cast<__int128>(units_) : units_;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mag % 10)));
        mag /= 10;
    } while (mag);
    // Zeros are added until one digit stands before the point: units 5 at scale 2 becomes "005",
    // then "0.05".
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
    if (scale_ > 0) digits.insert(digits.size() - scale_, ".");
    if (units_ < 0) digits.insert(0, "-");
    return digits;
}

std::string Decimal::toString(int decimals, Rounding mode) const {
    return rescaled(decimals, mode).toString();
}

std::string Decimal::toBrString(int decimals, bool grouping, Rounding mode) const {
    // A negative decimals keeps the value's own scale, and mode is then not used.
    std::string plain = decimals < 0 ? toString() : toString(decimals, mode);
    bool neg = !plain.empty() && plain[0] == '-';
    if (neg) plain.erase(0, 1);
    auto dot = plain.find('.');
    std::string intPart = plain.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : plain.substr(dot + 1);
    std::string out;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        // A point goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5.
        if (grouping && i > 0 && (intPart.size() - i) % 3 == 0) out += '.';
        out += intPart[i];
    }
    if (!frac.empty()) out += "," + frac;
    // A value rounded to zero shows no sign.
    bool allZero = out.find_first_not_of("0.,") == std::string::npos;
    return (neg && !allZero ? "-" : "") + out;
}

double Decimal::toDouble() const { return static_cast<double>(units_) / static_cast<double>(pow10(scale_)); }

int Decimal::compare(const Decimal& o) const {
    int s = std::max(scale_, o.scale_);
    // 128 bits hold any 64-bit value times 10^18, so comparing cannot overflow; 1.5 and 1.50 both
    // become 150 and are equal.
    __int128 a = static_cast<__int128>(units_) * pow10(s - scale_);
    __int128 b = static_cast<__int128>(o.units_) * pow10(s - o.scale_);
    return a < b ? -1 : a > b ? 1 : 0;
}

Decimal Decimal::operator+(const Decimal& o) const {
    int s = std::max(scale_, o.scale_);
    // Raising an operand to the common scale can itself throw, before the sum is checked.
    Decimal a = rescaled(s), b = o.rescaled(s);
    __int128 u = static_cast<__int128>(a.units_) + b.units_;
    if (u > INT64_MAX || u < INT64_MIN) throw std::overflow_error("valor numérico fora do intervalo");
    return Decimal(static_cast<std::int64_t>(u), s);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

}  // namespace db
