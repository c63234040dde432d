#pragma once
// Statement parameters, by position and by name (":EMPRESA").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace db {

// Where a whole day put at a parameter lands in the statement: its start (a DATE's reading of
// it), its end (the upper end of a period), or a place the text does not let one tell.
enum class LugarDia { Inicio, Fim, Indeciso };

class Params {
public:
    Params() = default;
    Params(std::initializer_list<Value> values) : values_(values) {}

    // Named parameters as parsed from the statement text, in order of appearance, and for each
    // one where a day put there lands (see lugaresDia).
    void setNames(std::vector<std::string> names, std::vector<LugarDia> lugares = {});
    const std::vector<std::string>& names() const { return names_; }

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    void resize(std::size_t n) {
        values_.resize(n);
        dias_.resize(n);
    }
    const Value& at(std::size_t i) const { return values_.at(i); }
    Value& at(std::size_t i);
    // Sets every occurrence of the name (case-insensitive); throws DataSetError when unknown.
    void set(std::string_view name, const Value& v);
    // Sets every occurrence of the name to a whole day: compared with a TIMESTAMP it covers the
    // day as a DATE would, so where the text takes it as a day's end the engine gets the
    // day's last instant (see marcadoresFimDoDia); elsewhere it is the day's start.
    void definirDia(std::string_view name, QDate dia);
    // Whether parameter i holds a whole day at a place where the text takes it as a day's end.
    bool fimDoDia(std::size_t i) const;
    // The first parameter that holds a whole day at a place the text does not decide, if any:
    // such a statement is refused rather than run with a bound that may lose the last day.
    std::optional<std::size_t> diaIndeciso() const;
    bool has(std::string_view name) const;
    const Value& byName(std::string_view name) const;
    void clear() {
        values_.clear();
        names_.clear();
        dias_.clear();
        lugares_.clear();
    }

private:
    std::vector<Value> values_;
    std::vector<std::string> names_;  // one per position when the text named them
    std::vector<bool> dias_;          // the value is a whole day (definirDia)
    std::vector<LugarDia> lugares_;   // where a day at the position lands in the text
};

// Replaces ":NAME" markers outside quotes and comments by "?" and lists the names.
std::string parseNamedParams(std::string_view sql, std::vector<std::string>& names);

// For each "?" of a text (as parseNamedParams gives it), where a day put there lands when the
// other side is a TIMESTAMP. Its end: the upper end of BETWEEN, "x <= ?", "x > ?" (and the same
// turned round, "? >= x", "? < x"). There a DATE keeps the whole day in (or out), so a TIMESTAMP
// with a time of day on that day must be compared with the day's last instant. Parentheses,
// CAST(? AS ...), DATEADD(... TO ?) and the results of a CASE keep the place of what they hold.
// Undecided: the "?" is inside arithmetic, or an argument of another function, at an ordering
// comparison. Anywhere else (equality, lists, procedure inputs, values) its start.
std::vector<LugarDia> lugaresDia(std::string_view sql);
// The same, true where a day stands for its end.
std::vector<bool> marcadoresFimDoDia(std::string_view sql);

}  // namespace db
