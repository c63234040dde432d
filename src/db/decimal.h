#pragma once
// Exact decimal number: a 64-bit integer scaled by a power of ten (as Firebird stores NUMERIC).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db {

enum class Rounding { HalfEven, HalfAwayFromZero, Truncate };

class Decimal {
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
    static Decimal fromInt(std::int64_t v) { return Decimal(v, 0); }

    // "1234.56", "-0.5", "12" (point as separator, no grouping).
    static std::optional<Decimal> parse(std::string_view text);
    // pt_BR: "1.234,56", "-1234,5", "12"; grouping points optional, or refused when
    // `grouping` is false (then "1.5" is not a number rather than fifteen).
    static std::optional<Decimal> parseBr(std::string_view text, bool grouping = true);
    // A double written with 15 significant digits first, then read exactly.
    static Decimal fromDouble(double v);

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    // Same value at another scale; rounding applies when digits are dropped.
    // Throws std::overflow_error when the result does not fit.
    Decimal rescaled(int scale, Rounding mode = Rounding::HalfEven) const;

    std::string toString() const;                          // "1234.56"
    std::string toString(int decimals, Rounding mode) const;
    std::string toBrString(int decimals = -1, bool grouping = true,
                           Rounding mode = Rounding::HalfAwayFromZero) const; // "1.234,56"
    double toDouble() const;

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator-() const { return Decimal(-units_, scale_); }
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    std::strong_ordering operator<=>(const Decimal& o) const {
        int c = compare(o);
        return c < 0 ? std::strong_ordering::less
                     : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
    int compare(const Decimal& o) const;

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

}  // namespace db
