#include "db/params.h"

#include <QString>

#include "db/error.h"
#include "db/sqltext.h"

namespace db {
using sqltext::identChar;
using sqltext::sameName;
namespace {
}  // namespace

void Params::setNames(std::vector<std::string> names) {
    // Keep values already set by name where the new text names them too.
    std::vector<Value> old = values_;
    std::vector<std::string> oldNames = names_;
    names_ = std::move(names);
    values_.assign(names_.size(), Value());
    for (std::size_t i = 0; i < names_.size(); ++i)
        for (std::size_t j = 0; j < oldNames.size() && j < old.size(); ++j)
            if (sameName(names_[i], oldNames[j])) {
                values_[i] = old[j];
                break;
            }
}

Value& Params::at(std::size_t i) {
    if (i >= values_.size()) values_.resize(i + 1);
    return values_[i];
}

void Params::set(std::string_view name, const Value& v) {
    bool found = false;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) {
            values_[i] = v;
            found = true;
        }
    if (!found) throw DataSetError("Parameter '" + std::string(name) + "' not found");
}

bool Params::has(std::string_view name) const {
    for (const auto& n : names_)
        if (sameName(n, name)) return true;
    return false;
}

const Value& Params::byName(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (sameName(names_[i], name)) return values_[i];
    throw DataSetError("Parameter '" + std::string(name) + "' not found");
}

namespace {
// PSQL bodies use ":name" for their own variables; only "?" marks a parameter there.
bool isPsql(std::string_view sql) {
    std::size_t i = 0;
    auto word = [&]() {
        std::string_view rest = sqltext::skipLeadingComments(sql.substr(i));
        i = sql.size() - rest.size();
        std::string w;
        while (i < sql.size() && identChar(sql[i])) w += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
        return w;
    };
    std::string w1 = word();
    if (w1 == "EXECUTE") return word() == "BLOCK";
    if (w1 != "CREATE" && w1 != "ALTER" && w1 != "RECREATE") return false;
    std::string w2 = word();
    if (w2 == "OR") {
        word();  // ALTER
        w2 = word();
    }
    return w2 == "PROCEDURE" || w2 == "TRIGGER" || w2 == "FUNCTION" || w2 == "PACKAGE";
}
}  // namespace

std::string parseNamedParams(std::string_view sql, std::vector<std::string>& names) {
    names.clear();
    const bool psql = isPsql(sql);
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0, n = sql.size();
    while (i < n) {
        if (const std::size_t j = sqltext::skipQuoteOrComment(sql, i); j != i) {
            out.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        const char c = sql[i];
        if (c == '?') {
            names.emplace_back();
            out += '?';
            ++i;
        } else if (!psql && c == ':' && i + 1 < n && identChar(sql[i + 1]) && (i == 0 || !identChar(sql[i - 1]))) {
            std::size_t j = i + 1;
            while (j < n && identChar(sql[j])) ++j;
            names.emplace_back(sql.substr(i + 1, j - i - 1));
            out += '?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace db
