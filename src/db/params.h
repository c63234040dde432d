#pragma once
// Statement parameters, by position and by name (":EMPRESA").
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace db {

class Params {
public:
    Params() = default;
    Params(std::initializer_list<Value> values) : values_(values) {}

    // Named parameters as parsed from the statement text, in order of appearance.
    void setNames(std::vector<std::string> names);
    const std::vector<std::string>& names() const { return names_; }

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    void resize(std::size_t n) { values_.resize(n); }
    const Value& at(std::size_t i) const { return values_.at(i); }
    Value& at(std::size_t i);
    // Sets every occurrence of the name (case-insensitive); throws DataSetError when unknown.
    void set(std::string_view name, const Value& v);
    bool has(std::string_view name) const;
    const Value& byName(std::string_view name) const;
    void clear() { values_.clear(); names_.clear(); }

private:
    std::vector<Value> values_;
    std::vector<std::string> names_;  // one per position when the text named them
};

// Replaces ":NAME" markers outside quotes and comments by "?" and lists the names.
std::string parseNamedParams(std::string_view sql, std::vector<std::string>& names);

}  // namespace db
