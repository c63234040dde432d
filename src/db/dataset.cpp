/*
 * Holds the rows of a query in memory, lets them be browsed, edited, sorted and filtered, and
 * writes the changes back to one table. rows_ keeps the rows, view_ lists the indices of the
 * visible ones in index order, and cursor_ is a position in view_, not in rows_. An edit lives in
 * editBuf_ until post; applyUpdates then writes the changed rows and the deletions and marks them
 * pending. When the transaction ends, settle, called through the connection's observer, makes the
 * pending changes final or takes them back.
 */
#include "db/dataset.h"

#include <algorithm>

#include "db/query.h"
#include "db/sqltext.h"
#include "db/transacao.h"

namespace db {
using sqltext::sameName;
namespace {


// Both separators count, empty pieces are skipped and spaces are dropped wherever they stand, even
// inside a name: "A; B,,C D" gives A, B and CD.
std::vector<std::string> splitFields(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ';' || c == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (c != ' ') {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// A quote inside the name is doubled, so A"B becomes "A""B". A quoted name is matched with its
// case, so it must arrive spelled as the database stores it.
std::string quoteIdent(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}


// A value that compares with a field's values as they compare among themselves.
bool sameKind(FieldType f, const Value& v) {
    // Decides whether locate may search by halves. A false answer costs only speed, since locate
    // then goes through the view row by row.
    switch (v.type()) {
    case ValueType::Null: return true;
    case ValueType::Text: return f == FieldType::Text || f == FieldType::FixedText;
    case ValueType::Integer:
    case ValueType::Decimal:
    case ValueType::Double:
        return f == FieldType::SmallInt || f == FieldType::Integer || f == FieldType::BigInt || f == FieldType::Numeric ||
               f == FieldType::Float || f == FieldType::Double;
    case ValueType::Date:
    case ValueType::Timestamp: return f == FieldType::Date || f == FieldType::Timestamp;
    default: return false;
    }
}

// The first eight bytes of a text key, or an integer key moved to unsigned order: comparing
// these agrees with comparing the values, so most steps of a search end without the row.
EntradaVista keyPrefix(FieldType f, const Value& v) {
    // The text "AB" gives 0x4142000000000000: its bytes fill the top and zeros the rest. Equal
    // prefixes prove nothing, as two texts may differ from the ninth byte on, so the callers then
    // compare the values themselves.
    EntradaVista e;
    const bool text = f == FieldType::Text || f == FieldType::FixedText;
    const bool integer = f == FieldType::SmallInt || f == FieldType::Integer || f == FieldType::BigInt;
    if (v.isNull()) {
        e.temPrefixo = text || integer;  // before every value
    } else if (text && v.type() == ValueType::Text) {
        const std::string& t = v.text();
        for (std::size_t i = 0; i < 8; ++i)
            e.prefixo = (e.prefixo << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
        e.temPrefixo = true;
    } else if (integer && v.type() == ValueType::Integer) {
        // Flipping the top bit puts negative numbers below positive ones: -1 becomes
        // 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000. Without it -1 would be the largest
        // key.
        e.prefixo = static_cast<std::uint64_t>(v.integer()) ^ (std::uint64_t{1} << 63);
        e.temPrefixo = true;
    }
    return e;
}

// First table named after FROM, outside quotes and comments.
std::string tableFromSelect(const std::string& sql) {
    // Returns an empty string when no FROM is found or when something other than a name follows
    // it, such as the parenthesis of a subquery; applyUpdates refuses to run without a table name.
    std::size_t i = 0, n = sql.size();
    while (i < n) {
        if (const std::size_t j = sqltext::skipQuoteOrComment(sql, i); j != i) {
            i = j;
            continue;
        }
        // FROM must stand as a whole word: the characters on both sides are checked, so DATE_FROM
        // or FROMX does not count.
        if ((i == 0 || !sqltext::identChar(sql[i - 1])) && i + 4 <= n && sameName(sql.substr(i, 4), "FROM") &&
                   (i + 4 == n || !sqltext::identChar(sql[i + 4]))) {
            std::size_t j = i + 4;
            while (j < n && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
            if (j < n && sql[j] == '"') {
                std::size_t e = sql.find('"', j + 1);
                // A quoted name keeps its case; one whose closing quote is absent gives no table.
                return e == std::string::npos ? std::string{} : sql.substr(j + 1, e - j - 1);
            }
            std::size_t e = j;
            while (e < n && sqltext::identChar(sql[e])) ++e;
            std::string t = sql.substr(j, e - j);
            // The database folds unquoted names to upper case. The same is done here because
            // quoteIdent later quotes the name, and quoted "clients" would not find CLIENTS.
            for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return t;
        } else {
            ++i;
        }
    }
    return {};
}

}  // namespace

DataSet::DataSet(Connection* conn, std::string name) : name_(std::move(name)) { setConnection(conn); }

DataSet::~DataSet() {
    // conn_ is a plain pointer that may outlast its connection, so the weak lifetime token is
    // asked before it is used. The observer captures this object and must be gone before the
    // object is.
    if (conn_ && txObserver_ >= 0 && !connAlive_.expired()) conn_->removeTransactionObserver(txObserver_);
}

void DataSet::setConnection(Connection* c) {
    // The same address is a no-op only while that connection still lives: a new connection may be
    // built where a dead one stood, and it needs its own observer.
    if (c == conn_ && (c == nullptr || !connAlive_.expired())) return;
    close();
    if (conn_ && txObserver_ >= 0 && !connAlive_.expired()) conn_->removeTransactionObserver(txObserver_);
    // Back to -1, so that the next open registers with the new connection.
    txObserver_ = -1;
    conn_ = c;
    connAlive_ = c ? c->lifetime() : std::weak_ptr<void>();
}

void DataSet::setCommandText(std::string_view sql) {
    // Changes only the text and the parameter names; rows already open stay until the dataset is
    // closed and opened again.
    sql_ = std::string(sql);
    std::vector<std::string> names;
    parseNamedParams(sql_, names);
    params_.setNames(std::move(names));
}

// A table set explicitly wins; otherwise the name is worked out from the SQL at each call.
std::string DataSet::updateTable() const { return updateTable_.empty() ? tableFromSelect(sql_) : updateTable_; }

void DataSet::requireActive() const {
    if (state_ == DataSetState::Inactive) throw DataSetError("Cannot perform this operation on a closed dataset");
}

void DataSet::requireEditing() const {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DataSetError("Dataset not in edit or insert mode");
}

void DataSet::open() {
    if (active()) return;
    if (!conn_) throw DataSetError(name_ + ": Missing connection");
    if (beforeOpen) beforeOpen(*this);
    Query q(*conn_);
    q.setSql(sql_);
    // Values go over by position, which holds because both parameter lists come from the same
    // sql_.
    for (std::size_t i = 0; i < q.params().size() && i < params_.size(); ++i) q.params().at(i) = params_.at(i);
    q.open();
    fields_ = q.fields();
    rows_.clear();
    deleted_.clear();
    // Current and original values start equal; later the difference between the two tells which
    // columns an UPDATE must write.
    for (; !q.eof(); q.next()) rows_.push_back(Row(q.row(), q.row()));
    q.close();
    // Fields of the update table are written back; the table's primary key finds the row.
    std::string table = updateTable();
    std::vector<std::string> pk;
    if (!table.empty()) pk = conn_->primaryKey(table);
    for (auto& f : fields_) {
        bool fromTable = !f.origin.empty() && sameName(f.relation, table);
        // A column of a joined table or an expression cannot be written back, so it becomes
        // read-only: applying leaves it out and post does not demand a value for it.
        f.readOnly = !fromTable;
        f.inKey = false;
        if (!fromTable) f.required = false;
        for (const auto& k : pk)
            if (fromTable && sameName(f.origin, k)) f.inKey = true;
    }
    // Registered once and kept across close and open. A second registration would have settle
    // called twice for one transaction.
    if (txObserver_ < 0) txObserver_ = conn_->addTransactionObserver([this](bool ok) { settle(ok); });
    state_ = DataSetState::Browse;
    applyErrors_.clear();
    rebuildView();
    setCursor(0);
    eof_ = view_.empty();
    bof_ = true;
    notify(Change::Reset);
    if (afterOpen) afterOpen(*this);
}

void DataSet::createDataSet(std::vector<FieldDef> fields) {
    // The dataset built here lives in memory alone: no query runs and no observer is registered.
    // All its fields are writable and none is a key.
    close();
    fields_ = std::move(fields);
    for (auto& f : fields_) {
        f.readOnly = false;
        f.inKey = false;
    }
    rows_.clear();
    deleted_.clear();
    state_ = DataSetState::Browse;
    rebuildView();
    setCursor(0);
    eof_ = view_.empty();
    bof_ = true;
    notify(Change::Reset);
}

void DataSet::close() {
    // Closing discards an edit not yet posted and changes not yet applied, without asking. The
    // field list and the transaction observer stay for the next open.
    if (!active()) return;
    rows_.clear();
    deleted_.clear();
    view_.clear();
    editBuf_.clear();
    cursor_ = -1;
    eof_ = bof_ = true;
    state_ = DataSetState::Inactive;
    notify(Change::Reset);
}

void DataSet::refresh() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    // Reading the rows again would throw away the change log.
    if (changeCount() > 0) throw DataSetError("Must apply updates before refreshing data");
    std::vector<int> keyCols;
    for (int i = 0; i < fieldCount(); ++i)
        if (fields_[i].inKey) keyCols.push_back(i);
    // The key is copied, not referenced, because close destroys the rows it comes from.
    std::vector<Value> key;
    if (recordCount() > 0)
        for (int c : keyCols) key.push_back(value(c));
    int pos = cursor_;
    close();
    open();
    if (!key.empty()) {
        const std::size_t v = view_.findIf([&](int r) {
            for (std::size_t k = 0; k < keyCols.size(); ++k)
                if (Value::compare(rows_[r].cur[keyCols[k]], key[k]) != 0) return false;
            return true;
        });
        if (v < view_.size()) {
            setCursor(static_cast<int>(v));
            return;
        }
    }
    // Without a key, or when the row is gone, the cursor keeps its position as far as the rows
    // reach: position 9 with only 6 rows left becomes 5.
    setCursor(std::min(pos, static_cast<int>(view_.size()) - 1));
}

// ---- navigation ----

void DataSet::setCursor(int pos) {
    // An out-of-range position is clamped, not refused. With rows present eof_ and bof_ are left
    // alone, so the callers set them after this call, each in its own way.
    if (view_.empty()) {
        cursor_ = -1;
        eof_ = bof_ = true;
    } else {
        cursor_ = std::clamp(pos, 0, static_cast<int>(view_.size()) - 1);
    }
    notify(Change::Position);
    if (afterScroll) afterScroll(*this);
}

void DataSet::first() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    setCursor(0);
    eof_ = view_.empty();
    bof_ = true;
}

void DataSet::last() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    setCursor(static_cast<int>(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

void DataSet::next() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    bof_ = false;
    // On the last row only eof_ changes and the cursor stays. With three rows the third call to
    // next sets eof_ while the last row is still current, so a loop that runs until eof visits
    // each row once.
    if (cursor_ + 1 >= static_cast<int>(view_.size())) {
        eof_ = true;
        return;
    }
    setCursor(cursor_ + 1);
    eof_ = false;
}

void DataSet::prior() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    eof_ = false;
    if (cursor_ <= 0) {
        bof_ = true;
        return;
    }
    setCursor(cursor_ - 1);
    bof_ = false;
}

int DataSet::recordCount() const { return active() ? static_cast<int>(view_.size()) : 0; }

int DataSet::recNo() const { return view_.empty() ? 0 : cursor_ + 1; }

void DataSet::setRecNo(int n) {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    // Record numbers start at 1 and positions at 0. setCursor clamps, so 0 leads to the first row
    // and too large a number to the last.
    setCursor(n - 1);
    eof_ = view_.empty();
    bof_ = view_.empty();
}

// ---- fields ----

int DataSet::fieldIndex(std::string_view name) const {
    // When two fields have the same name the first one wins.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sameName(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

const std::vector<Value>& DataSet::currentValues() const {
    static const std::vector<Value> none;
    // The order of these tests matters. A filter under evaluation must see the row being tested,
    // even during an edit; next comes the edit buffer, and then the row under the cursor. An empty
    // view gives an empty vector, which value turns into NULL.
    if (filterRow_) return *filterRow_;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return editBuf_;
    if (cursor_ < 0 || cursor_ >= static_cast<int>(view_.size())) return none;
    return rows_[view_[cursor_]].cur;
}

const Value& DataSet::value(int i) const {
    static const Value null;
    requireActive();
    const auto& vals = currentValues();
    if (i < 0 || i >= fieldCount()) throw DataSetError(name_ + ": Field index out of range");
    // The reference points into a row or the edit buffer, so it should be copied before a post, a
    // close or another edit.
    return vals.empty() ? null : vals[i];
}

const Value& DataSet::value(std::string_view name) const {
    int i = fieldIndex(name);
    if (i < 0) throw DataSetError(name_ + ": Field '" + std::string(name) + "' not found");
    return value(i);
}

const Value& DataSet::valueAt(int row, int col) const {
    // row is a position in the view and must be below recordCount. The stored row is read, not the
    // edit buffer, so an edit shows here only after post.
    return rows_.at(static_cast<std::size_t>(view_[static_cast<std::size_t>(row)])).cur.at(col);
}

namespace {
// A value takes the type of its field: a typed column never holds text, a blank is NULL.
Value coerce(const FieldDef& f, const Value& v) {
    if (v.isNull()) return v;
    const bool text = v.type() == ValueType::Text;
    if (text && v.text().find_first_not_of(' ') == std::string::npos && f.type != FieldType::Text &&
        f.type != FieldType::FixedText && f.type != FieldType::TextBlob)
        return Value();
    switch (f.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return v.type() == ValueType::Integer ? v : Value(v.toInt());
    // The value is rounded to the scale of the column, halves going away from zero: with two
    // decimals 1.005 becomes 1.01 and -1.005 becomes -1.01.
    case FieldType::Numeric: return Value(v.toDecimal().rescaled(f.scale, Rounding::HalfAwayFromZero));
    case FieldType::Float:
    case FieldType::Double: return v.type() == ValueType::Double ? v : Value(v.toDouble());
    case FieldType::Date: return Value(v.toDate());
    case FieldType::Timestamp: return v.type() == ValueType::Timestamp ? v : Value(v.toTimestamp());
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::TextBlob: return text ? v : Value(v.toPlainString());
    default: return v;
    }
}
}  // namespace

void DataSet::setValue(int i, const Value& v) {
    requireActive();
    if (i < 0 || i >= fieldCount()) throw DataSetError(name_ + ": Field index out of range");
    // Converted before edit is called, so a value the field cannot take throws while the dataset
    // is still browsing and no edit is left open.
    Value typed = coerce(fields_[i], v);
    // On an empty view edit turns into append, so setting a value there starts a new row.
    if (state_ == DataSetState::Browse) edit();
    editBuf_[i] = std::move(typed);
    editBufModified_ = true;
    notify(Change::Row);
}

void DataSet::setValue(std::string_view name, const Value& v) {
    int i = fieldIndex(name);
    if (i < 0) throw DataSetError(name_ + ": Field '" + std::string(name) + "' not found");
    setValue(i, v);
}

// ---- editing ----

void DataSet::append() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    editBuf_.assign(fields_.size(), Value());
    insertAt_ = -1;
    state_ = DataSetState::Insert;
    // Cleared before onNewRecord runs, so values that the handler sets count as modifications. The
    // state is already Insert by then, which sends those values to the new buffer instead of
    // starting an edit.
    editBufModified_ = false;
    if (onNewRecord) onNewRecord(*this);
    notify(Change::Row);
}

void DataSet::insert() {
    requireActive();
    int at = cursor_;
    append();
    // Set after append, which resets it to -1.
    insertAt_ = at;
}

void DataSet::edit() {
    requireActive();
    if (state_ != DataSetState::Browse) return;
    if (view_.empty()) {
        append();
        return;
    }
    // The edit works on a copy; cancel therefore has only to drop the buffer for the row to be as
    // it was.
    editBuf_ = rows_[view_[cursor_]].cur;
    editBufModified_ = false;
    state_ = DataSetState::Edit;
}

void DataSet::checkRequired() const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].required && !fields_[i].readOnly && editBuf_[i].isNull())
            throw DataSetError("Field '" + fields_[i].name + "' must have a value");
}

void DataSet::post() {
    requireActive();
    if (state_ == DataSetState::Browse) return;
    // Runs before the check for required fields, so the handler can still fill them in. If it or
    // the check throws, the edit stays open with its values.
    if (beforePost) beforePost(*this);
    checkRequired();
    // Only the posted row moves: it goes to its place in the view (a new row after the rows
    // that sort with it) or leaves it when the filter hides it.
    Change change = Change::Row;
    if (state_ == DataSetState::Insert) {
        // A new row has no original values. Its Inserted status makes applyRow send an INSERT, and
        // code that reads orig must look at the status first.
        rows_.push_back(Row(std::move(editBuf_), {}, Row::Status::Inserted));
        const int idx = static_cast<int>(rows_.size()) - 1;
        state_ = DataSetState::Browse;
        if (rowVisible(idx)) {
            cursor_ = placeInView(idx);
            changedRow_ = cursor_;
            change = Change::Inserted;
        } else {
            // A row the filter hides is still kept in rows_, counted as a change and applied; it
            // is only absent from the view.
            cursor_ = std::min(cursor_, static_cast<int>(view_.size()) - 1);
        }
    } else {
        const int rowIdx = view_[cursor_];
        Row& r = rows_[rowIdx];
        if (editBufModified_) {
            r.cur = editBuf_;
            // An Inserted row keeps its status when edited again, as the database does not have it
            // yet and an UPDATE would find nothing.
            if (r.status == Row::Status::Clean) r.status = Row::Status::Modified;
            // The row was already written in a transaction still open. This mark makes
            // applyUpdates write it again and tells settle not to lose the later edit.
            if (r.pending) r.editedAfterApply = true;
        }
        state_ = DataSetState::Browse;
        const int was = cursor_;
        // Taken out before its new place is searched for: with the changed key still at the old
        // position the view would not be sorted, and a search by halves needs it sorted.
        view_.erase(static_cast<std::size_t>(was));
        if (rowVisible(rowIdx)) {
            cursor_ = placeInView(rowIdx);
            // A row that moved shifts the ones between its old and new positions, so a change of a
            // single row would not describe it.
            if (cursor_ != was) change = Change::Reset;
        } else {
            cursor_ = std::min(was, static_cast<int>(view_.size()) - 1);
            // Holds the position the row has left, as it is no longer in the view.
            changedRow_ = was;
            change = Change::Removed;
        }
    }
    if (cursor_ < 0 && !view_.empty()) cursor_ = 0;
    eof_ = bof_ = view_.empty();
    editBuf_.clear();
    notify(change);
    if (afterPost) afterPost(*this);
}

void DataSet::cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    // append does not move the cursor, so cancelling a new row leaves the former row current.
    editBuf_.clear();
    state_ = DataSetState::Browse;
    notify(Change::Row);
}

void DataSet::remove() {
    requireActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit) cancel();
    if (view_.empty()) throw DataSetError("Cannot perform this operation on an empty dataset");
    int rowIdx = view_[cursor_];
    Row& r = rows_[rowIdx];
    if (r.pending) {
        // The row was written in the open transaction, so the DELETE must look for the values of
        // that write. A rollback undoes the write too: a row inserted there needs no deletion any
        // more, and an updated one must be looked for by its earlier values.
        Deleted d(r.applied);
        if (r.status == Row::Status::Inserted) d.dropOnRollback = true;
        else d.origOnRollback = r.orig;
        deleted_.push_back(std::move(d));
    } else if (r.status != Row::Status::Inserted) {
        // The database still holds the values read, whatever was edited in memory, so those are
        // the ones to search for. A new row that was never written leaves nothing to delete.
        deleted_.emplace_back(r.orig);
    }
    rows_.erase(rows_.begin() + rowIdx);
    const int pos = cursor_;
    view_.erase(static_cast<std::size_t>(pos));
    // The view stores indices into rows_, and the erase moved the later rows down by one: after
    // row 2 goes, entries 3 and 4 must become 2 and 3.
    view_.descontaAcimaDe(rowIdx);
    cursor_ = std::min(pos, static_cast<int>(view_.size()) - 1);
    changedRow_ = pos;
    notify(Change::Removed);
    setCursor(cursor_);
    eof_ = bof_ = view_.empty();
}

bool DataSet::modified() const { return (state_ == DataSetState::Edit || state_ == DataSetState::Insert) && editBufModified_; }

int DataSet::changeCount() const {
    // Rows hidden by the filter count too, and so do changes already written whose transaction has
    // not ended. refresh relies on this to avoid dropping them.
    int n = static_cast<int>(deleted_.size());
    for (const auto& r : rows_)
        if (r.status != Row::Status::Clean) ++n;
    return n;
}

void DataSet::cancelUpdates() {
    cancel();
    std::deque<Row> kept;
    for (auto& r : rows_) {
        if (r.status == Row::Status::Inserted) continue;
        r.cur = r.orig;
        r.status = Row::Status::Clean;
        kept.push_back(std::move(r));
    }
    // Deleted rows come back at the end of rows_, not where they were, so without an index the
    // view shows them last.
    for (auto& d : deleted_) kept.push_back(Row(d.orig, d.orig));
    rows_ = std::move(kept);
    deleted_.clear();
    rebuildView();
    setCursor(cursor_);
    notify(Change::Reset);
}

// ---- applying changes ----

std::vector<int> DataSet::colunasChave() const {
    std::vector<int> keyCols;
    for (int i = 0; i < fieldCount(); ++i)
        if (fields_[i].inKey) keyCols.push_back(i);
    return keyCols;
}

namespace {
// Tells which columns may be compared in a WHERE: those written back to the table, except blobs.
bool comparavel(const FieldDef& f) {
    return !f.readOnly && f.type != FieldType::Blob && f.type != FieldType::TextBlob;
}
}  // namespace

std::string DataSet::condicaoOtimista(const std::vector<Value>& orig, const std::vector<int>& cols,
                                      std::vector<Value>& vals) const {
    std::string w;
    // Values are added to the end of vals, so any placeholders earlier in the statement must
    // already have theirs there. An ID of 7 and an empty NAME give WHERE "ID" = ? AND "NAME" IS
    // NULL, with 7 as the one value. No columns means no WHERE at all, so callers must pass some.
    for (int c : cols) {
        w += w.empty() ? " WHERE " : " AND ";
        // In SQL a comparison with NULL is never true, so "= ?" would fail to find the row.
        if (orig[c].isNull()) {
            w += quoteIdent(fields_[c].origin) + " IS NULL";
        } else {
            w += quoteIdent(fields_[c].origin) + " = ?";
            vals.push_back(orig[c]);
        }
    }
    return w;
}

bool DataSet::linhaIntacta(const std::vector<Value>& orig, const std::vector<int>& cols) {
    try {
        std::vector<Value> vals;
        // Counts the rows that still have the values read. Zero means that a change by someone
        // else is already visible, which makes the refusal a conflict.
        Query q(*conn_, "SELECT COUNT(*) FROM " + quoteIdent(updateTable()) + condicaoOtimista(orig, cols, vals));
        for (std::size_t i = 0; i < vals.size(); ++i) q.params().at(i) = vals[i];
        q.open();
        return !q.eof() && q.value(0).toInt() > 0;
    } catch (const std::exception&) {
        return true;  // cannot tell: the engine's own reason stands
    }
}

// Updates and deletes are optimistic: the WHERE finds the row by its key and by the values
// read of the columns written (every column for a delete), so that a change another user
// saved in between is never written over unseen; no row affected is a conflict.
bool DataSet::applyRow(Row& row, ApplyError& error) {
    const std::string table = updateTable();
    const std::vector<int> keyCols = colunasChave();
    Query q(*conn_);
    std::string sql;
    Params& p = q.params();
    std::vector<Value> vals;
    std::vector<int> whereCols;
    if (row.status == Row::Status::Inserted) {
        std::string cols, marks;
        for (int i = 0; i < fieldCount(); ++i) {
            // A NULL is left out instead of being sent, so that the default of the column can
            // apply; a NULL written explicitly would replace it.
            if (fields_[i].readOnly || row.cur[i].isNull()) continue;
            if (!cols.empty()) {
                cols += ", ";
                marks += ", ";
            }
            cols += quoteIdent(fields_[i].origin);
            marks += "?";
            vals.push_back(row.cur[i]);
        }
        sql = "INSERT INTO " + quoteIdent(table) + " (" + cols + ") VALUES (" + marks + ")";
        // With no value to send, an empty column list would not be valid SQL.
        if (cols.empty()) sql = "INSERT INTO " + quoteIdent(table) + " DEFAULT VALUES";
        // A key may be filled in by the database, so it is asked for in the order of keyCols, the
        // order in which it is read after the execution.
        if (!keyCols.empty()) {
            sql += " RETURNING ";
            for (std::size_t k = 0; k < keyCols.size(); ++k)
                sql += (k ? ", " : "") + quoteIdent(fields_[keyCols[k]].origin);
        }
    } else {
        std::string sets;
        whereCols = keyCols;
        for (int i = 0; i < fieldCount(); ++i) {
            if (fields_[i].readOnly || row.cur[i] == row.orig[i]) continue;
            if (!sets.empty()) sets += ", ";
            sets += quoteIdent(fields_[i].origin) + " = ?";
            vals.push_back(row.cur[i]);
            // Each column written is also compared with the value read, except the key, which is
            // already in the list. Columns the user did not touch are not compared, so two users
            // can change different columns of one row.
            if (comparavel(fields_[i]) && !fields_[i].inKey) whereCols.push_back(i);
        }
        // The row was edited back to what it was. It counts as written without a statement, and
        // the commit makes it clean.
        if (sets.empty()) return true;
        // Without a key the row can only be recognised by its contents, so the remaining
        // comparable columns join the condition.
        if (keyCols.empty())
            for (int i = 0; i < fieldCount(); ++i)
                if (comparavel(fields_[i]) && std::find(whereCols.begin(), whereCols.end(), i) == whereCols.end())
                    whereCols.push_back(i);
        sql = "UPDATE " + quoteIdent(table) + " SET " + sets + condicaoOtimista(row.orig, whereCols, vals);
    }
    try {
        q.setSql(sql);
        // By position: in an UPDATE the values of the SET come first and those of the WHERE after
        // them, the order in which vals was filled.
        for (std::size_t i = 0; i < vals.size(); ++i) p.at(i) = vals[i];
        std::int64_t n = q.execute();
        if (row.status == Row::Status::Modified && n == 0) {
            error.message = kRegistroAlterado;
            error.conflito = true;
            return false;
        }
        // Keys the database gave go into the row, so that a later edit or deletion can find it.
        if (row.status == Row::Status::Inserted)
            for (std::size_t k = 0; k < keyCols.size(); ++k) row.cur[keyCols[k]] = q.value(static_cast<int>(k));
    } catch (const DbError& e) {
        // Without the link nothing further can be written: the caller ends the transaction.
        if (conexaoPerdida(e.codes())) throw;
        error.message = e.what();
        error.codigos = e.codes();
        // A concurrent update that the other user has committed meanwhile is a conflict too.
        if (row.status == Row::Status::Modified && e.hasCode(codigo::conflitoAtualizacao) &&
            !e.hasCode(codigo::esperaEsgotada) && !linhaIntacta(row.orig, whereCols))
            error.conflito = true;
        return false;
    } catch (const std::exception& e) {
        // A value the statement cannot take.
        error.message = e.what();
        return false;
    }
    return true;
}

bool DataSet::applyDelete(Deleted& del, ApplyError& error) {
    std::vector<int> cols = colunasChave();
    // The key columns come first and the other comparable ones follow, so a change by another user
    // in one of them stops the deletion.
    for (int i = 0; i < fieldCount(); ++i)
        if (comparavel(fields_[i]) && !fields_[i].inKey) cols.push_back(i);
    std::vector<Value> vals;
    const std::string sql = "DELETE FROM " + quoteIdent(updateTable()) + condicaoOtimista(del.orig, cols, vals);
    try {
        Query q(*conn_, sql);
        for (std::size_t i = 0; i < vals.size(); ++i) q.params().at(i) = vals[i];
        if (q.execute() == 0) {
            error.message = kRegistroAlterado;
            error.conflito = true;
            return false;
        }
    } catch (const DbError& e) {
        if (conexaoPerdida(e.codes())) throw;
        error.message = e.what();
        error.codigos = e.codes();
        // An update conflict counts as one for the user only if the wait did not run out and the
        // row no longer has the values read; otherwise the engine's own message stands alone.
        if (e.hasCode(codigo::conflitoAtualizacao) && !e.hasCode(codigo::esperaEsgotada) && !linhaIntacta(del.orig, cols))
            error.conflito = true;
        return false;
    } catch (const std::exception& e) {
        error.message = e.what();
        return false;
    }
    return true;
}

bool DataSet::recarregarRegistro() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    if (view_.empty()) return false;
    const int rowIdx = view_[cursor_];
    Row& r = rows_[rowIdx];
    // A new row is not there to be read, and one already written in the open transaction is left
    // for settle to decide.
    if (r.status == Row::Status::Inserted || r.pending) return true;
    const std::vector<int> keyCols = colunasChave();
    if (keyCols.empty()) throw DataSetError(name_ + ": Unable to find record. No key specified");
    std::vector<int> cols;
    std::string lista;
    for (int i = 0; i < fieldCount(); ++i) {
        if (fields_[i].readOnly) continue;
        cols.push_back(i);
        lista += (lista.empty() ? "" : ", ") + quoteIdent(fields_[i].origin);
    }
    std::vector<Value> vals;
    // The search uses the key alone: the point is to find the row even when its other values have
    // changed.
    Query q(*conn_, "SELECT " + lista + " FROM " + quoteIdent(updateTable()) + condicaoOtimista(r.orig, keyCols, vals));
    for (std::size_t i = 0; i < vals.size(); ++i) q.params().at(i) = vals[i];
    q.open();
    if (q.eof()) {
        q.close();
        // The row no longer exists in the database, so it leaves without an entry in deleted_. The
        // indices of the later rows shift, hence the rebuild of the view, and r must not be used
        // after this.
        rows_.erase(rows_.begin() + rowIdx);
        const int pos = cursor_;
        rebuildView();
        setCursor(std::min(pos, static_cast<int>(view_.size()) - 1));
        eof_ = bof_ = view_.empty();
        notify(Change::Reset);
        return false;
    }
    for (std::size_t k = 0; k < cols.size(); ++k) {
        const int i = cols[k];
        const Value agora = q.value(static_cast<int>(k));
        // A column the user has not touched takes the new value, an edited one keeps the edit, and
        // orig follows the database in both cases. Read as 10, edited to 12 and now 11 in the
        // table, it ends with 12 over 11, and the next UPDATE looks for 11.
        if (r.cur[i] == r.orig[i]) r.cur[i] = agora;
        r.orig[i] = agora;
    }
    q.close();
    r.status = r.cur == r.orig ? Row::Status::Clean : Row::Status::Modified;
    notify(Change::Reset);
    return true;
}

int DataSet::applyUpdates(int maxErrors) {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    applyErrors_.clear();
    if (!conn_ || updateTable().empty()) throw DataSetError(name_ + ": Unable to find table name");
    // Joins the caller's transaction; one of its own is rolled back by any error on the way.
    Transacao transacao(*conn_);
    int errors = 0;
    // Runs parallel to applyErrors_: for each refusal, whether it was a deletion and the index of
    // its row, for reconcile to find it. The npos default marks a row that reconcile must leave
    // alone.
    std::vector<Refusal> where;
    auto refused = [&](const std::vector<Value>& row, ApplyError err, ApplyError::Kind kind = ApplyError::Kind::Modify,
                       Refusal at = {false, std::string::npos}) {
        err.row = row;
        err.kind = kind;
        applyErrors_.push_back(std::move(err));
        where.push_back(at);
        ++errors;
        // A negative limit never stops the run. With 0 the first refusal does, and with 2 the
        // third.
        return maxErrors >= 0 && errors > maxErrors;
    };
    bool stop = false;
    // Deletions go before inserts and updates, so a key freed by a deleted row can be used again
    // in the same run.
    for (auto& d : deleted_) {
        // Already written by an earlier call in the same transaction; a second DELETE would find
        // no row and look like a conflict.
        if (d.pending) continue;
        ApplyError err;
        if (applyDelete(d, err)) d.pending = true;
        else if ((stop = refused(d.orig, err, ApplyError::Kind::Delete,
                                 {true, static_cast<std::size_t>(&d - deleted_.data())})))
            break;
    }
    for (std::size_t ri = 0; ri < rows_.size(); ++ri) {
        Row& r = rows_[ri];
        if (stop) break;
        if (r.status == Row::Status::Clean) continue;
        ApplyError err;
        if (r.pending) {
            // Edited after its write: write the edit over what that write left.
            if (!r.editedAfterApply) continue;
            // Within this transaction the table holds what the earlier write left, so that takes
            // the place of the original values; comparing with r.orig would find no row.
            Row again(r.cur, r.applied, Row::Status::Modified);
            if (applyRow(again, err)) {
                r.applied = r.cur;
                r.editedAfterApply = false;
            } else {
                stop = refused(r.cur, err);
            }
            continue;
        }
        // Saved first because applyRow may put keys from the database into r.cur. A rollback
        // brings these values back.
        r.beforeApply = r.cur;
        if (applyRow(r, err)) {
            r.pending = true;
            r.applied = r.cur;
        } else {
            stop = refused(r.cur, err,
                           r.status == Row::Status::Inserted ? ApplyError::Kind::Insert : ApplyError::Kind::Modify,
                           {false, ri});
        }
    }
    // Must come before the commit: settle then erases the written deletions, and the indices in
    // `where` would no longer fit deleted_.
    if (onApplyError && !applyErrors_.empty()) reconcile(where);
    // In a transaction of the caller nothing is ended here: the written rows stay pending until
    // the caller commits or rolls back, and settle then runs.
    if (transacao.propria()) {
        // Own transaction: keep what was written unless refusals passed the limit.
        if (maxErrors >= 0 && errors > maxErrors) transacao.rollback();
        else transacao.commit();
    }
    notify(Change::Reset);
    return errors;
}

void DataSet::settle(bool committed) {
    bool any = false;
    for (auto& r : rows_) {
        if (!r.pending) continue;
        any = true;
        r.pending = false;
        // What the write left is now the stored state, and the row remains Modified, so the next
        // applyUpdates sends just the later edit.
        if (committed && r.editedAfterApply) {
            r.orig = r.applied;  // the later edit still waits for its write
            r.status = Row::Status::Modified;
        } else if (committed) {
            r.orig = r.cur;
            r.status = Row::Status::Clean;
        } else if (!r.editedAfterApply) {
            // The status is not touched, so the row still counts as a change and is written again
            // by the next applyUpdates.
            r.cur = r.beforeApply;
        } else {
            // Keep the later edits; only keys the database handed out go back.
            for (int i = 0; i < fieldCount(); ++i)
                if (fields_[i].inKey && r.cur[i] == r.applied[i]) r.cur[i] = r.beforeApply[i];
        }
        r.editedAfterApply = false;
        r.beforeApply.clear();
        r.applied.clear();
    }
    if (committed) {
        std::erase_if(deleted_, [](const Deleted& d) { return d.pending; });
        // The deletions left were not written. Rows they refer to that were pending are now really
        // in the table, so what was noted for a rollback no longer applies.
        for (auto& d : deleted_) {
            d.dropOnRollback = false;
            d.origOnRollback.clear();
        }
    } else {
        // The row was inserted and removed within the transaction that has just been undone, so
        // there is nothing left to delete.
        std::erase_if(deleted_, [](const Deleted& d) { return d.dropOnRollback; });
        for (auto& d : deleted_) {
            d.pending = false;
            // For a row read as 5, written as 6 and then removed, the deletion looked for 6. After
            // the rollback the table has 5 again, and the deletion must look for that.
            if (!d.origOnRollback.empty()) d.orig = std::move(d.origOnRollback);
            d.origOnRollback.clear();
        }
    }
    if (any) notify(Change::Reset);
}

// ---- search, index and filter ----

std::vector<int> DataSet::indexColumns() const {
    std::vector<int> cols;
    for (const auto& n : splitFields(indexFields_)) {
        int i = fieldIndex(n);
        if (i < 0) throw DataSetError(name_ + ": Field '" + n + "' not found");
        cols.push_back(i);
    }
    return cols;
}

bool DataSet::rowVisible(std::size_t r) const {
    if (!filtered_ || !filter_) return true;
    // The filter reads the dataset through value, which this pointer directs to the row under
    // test. It has to be cleared even when the filter throws, or later reads would keep returning
    // this row.
    filterRow_ = &rows_[r].cur;
    bool ok = false;
    try {
        ok = filter_(*this);
    } catch (...) {
        filterRow_ = nullptr;
        throw;
    }
    filterRow_ = nullptr;
    return ok;
}

// Rows in index order; rows with equal keys keep the order of the rows (a new row after the
// older ones).
bool DataSet::sortsBefore(const EntradaVista& a, const EntradaVista& b) const {
    // Different prefixes settle the order without touching the rows; equal or absent ones fall
    // through to the values of the index columns.
    if (a.temPrefixo && b.temPrefixo && a.prefixo != b.prefixo) return a.prefixo < b.prefixo;
    for (int c : indexCols_) {
        const int cmp = Value::compare(rows_[a.linha].cur[c], rows_[b.linha].cur[c]);
        if (cmp) return cmp < 0;
    }
    // std::sort does not keep equal elements in order, so the row number decides. It also gives
    // every row one definite place, which placeInView relies on. With no index columns it is the
    // whole order.
    return a.linha < b.linha;
}

EntradaVista DataSet::viewEntry(int rowIdx) const {
    // Only the first index column gives the prefix, and the entry stores it. Another index, or a
    // changed value in that column, therefore needs a new entry.
    EntradaVista e = indexCols_.empty() ? EntradaVista{}
                                        : keyPrefix(fields_[indexCols_[0]].type, rows_[rowIdx].cur[indexCols_[0]]);
    e.linha = rowIdx;
    return e;
}

int DataSet::placeInView(int rowIdx) {
    const EntradaVista e = viewEntry(rowIdx);
    // The row must not be in the view yet, and the others must be sorted by the present index.
    const std::size_t pos = view_.partitionPoint([&](const EntradaVista& r) { return sortsBefore(r, e); });
    view_.insert(pos, e);
    return static_cast<int>(pos);
}

void DataSet::rebuildView() {
    // Resolved before the entries are built, since both viewEntry and sortsBefore read indexCols_.
    indexCols_.clear();
    if (!indexFields_.empty() && !fields_.empty()) indexCols_ = indexColumns();
    std::vector<EntradaVista> visible;
    for (std::size_t r = 0; r < rows_.size(); ++r)
        if (rowVisible(r)) visible.push_back(viewEntry(static_cast<int>(r)));
    if (!indexCols_.empty())
        std::sort(visible.begin(), visible.end(),
                  [&](const EntradaVista& a, const EntradaVista& b) { return sortsBefore(a, b); });
    view_.assign(visible);
    // The cursor keeps its position, not its row, and nobody is notified. Callers that want the
    // same row must look for it and call setCursor.
    if (cursor_ >= static_cast<int>(view_.size())) cursor_ = static_cast<int>(view_.size()) - 1;
    if (cursor_ < 0 && !view_.empty()) cursor_ = 0;
}

bool DataSet::locate(std::string_view fieldList, const std::vector<Value>& values, LocateOptions opt) {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    std::vector<int> cols;
    for (const auto& n : splitFields(fieldList)) {
        int i = fieldIndex(n);
        if (i < 0) throw DataSetError(name_ + ": Field '" + n + "' not found");
        cols.push_back(i);
    }
    if (cols.size() != values.size()) throw DataSetError(name_ + ": Number of values does not match the fields");
    auto matches = [&](int r) {
        const auto& row = rows_[r].cur;
        for (std::size_t k = 0; k < cols.size(); ++k) {
            const Value& have = row[cols[k]];
            const Value& want = values[k];
            if (opt.partialKey && want.type() == ValueType::Text && !have.isNull()) {
                QString h = have.toQString(), w = want.toQString();
                // A partial key asks only that the text begin with the one wanted; values that are
                // not text still have to be equal.
                if (!h.startsWith(w, opt.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive)) return false;
            } else if (Value::compare(have, want, opt.caseInsensitive) != 0 || have.isNull() != want.isNull()) {
                return false;
            }
        }
        return true;
    };
    // The view is in the order of the index: when the fields lead it and the values compare as
    // the index does, the first match is where the values would go.
    bool byHalves = !opt.partialKey && !opt.caseInsensitive && !cols.empty() && cols.size() <= indexCols_.size();
    // The fields must be the first ones of the index, in its order: with an index on A;B, a search
    // for A or for A;B can go by halves, but one for B alone cannot.
    for (std::size_t k = 0; k < cols.size() && byHalves; ++k)
        byHalves = cols[k] == indexCols_[k] && sameKind(fields_[cols[k]].type, values[k]);
    // The size of the view stands for "not found" in both branches. In that case the cursor does
    // not move.
    std::size_t v = view_.size();
    if (byHalves) {
        const EntradaVista want = keyPrefix(fields_[cols[0]].type, values[0]);
        v = view_.partitionPoint([&](const EntradaVista& e) {
            // The same shortcut as in sortsBefore. It has to agree with the order the view was
            // sorted in, or the halving would go to the wrong side.
            if (e.temPrefixo && want.temPrefixo && e.prefixo != want.prefixo) return e.prefixo < want.prefixo;
            const int r = e.linha;
            for (std::size_t k = 0; k < cols.size(); ++k) {
                const int cmp = Value::compare(rows_[r].cur[cols[k]], values[k]);
                if (cmp) return cmp < 0;
            }
            return false;
        });
        // The search gives the first row not below the values, which need not be equal to them: in
        // 10, 20, 20, 30 a search for 20 stops at position 1 and matches, while one for 25 stops
        // at 30 and does not.
        if (v < view_.size() && !matches(view_[v])) v = view_.size();
    } else {
        v = view_.findIf(matches);
    }
    if (v == view_.size()) return false;
    setCursor(static_cast<int>(v));
    eof_ = bof_ = false;
    return true;
}

void DataSet::setIndexFieldNames(std::string_view fieldList) {
    indexFields_ = std::string(fieldList);
    if (!active()) return;
    // The row is remembered by its index in rows_, which sorting does not change, so the cursor
    // stays on the same record wherever it lands.
    int rowIdx = view_.empty() ? -1 : view_[cursor_];
    rebuildView();
    const std::size_t at = view_.find(rowIdx);
    setCursor(at == view_.size() ? 0 : static_cast<int>(at));
    notify(Change::Reset);
}

bool DataSet::findKey(const std::vector<Value>& values) {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    auto cols = indexColumns();
    if (cols.empty()) throw DataSetError(name_ + ": No index currently active");
    // Fewer values than index columns search by the leading ones and find the first row of that
    // group; values beyond the columns are ignored.
    std::size_t n = std::min(cols.size(), values.size());
    const std::size_t at = view_.partitionPoint([&](const EntradaVista& e) {
        const int r = e.linha;
        for (std::size_t k = 0; k < n; ++k) {
            int cmp = Value::compare(rows_[r].cur[cols[k]], values[k]);
            if (cmp) return cmp < 0;
        }
        return false;
    });
    if (at == view_.size()) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (Value::compare(rows_[view_[at]].cur[cols[k]], values[k]) != 0) return false;
    setCursor(static_cast<int>(at));
    eof_ = bof_ = false;
    return true;
}

void DataSet::setFilter(Filter f) {
    filter_ = std::move(f);
    // While filtering is off the filter is only stored, and setFiltered puts it to use later.
    if (active() && filtered_) {
        rebuildView();
        setCursor(0);
        eof_ = bof_ = view_.empty();
        notify(Change::Reset);
    }
}

void DataSet::setFiltered(bool on) {
    filtered_ = on;
    if (active()) {
        rebuildView();
        setCursor(0);
        eof_ = bof_ = view_.empty();
        notify(Change::Reset);
    }
}

// ---- observers ----

int DataSet::addObserver(std::function<void(Change)> obs) {
    int id = nextObserver_++;
    observers_.emplace_back(id, std::move(obs));
    return id;
}

void DataSet::removeObserver(int id) {
    std::erase_if(observers_, [id](const auto& p) { return p.first == id; });
}

void DataSet::notify(Change c) {
    if (updating_ > 0) {
        // During an update just two facts are kept: whether the position moved, and whether
        // anything else happened. Row, Inserted and Removed all turn into one Reset, since
        // changedRow_ can describe only one change.
        if (c == Change::Position) heldPosition_ = true;
        else heldReset_ = true;
        return;
    }
    // The loop runs over a copy because an observer may add or remove observers while being
    // called. One removed during the round is still called in it.
    auto obs = observers_;
    for (auto& [id, f] : obs) f(c);
}

void DataSet::beginUpdate() { ++updating_; }

void DataSet::endUpdate() {
    // Calls nest, and only the outermost end sends anything: a hundred posts inside one pair give
    // at most one Reset and one Position. An end without a begin does nothing.
    if (updating_ == 0 || --updating_ > 0) return;
    const bool reset = heldReset_, position = heldPosition_;
    // Cleared before notifying, so that an observer that opens and closes an update of its own
    // does not send the same changes again.
    heldReset_ = heldPosition_ = false;
    if (reset) notify(Change::Reset);
    if (position) notify(Change::Position);
}

// ---- reconcile and change log ----

void DataSet::reconcile(const std::vector<Refusal>& where) {
    // Rows to be dropped are only noted during the loop, because erasing at once would shift the
    // indices that later refusals refer to.
    std::vector<std::size_t> dropRows, dropDeleted;
    std::vector<Row> restored;
    for (std::size_t e = 0; e < applyErrors_.size() && e < where.size(); ++e) {
        const ApplyAction action = onApplyError(*this, applyErrors_[e]);
        const Refusal& at = where[e];
        // A row edited again after an earlier write of the same transaction stays as it is.
        if (action == ApplyAction::Skip || at.index == std::string::npos) continue;
        if (at.deletion) {
            // For a refused deletion only Cancel has an effect, bringing the row back unchanged;
            // otherwise it stays in deleted_ for the next applyUpdates.
            if (action != ApplyAction::Cancel) continue;
            restored.emplace_back(deleted_[at.index].orig, deleted_[at.index].orig);
            dropDeleted.push_back(at.index);
            continue;
        }
        Row& r = rows_[at.index];
        if (action == ApplyAction::Correct) {
            // The handler receives the error by reference and may correct its row. The corrected
            // values are not sent here: the row remains changed and goes out with the next
            // applyUpdates. A row of another size is ignored.
            if (applyErrors_[e].row.size() == r.cur.size()) r.cur = applyErrors_[e].row;
        } else if (r.status == Row::Status::Inserted) {
            dropRows.push_back(at.index);
        } else {
            r.cur = r.orig;
            r.status = Row::Status::Clean;
        }
    }
    // No row was added or removed, so the indices in the view still hold and it need not be
    // rebuilt.
    if (dropRows.empty() && dropDeleted.empty()) {
        notify(Change::Reset);
        return;
    }
    // Erased from the highest index down, so the smaller ones stay valid: with 2 and 5 to drop,
    // erasing 2 first would make 5 point to the row that was 6.
    std::sort(dropRows.rbegin(), dropRows.rend());
    for (std::size_t i : dropRows) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
    for (auto& r : restored) rows_.push_back(std::move(r));
    std::sort(dropDeleted.rbegin(), dropDeleted.rend());
    for (std::size_t i : dropDeleted) deleted_.erase(deleted_.begin() + static_cast<std::ptrdiff_t>(i));
    rebuildView();
    setCursor(std::min(std::max(cursor_, 0), static_cast<int>(view_.size()) - 1));
    notify(Change::Reset);
}

void DataSet::mergeChangeLog() {
    requireActive();
    if (state_ != DataSetState::Browse) post();
    for (auto& r : rows_) {
        // The present values are taken as if they had just been read, and nothing is written to
        // the database. With the pending marks cleared too, a later settle passes these rows by.
        r.orig = r.cur;
        r.status = Row::Status::Clean;
        r.pending = false;
        r.editedAfterApply = false;
        r.beforeApply.clear();
        r.applied.clear();
    }
    deleted_.clear();
    notify(Change::Reset);
}

}  // namespace db
