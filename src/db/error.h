#pragma once
// Errors of the data layer.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {

// An error reported by the Firebird engine: its codes, SQL code and message lines
// exactly as the engine formats them ("Dynamic SQL Error\n-SQL error code = -204\n...").
class DbError : public std::runtime_error {
public:
    DbError(std::string message, std::vector<std::intptr_t> codes, int sqlCode)
        : std::runtime_error(message), codes_(std::move(codes)), sqlCode_(sqlCode) {}
    // The engine's error codes (isc_... numbers, 3355xxxxx) in order.
    const std::vector<std::intptr_t>& codes() const { return codes_; }
    std::intptr_t code() const { return codes_.empty() ? 0 : codes_.front(); }
    bool hasCode(std::intptr_t c) const;
    int sqlCode() const { return sqlCode_; }

private:
    std::vector<std::intptr_t> codes_;
    int sqlCode_;
};

// An error of the datasets themselves (not of the engine), with English texts
// ("qrCliente: Field 'PCASP' not found", "Field 'NOME' must have a value", ...).
class DataSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that cannot be converted to the type asked for ("'abc' is not a valid integer value").
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace db
