#pragma once
// A typed column or parameter value: NULL is kept apart from empty text and zero.
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "db/decimal.h"

namespace db {

struct Timestamp {
    QDate date;
    QTime time;
    bool operator==(const Timestamp&) const = default;
};

// Bytes of a binary BLOB (text BLOBs arrive as UTF-8 text).
struct Bytes {
    std::string data;
    bool operator==(const Bytes&) const = default;
};

enum class ValueType { Null, Text, Integer, Decimal, Double, Date, Time, Timestamp, Bytes, Boolean };

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(const QString& v) : v_(v.toStdString()) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : v_(v) {}
    Value(Decimal v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(QDate v) : v_(v) {}
    Value(QTime v) : v_(v) {}
    Value(Timestamp v) : v_(v) {}
    Value(Bytes v) : v_(std::move(v)) {}
    Value(bool v) : v_(v) {}

    ValueType type() const { return static_cast<ValueType>(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    void clear() { v_ = std::monostate{}; }

    // Text as the grids show it, with pt_BR formats: NULL gives "",
    // decimals "1234,56", dates "dd/MM/yyyy", timestamps without a zero time.
    std::string toString() const;
    QString toQString() const { return QString::fromStdString(toString()); }
    // Plain text for files and SQL: decimals with a point, dates "yyyy-MM-dd".
    std::string toPlainString() const;

    // Conversions; a value that cannot be converted throws db::ConversionError.
    // NULL converts to 0 / invalid date / false.
    std::int64_t toInt() const;
    Decimal toDecimal() const;
    double toDouble() const;
    QDate toDate() const;
    Timestamp toTimestamp() const;
    bool toBool() const;

    // Direct access to the stored alternative (undefined for other types).
    const std::string& text() const { return std::get<std::string>(v_); }
    std::int64_t integer() const { return std::get<std::int64_t>(v_); }
    const Decimal& decimal() const { return std::get<Decimal>(v_); }
    double floating() const { return std::get<double>(v_); }
    QDate date() const { return std::get<QDate>(v_); }
    QTime time() const { return std::get<QTime>(v_); }
    const Timestamp& timestamp() const { return std::get<Timestamp>(v_); }
    const Bytes& bytes() const { return std::get<Bytes>(v_); }
    bool boolean() const { return std::get<bool>(v_); }

    // Reuses the storage of a text value already held (fetch loops).
    void setText(const char* p, std::size_t n);

    bool operator==(const Value& o) const { return v_ == o.v_; }
    // Ordering for indexes and locate: NULL first, numbers by value, texts by bytes.
    static int compare(const Value& a, const Value& b, bool caseInsensitive = false);

private:
    std::variant<std::monostate, std::string, std::int64_t, Decimal, double, QDate, QTime, Timestamp, Bytes, bool> v_;
};

}  // namespace db
