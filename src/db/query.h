#pragma once
// Forward-only statement: prepare, bind, execute, fetch.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/field.h"
#include "db/params.h"
#include "db/value.h"

namespace db {

class Query {
public:
    explicit Query(Connection& conn);
    Query(Connection& conn, std::string_view sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Sets the text; named markers (":DB") become positional parameters.
    void setSql(std::string_view sql);
    const std::string& sql() const { return sql_; }
    Connection& conexao() const { return conn_; }
    Params& params() { return params_; }
    void setParam(std::string_view name, const Value& v) { params_.set(name, v); }
    // The day for every occurrence of the name, compared as a whole day whatever the
    // other side's type (Params::definirDia): a period's "BETWEEN :INI AND :FIM" keeps the
    // rows of its last day that carry a time of day. Where the text does not tell whether the
    // day closes a period, or no single value covers the day (see lugaresDia, Params::envioDia),
    // open() and execute() refuse the statement with InstrucaoRecusada.
    void definirDia(std::string_view name, QDate dia) { params_.definirDia(name, dia); }
    // The last day of a span the statement reaches up to (Params::definirUltimoDia).
    void definirUltimoDia(std::string_view name, QDate dia) { params_.definirUltimoDia(name, dia); }

    // Opens the cursor (a SELECT) and moves to the first row; eof() when there is none.
    void open();
    bool active() const;
    // The engine's plan of the statement, once open() or execute() prepared it ("" before).
    std::string plano() const;
    bool eof() const { return eof_; }
    // Moves to the next row; false at the end.
    bool next();
    void close();
    // Runs a statement that returns no cursor (or a singleton RETURNING row, kept as the current row).
    std::int64_t execute();

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<FieldDef>& fields() const { return fields_; }
    // Index of the first field of that name (case-insensitive), or -1.
    int fieldIndex(std::string_view name) const;
    const Value& value(int index) const { return row_.at(index); }
    // Throws DataSetError "Field 'X' not found" when the name is unknown.
    const Value& value(std::string_view name) const;
    const std::vector<Value>& row() const { return row_; }
    // Hands the current row over in exchange for `outra` (resized to the columns), whose
    // values next() then overwrites: rows leave the statement without a copy and their
    // buffers are reused. Until next(), the current row is `outra`'s old values.
    void trocarLinha(std::vector<Value>& outra) {
        outra.resize(row_.size());
        row_.swap(outra);
    }

private:
    struct Impl;
    void prepare();
    // A whole day at a place the text does not decide: refused, naming the parameter.
    void recusaDiaIndeciso() const;
    Connection& conn_;
    std::string sql_;
    Params params_;
    std::vector<FieldDef> fields_;
    std::vector<Value> row_;
    bool eof_ = true;
    std::unique_ptr<Impl> d_;
};

}  // namespace db
