#pragma once
// In-memory dataset over a SELECT with a change log, written back to its table by key.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/error.h"
#include "db/field.h"
#include "db/params.h"
#include "db/value.h"
#include "db/vista.h"

namespace db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

struct ApplyError {
    enum class Kind { Insert, Modify, Delete };
    std::string message;        // the engine's text, or the framework's for a conflict
    std::vector<Value> row;     // the row as it was sent
    Kind kind = Kind::Modify;
    std::vector<std::intptr_t> codigos;  // the engine's codes (empty for the framework's own refusals)
    // Another user changed or deleted the row since it was read: nothing was written over it.
    bool conflito = false;
};

// Framework text of a row that another user changed or deleted since it was read.
inline constexpr const char* kRegistroAlterado = "Record not found or changed by another user";

// What becomes of a refused change (the reconcile step): Skip keeps it in the change log for
// a later apply, Cancel drops it (the row goes back to what was read; an inserted row goes),
// Correct keeps it with the values the handler left in the error's row.
enum class ApplyAction { Skip, Cancel, Correct };

class DataSet {
public:
    explicit DataSet(Connection* conn = nullptr, std::string name = {});
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Connection* connection() const { return conn_; }
    void setConnection(Connection* c);

    // Statement and its parameters (":EMPRESA", ":DB").
    void setCommandText(std::string_view sql);
    const std::string& commandText() const { return sql_; }
    Params& params() { return params_; }
    void setParam(std::string_view name, const Value& v) { params_.set(name, v); }
    // Table that changes are written to; taken from the statement's FROM when not set.
    void setUpdateTable(std::string table) { updateTable_ = std::move(table); }
    std::string updateTable() const;

    void open();
    // Opens an empty in-memory dataset with these fields (no statement, no update table).
    void createDataSet(std::vector<FieldDef> fields);
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    // Runs the statement again, keeping the position on the same key where possible.
    void refresh();

    // Navigation over the visible rows (filter and index applied).
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;            // 1-based, 0 when empty
    void setRecNo(int n);

    // Fields.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<FieldDef>& fields() const { return fields_; }
    FieldDef& fieldDef(int i) { return fields_.at(i); }
    int fieldIndex(std::string_view name) const;            // -1 when unknown
    bool hasField(std::string_view name) const { return fieldIndex(name) >= 0; }
    const Value& value(int i) const;
    const Value& value(std::string_view name) const;       // throws "<name>: Field 'X' not found"
    // Value of a visible row without moving the cursor (grids).
    const Value& valueAt(int row, int col) const;
    void setValue(int i, const Value& v);
    void setValue(std::string_view name, const Value& v);
    std::string text(std::string_view name) const { return value(name).toString(); }

    // Editing with a change log.
    DataSetState state() const { return state_; }
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void remove();
    bool modified() const;
    int changeCount() const;
    void cancelUpdates();
    // Writes every change to the update table inside the connection's explicit transaction
    // (or one of its own) and returns the number of refused rows. Rows written are settled
    // when that transaction commits; a rollback keeps them in the change log.
    // maxErrors -1: go on whatever fails; otherwise stop after more than maxErrors refusals.
    int applyUpdates(int maxErrors);
    const std::vector<ApplyError>& applyErrors() const { return applyErrors_; }
    // Reads the current row again from the update table after a conflict: the columns the
    // user has not changed take what the database holds now, the changed ones keep the
    // user's values, and the next apply writes over the row as it is now. False (and the
    // row leaves the dataset) when another user has deleted it.
    bool recarregarRegistro();
    // Called once per refused change after the writes of an apply, before its own transaction
    // ends; without it every refusal is skipped.
    std::function<ApplyAction(DataSet&, ApplyError&)> onApplyError;
    // Takes the change log as read: every row becomes clean and deletions are forgotten.
    void mergeChangeLog();

    // Search. With no partial or case-blind match, fields that lead the index are searched by
    // halves; any other search goes through the rows in order. Either finds the first visible match.
    bool locate(std::string_view fields, const std::vector<Value>& values, LocateOptions opt = {});
    bool locate(std::string_view field, const Value& value, LocateOptions opt = {}) {
        return locate(field, std::vector<Value>{value}, opt);
    }
    // Order of the rows by fields ("CODIGO;NOME"); empty for the statement's order.
    void setIndexFieldNames(std::string_view fields);
    const std::string& indexFieldNames() const { return indexFields_; }
    bool findKey(const std::vector<Value>& values);
    // Row filter; rows for which it returns false are hidden.
    using Filter = std::function<bool(const DataSet&)>;
    void setFilter(Filter f);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Hooks of the open, new-row and post sequences.
    std::function<void(DataSet&)> beforeOpen, afterOpen, onNewRecord, beforePost, afterPost, afterScroll;
    // Observers of data changes (grids); argument: what changed. Reset: anything may have
    // changed; Row: values of the current row (or of the row being edited); Position: only the
    // cursor moved; Inserted / Removed: one visible row at changedRow() came or went.
    enum class Change { Reset, Row, Position, Inserted, Removed };
    int addObserver(std::function<void(Change)> obs);
    void removeObserver(int id);
    // Visible position (0-based) of the row of an Inserted or Removed notice.
    int changedRow() const { return changedRow_; }
    // Holds notices from beginUpdate to the matching endUpdate, which sends one Reset (when
    // anything changed) and one Position (when the cursor moved): loading many rows at once.
    void beginUpdate();
    void endUpdate();

private:
    struct Row {
        enum class Status { Clean, Inserted, Modified };
        Row(std::vector<Value> c, std::vector<Value> o, Status s = Status::Clean)
            : cur(std::move(c)), orig(std::move(o)), status(s) {}
        std::vector<Value> cur;
        std::vector<Value> orig;     // as read from the database (empty for inserted rows)
        Status status = Status::Clean;
        bool pending = false;        // written inside a transaction not yet ended
        std::vector<Value> beforeApply;
        std::vector<Value> applied;  // what that write left in the database
        bool editedAfterApply = false;
    };
    struct Deleted {
        explicit Deleted(std::vector<Value> o) : orig(std::move(o)) {}
        std::vector<Value> orig;
        bool pending = false;
        // A row deleted while its own write waits for the commit: a rollback takes that write
        // back, so the delete then has nothing to do (insert) or must match the older row.
        bool dropOnRollback = false;
        std::vector<Value> origOnRollback;
    };

    void requireActive() const;
    void requireEditing() const;
    void rebuildView();
    // Puts a visible row in its place in the view (after the rows that sort before or with it);
    // returns its position.
    int placeInView(int rowIdx);
    EntradaVista viewEntry(int rowIdx) const;
    bool sortsBefore(const EntradaVista& a, const EntradaVista& b) const;
    bool rowVisible(std::size_t r) const;  // runs the filter on that row
    void setCursor(int pos);
    void notify(Change c);
    void checkRequired() const;
    void settle(bool committed);
    std::vector<int> indexColumns() const;
    const std::vector<Value>& currentValues() const;
    bool applyRow(Row& row, ApplyError& error);
    bool applyDelete(Deleted& del, ApplyError& error);
    // After a refusal by the engine: whether the row still holds these values in the
    // columns given (false when another user changed or deleted it).
    bool linhaIntacta(const std::vector<Value>& orig, const std::vector<int>& cols);
    std::vector<int> colunasChave() const;
    // The WHERE that finds the row by its key and these columns' original values.
    std::string condicaoOtimista(const std::vector<Value>& orig, const std::vector<int>& cols,
                                 std::vector<Value>& vals) const;
    // Where each refusal of the last apply came from: a deletion or a row, by index (npos: none).
    struct Refusal {
        bool deletion = false;
        std::size_t index = 0;
    };
    void reconcile(const std::vector<Refusal>& where);

    Connection* conn_ = nullptr;
    std::weak_ptr<void> connAlive_;
    std::string name_;
    std::string sql_;
    Params params_;
    std::string updateTable_;
    std::vector<FieldDef> fields_;
    std::deque<Row> rows_;       // a deque: rows never move as more are added
    std::vector<Deleted> deleted_;
    Vista view_;                     // visible row numbers in order
    int cursor_ = -1;                // position in view_
    bool eof_ = true, bof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<Value> editBuf_;
    bool editBufModified_ = false;
    int insertAt_ = -1;
    mutable const std::vector<Value>* filterRow_ = nullptr;  // row under the filter's test
    std::string indexFields_;
    std::vector<int> indexCols_;     // columns of indexFields_, set with the fields
    Filter filter_;
    bool filtered_ = false;
    std::vector<ApplyError> applyErrors_;
    int txObserver_ = -1;
    std::vector<std::pair<int, std::function<void(Change)>>> observers_;
    int nextObserver_ = 1;
    int changedRow_ = -1;
    int updating_ = 0;
    bool heldReset_ = false, heldPosition_ = false;
};

}  // namespace db
