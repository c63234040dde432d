#pragma once
// Statement parameters, by position and by name (":EMPRESA").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace db {

// Where a whole day put at a parameter lands in the statement:
// - Inicio: a value, or a place where the day's start is right ("x >= ?", "x < ?");
// - Fim: the upper end of a period ("x <= ?", the upper end of BETWEEN): against a TIMESTAMP
//   the day's last instant; against a text (holding dates and times) no value is right;
// - Igual: an equality, "<>", a list of IN, IS [NOT] DISTINCT FROM, the tested value of
//   BETWEEN: right against a DATE; against a TIMESTAMP or a text no single value stands for the
//   whole day;
// - Entrada: an input of a procedure, whose meaning only the caller knows (see definirUltimoDia);
// - Indeciso: a place the text does not let one tell (arithmetic, the argument of a function
//   compared in order, a cast to a date or a text at an end or an equality, a value that leaves a
//   subquery through its select list).
enum class LugarDia { Inicio, Fim, Igual, Entrada, Indeciso };

// How the engine describes a parameter, as far as a day put there cares.
enum class TipoEntrada { Data, Timestamp, Texto, Outro };

// How a parameter goes to the engine: its value as it is (not a day, or a day's start), the
// day's last instant, or not at all (the statement is refused: see motivoRecusa).
enum class EnvioDia { Valor, UltimoInstante, Recusa };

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
    // day's last instant (see lugaresDia); elsewhere it is the day's start. A place where no
    // single value covers the day is refused (see envioDia).
    void definirDia(std::string_view name, QDate dia);
    // The same for the last day of a span the statement reaches up to (a year's end handed to a
    // procedure that sums "up to" its input): an input of a procedure declared TIMESTAMP gets
    // the day's last instant, so that the procedure's "x <= :DATA" keeps the day's rows with a
    // time of day. A DATE input gets the day as it is.
    void definirUltimoDia(std::string_view name, QDate dia);
    // How parameter i goes to the engine, which describes it as `tipo`.
    EnvioDia envioDia(std::size_t i, TipoEntrada tipo) const;
    // The first parameter that holds a whole day at a place the text does not decide, if any:
    // such a statement is refused before it is prepared.
    std::optional<std::size_t> diaIndeciso() const;
    // Why the day of parameter i cannot go as `tipo` (envioDia gave Recusa, or the place is
    // undecided), naming the parameter: a text for the support, in Portuguese.
    std::string motivoRecusa(std::size_t i, TipoEntrada tipo) const;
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
    enum class Dia : unsigned char { Nao, Inteiro, Ultimo };
    void defineDia(std::string_view name, QDate dia, Dia tipo);
    std::vector<Dia> dias_;           // the value is a whole day (definirDia, definirUltimoDia)
    std::vector<LugarDia> lugares_;   // where a day at the position lands in the text
};

// Replaces ":NAME" markers outside quotes and comments by "?" and lists the names.
std::string parseNamedParams(std::string_view sql, std::vector<std::string>& names);

// For each "?" of a text (as parseNamedParams gives it), where a day put there lands (see
// LugarDia). Its end: the upper end of BETWEEN, "x <= ?", "x > ?" (and the same turned round,
// "? >= x", "? < x"). There a DATE keeps the whole day in (or out), so a TIMESTAMP with a time
// of day on that day must be compared with the day's last instant. Parentheses,
// CAST(? AS TIMESTAMP), DATEADD(... TO ?) and the results of a CASE keep the place of what they
// hold; a cast to another type keeps it at a start only.
std::vector<LugarDia> lugaresDia(std::string_view sql);

}  // namespace db
