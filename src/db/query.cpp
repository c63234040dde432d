/*
 * Runs SQL statements on a Firebird connection and turns the rows they return into Value objects.
 * setSql stores the text and its parameter names, prepare compiles it for the current attachment
 * and reads the column layout, and open or execute build an input message, run it and decode the
 * output buffer into row_. Both begin by closing the previous run and asking the connection for a
 * transaction, which is committed or rolled back here only if it came marked as owned. The column
 * layout, output metadata and output buffer in Impl belong together and are filled by the same
 * prepare.
 */
#include "db/query.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "db/fbapi.h"
#include "db/sqltext.h"
#include "db/win1252.h"

using namespace Firebird;

namespace db {
namespace {

// Where one output column sits in the row buffer and how to read it. Offsets are byte positions
// from the buffer's start; scale is the engine's own, so two decimal places are stored as -2.
struct Col {
    unsigned type = 0, sub = 0, offset = 0, nullOffset = 0, length = 0, charset = 0;
    int scale = 0;
    unsigned maxChars = 0;  // CHAR width in characters
};

// The low byte of the engine's value is the character set and the byte above it the collation,
// hence the mask. Sets other than these two count as one byte per character.
unsigned bytesPerChar(unsigned charset) {
    switch (charset & 0xFF) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
    }
}

// A non-zero scale turns a whole-number storage type into Numeric: a LONG with scale -2 is a
// two-decimal amount, not an Integer. The type must arrive with its nullable bit cleared, as
// prepare stores it.
FieldType fieldType(const Col& c) {
    switch (c.type) {
    case SQL_TEXT: return FieldType::FixedText;
    case SQL_VARYING: return FieldType::Text;
    case SQL_SHORT: return c.scale ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG: return c.scale ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return c.scale ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_BLOB: return c.sub == 1 ? FieldType::TextBlob : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Text;
    }
}

// Cuts a UTF-8 text to at most n characters.
std::size_t utf8Prefix(const char* p, std::size_t len, std::size_t n) {
    // The first byte of a UTF-8 sequence tells its length, so the loop steps from character to
    // character: 0xC3 starts a two-byte one. The final min keeps the result within len when the
    // text ends inside a sequence.
    std::size_t i = 0, chars = 0;
    while (i < len && chars < n) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    return std::min(i, len);
}

// A negative scale gives a Decimal: 12345 with scale -2 becomes 123.45. A positive one multiplies
// back to a whole number: 5 with scale 2 becomes 500.
Value scaled(std::int64_t units, int scale) {
    if (scale < 0) return Value(Decimal(units, -scale));
    if (scale > 0) {
        for (int i = 0; i < scale; ++i) units *= 10;
    }
    return Value(units);
}

// Text BLOBs are converted by the engine to the connection's character set when read;
// when written, the BPB says they arrive in UTF8.
const unsigned char kTextWriteBpb[] = {isc_bpb_version1, isc_bpb_source_type, 1, 1, isc_bpb_source_interp, 1, 4};
// Same layout as the block above, but its last byte is the number in kCharsetWin1252, so the
// engine converts from that set instead of UTF8.
const unsigned char kTextWriteBpb1252[] = {isc_bpb_version1, isc_bpb_source_type, 1, 1, isc_bpb_source_interp, 1, 53};
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kCharsetWin1252 = 53;

// Reads the whole BLOB into memory. The id is opened under tx, so this must run before that
// transaction ends.
std::string readBlob(IAttachment* att, ITransaction* tx, ISC_QUAD* id) {
    return fb::call([&](ThrowStatusWrapper& st) {
        IBlob* blob = att->openBlob(&st, tx, id, 0, nullptr);
        std::string out;
        char buf[32768];
        try {
            for (;;) {
                unsigned got = 0;
                int r = blob->getSegment(&st, sizeof buf, buf, &got);
                // A segment longer than the buffer comes in parts under another result code, so
                // only NO_DATA ends the loop: 40000 bytes arrive as 32768 and then 7232.
                if (r == IStatus::RESULT_NO_DATA) break;
                out.append(buf, got);
            }
            blob->close(&st);
        } catch (...) {
            // A successful close also gives up the interface; when something throws before that,
            // the reference is still held and has to be dropped here.
            blob->release();
            throw;
        }
        return out;
    });
}

// Creates a BLOB under tx and returns its id, which buildInput places in the message instead of
// the data. Empty data skips the loop and yields an empty BLOB, not a null. A text must already be
// in the character set that win1252 selects, since the BPB declares it so.
ISC_QUAD writeBlob(IAttachment* att, ITransaction* tx, const std::string& data, bool text, bool win1252) {
    return fb::call([&](ThrowStatusWrapper& st) {
        ISC_QUAD id{};
        IBlob* blob = !text     ? att->createBlob(&st, tx, &id, 0, nullptr)
                      : win1252 ? att->createBlob(&st, tx, &id, sizeof kTextWriteBpb1252, kTextWriteBpb1252)
                                : att->createBlob(&st, tx, &id, sizeof kTextWriteBpb, kTextWriteBpb);
        try {
            // A segment's length has to fit in 16 bits, so the data goes in pieces: 70000 bytes
            // are sent as 32768, 32768 and 4464.
            for (std::size_t off = 0; off < data.size(); off += 32768) {
                unsigned n = static_cast<unsigned>(std::min<std::size_t>(32768, data.size() - off));
                blob->putSegment(&st, n, data.data() + off);
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        return id;
    });
}

// Whether the statement changes the database's structure (its first word, blanks and comments
// skipped): the column types read before it may no longer hold. EXECUTE BLOCK and a procedure
// may change it through EXECUTE STATEMENT, which their text does not show.
bool mudaEstrutura(std::string_view sql) {
    // i never passes sql.size(), which substr needs in order not to throw; at the very end it
    // returns an empty view and the loop breaks.
    std::size_t i = 0;
    for (;;) {
        while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n')) ++i;
        if (sql.substr(i, 2) == "--") {
            // i stops on the line break itself, which the blank-skipping loop consumes on the next
            // turn. A comment that runs to the end of the text leaves no first word, hence false.
            i = sql.find('\n', i);
            if (i == std::string_view::npos) return false;
        } else if (sql.substr(i, 2) == "/*") {
            i = sql.find("*/", i + 2);
            if (i == std::string_view::npos) return false;
            i += 2;
        } else {
            break;
        }
    }
    // Clearing bit 0x20 makes an ASCII letter upper case, so "create table" yields "CREATE". The
    // word ends at the first non-letter and is compared whole.
    std::string palavra;
    while (i < sql.size() && ((sql[i] >= 'A' && sql[i] <= 'Z') || (sql[i] >= 'a' && sql[i] <= 'z')))
        palavra += static_cast<char>(sql[i++] & ~0x20);
    return palavra == "ALTER" || palavra == "CREATE" || palavra == "RECREATE" || palavra == "DROP" ||
           palavra == "EXECUTE";
}

}  // namespace

// State behind a Query. rs is set only while a cursor is open, and tx from the start of a run
// until endTransaction. stmt outlives both, so the same text can run again without a new prepare.
struct Query::Impl {
    IAttachment* att = nullptr;  // the attachment the statement was prepared on
    // Compared together with att, because a new attachment may be allocated at the address of an
    // old one.
    std::uint64_t attSerial = 0;
    IStatement* stmt = nullptr;
    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    unsigned stmtType = 0;
    std::vector<Col> cols;
    // One output message: fetchNext and execute write into it and decodeRow reads it by the
    // offsets in cols.
    std::vector<unsigned char> outBuf;
    IResultSet* rs = nullptr;
    ITransaction* tx = nullptr;
    // True when this query must end tx itself; otherwise endTransaction merely forgets the
    // pointer.
    bool ownTx = false;
    // The text after parseNamedParams, still in UTF-8; setSql compares against it to decide
    // whether the prepared statement can stay.
    std::string parsedSql;

    // Frees the statement and its metadata and clears the pointers, so a second call does nothing.
    // The cursor must be closed beforehand; the callers see to that. A failed free falls back to
    // dropping the reference and is not reported.
    void releaseStatement() {
        if (outMeta) outMeta->release();
        if (inMeta) inMeta->release();
        if (stmt) {
            try {
                fb::call([&](ThrowStatusWrapper& st) { stmt->free(&st); });
            } catch (...) {
                stmt->release();
            }
        }
        outMeta = inMeta = nullptr;
        stmt = nullptr;
        att = nullptr;
    }

    // Ends the current run's transaction: commit when ok, rollback otherwise. One that is not
    // owned is left open for its owner.
    void endTransaction(bool ok) {
        if (!tx) return;
        ITransaction* t = tx;
        // Cleared before anything can throw, so a later close does not try to end the same
        // transaction again.
        tx = nullptr;
        if (!ownTx) return;
        if (ok) {
            try {
                fb::call([&](ThrowStatusWrapper& st) { t->commit(&st); });
                return;
            } catch (...) {
                try {
                    fb::call([&](ThrowStatusWrapper& st) { t->rollback(&st); });
                } catch (...) {
                    t->release();
                }
                // The inner handler has finished by now, so this rethrows the commit's error, not
                // one from the rollback.
                throw;
            }
        }
        // A rollback failure is swallowed because the callers that pass false are about to rethrow
        // the error that led here.
        try {
            fb::call([&](ThrowStatusWrapper& st) { t->rollback(&st); });
        } catch (...) {
            t->release();
        }
    }
};

Query::Query(Connection& conn) : conn_(conn), d_(std::make_unique<Impl>()) {}

Query::Query(Connection& conn, std::string_view sql) : Query(conn) { setSql(sql); }

Query::~Query() {
    // close may commit and so may throw, and an exception leaving a destructor would terminate the
    // program. The statement is released afterwards, once its cursor is gone.
    try {
        close();
    } catch (...) {
    }
    d_->releaseStatement();
}

// Changing the text closes an open cursor, which also commits an owned transaction. Parameter
// names are set anew in any case, but the prepared statement is dropped only if the parsed text
// differs.
void Query::setSql(std::string_view sql) {
    if (active()) close();
    sql_ = std::string(sql);
    std::vector<std::string> names;
    std::string parsed = parseNamedParams(sql_, names);
    params_.setNames(std::move(names), lugaresDia(parsed));
    if (parsed != d_->parsedSql) {
        d_->releaseStatement();
        d_->parsedSql = std::move(parsed);
    }
}

bool Query::active() const { return d_->rs != nullptr; }

// The plan exists only once the statement has been prepared, so before the first open or execute
// the result is empty.
std::string Query::plano() const {
    if (!d_->stmt) return {};
    return fb::call([&](ThrowStatusWrapper& st) {
        const char* p = d_->stmt->getPlan(&st, false);
        return std::string(p ? p : "");
    });
}

// Returns the first match, so when a join yields two columns of the same name the later one can be
// reached only by its index. Before the first prepare there are no fields and the result is -1.
int Query::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (sqltext::sameName(fields_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// The reference points into row_, whose values the next fetch overwrites; copy the value to keep
// it longer.
const Value& Query::value(std::string_view name) const {
    int i = fieldIndex(name);
    if (i < 0) throw DataSetError("Field '" + std::string(name) + "' not found");
    return row_[i];
}

// Needs tx to be set, since the statement is compiled under it. Returns at once while the same
// attachment is in use, leaving the column layout as it was; after a reconnection the old
// statement is released and everything is read again.
void Query::prepare() {
    IAttachment* att = conn_.attachment();
    if (d_->stmt && d_->att == att && d_->attSerial == conn_.attachmentSerial()) return;
    d_->releaseStatement();
    fb::call([&](ThrowStatusWrapper& st) {
        // The engine reads the statement text in the connection's character set, so on a WIN1252
        // connection it is converted just for this call.
        const std::string texto = conn_.textoWin1252() ? win1252::deUtf8(d_->parsedSql) : d_->parsedSql;
        d_->stmt = att->prepare(&st, d_->tx, 0, texto.c_str(), conn_.params().dialect,
                                IStatement::PREPARE_PREFETCH_METADATA);
        d_->att = att;
        d_->attSerial = conn_.attachmentSerial();
        d_->stmtType = d_->stmt->getType(&st);
        d_->inMeta = d_->stmt->getInputMetadata(&st);
        d_->outMeta = d_->stmt->getOutputMetadata(&st);
        IMessageMetadata* m = d_->outMeta;
        unsigned n = m->getCount(&st);
        d_->cols.assign(n, Col{});
        fields_.assign(n, FieldDef{});
        for (unsigned i = 0; i < n; ++i) {
            Col& c = d_->cols[i];
            // The lowest bit only says that the column may be null. With it cleared, 449 becomes
            // 448, which is SQL_VARYING, and the switches can compare directly.
            c.type = m->getType(&st, i) & ~1u;
            c.sub = static_cast<unsigned>(m->getSubType(&st, i));
            c.offset = m->getOffset(&st, i);
            c.nullOffset = m->getNullOffset(&st, i);
            c.length = m->getLength(&st, i);
            c.scale = m->getScale(&st, i);
            c.charset = m->getCharSet(&st, i);
            // The engine gives the length in bytes: a CHAR(10) in UTF8 has length 40, and 40 / 4
            // gives back 10.
            c.maxChars = c.length / bytesPerChar(c.charset);
            FieldDef& f = fields_[i];
            f.name = m->getAlias(&st, i);
            f.relation = m->getRelation(&st, i);
            f.origin = m->getField(&st, i);
            f.type = fieldType(c);
            // Fields show the count of decimal places as a positive number: engine scale -2
            // becomes 2.
            f.scale = c.scale < 0 ? -c.scale : 0;
            f.size = (c.type == SQL_TEXT || c.type == SQL_VARYING) ? static_cast<int>(c.maxChars)
                                                                  : static_cast<int>(c.length);
            f.required = !m->isNullable(&st, i);
            // An expression such as a sum has no source column, so there is nothing to write back
            // to.
            f.readOnly = f.origin.empty();
        }
        d_->outBuf.assign(m->getMessageLength(&st), 0);
    });
    // Gives the row as many values as there are columns; decodeRow indexes both with the same i.
    row_.assign(d_->cols.size(), Value());
}

namespace {

// Builds the input message: each value travels in its own type and the engine converts it,
// so a text that is not a date fails with the engine's own conversion error. A whole day
// at a day's end that the engine compares with a TIMESTAMP travels as the day's last instant.
struct InputMessage {
    // Stays null, with buf empty, when the statement takes no parameters; open and execute then
    // pass null for both. Being released in the destructor, it is also freed when the run throws.
    IMessageMetadata* meta = nullptr;
    std::vector<unsigned char> buf;
    ~InputMessage() {
        if (meta) meta->release();
    }
};

// Sorts the engine's declared type into the kinds Params uses to decide how a day is sent. A BLOB
// counts as text only with subtype 1.
TipoEntrada tipoEntrada(unsigned declType, int subType) {
    switch (declType) {
    case SQL_TYPE_DATE: return TipoEntrada::Data;
    case SQL_TIMESTAMP: return TipoEntrada::Timestamp;
    case SQL_TEXT:
    case SQL_VARYING: return TipoEntrada::Texto;
    case SQL_BLOB: return subType == 1 ? TipoEntrada::Texto : TipoEntrada::Outro;
    default: return TipoEntrada::Outro;
    }
}

// Works in two passes, because offsets are known only once every type is settled: the first
// describes the parameters and writes the BLOBs under tx, the second fills the buffer. Surplus
// values are ignored; too few raise an error.
void buildInput(InputMessage& msg, IMessageMetadata* declared, const Params& original, IAttachment* att,
                ITransaction* tx, bool win1252, const std::string& sql) {
    // On a WIN1252 connection every text goes out as Windows-1252 bytes.
    Params convertidos;
    // Works on a copy so that the caller's parameters stay in UTF-8. Bytes values are left alone,
    // being raw data.
    if (win1252) {
        convertidos = original;
        for (std::size_t i = 0; i < convertidos.size(); ++i) {
            Value& v = convertidos.at(i);
            if (v.type() == ValueType::Text) v = Value(win1252::deUtf8(v.text()));
        }
    }
    const Params& params = win1252 ? convertidos : original;
    unsigned n = fb::call([&](ThrowStatusWrapper& st) { return declared->getCount(&st); });
    if (n == 0) return;
    // Names the first parameter left without a value: with two values for three places it reports
    // parameter 3.
    if (params.size() < n)
        throw DataSetError("No value for parameter " + std::to_string(params.size() + 1));
    std::vector<ISC_QUAD> blobs(n);
    std::vector<bool> ultimoInstante(n, false);
    fb::call([&](ThrowStatusWrapper& st) {
        // The builder starts from the declared parameters, so whatever is not set below keeps its
        // declared value.
        IMetadataBuilder* b = declared->getBuilder(&st);
        try {
            for (unsigned i = 0; i < n; ++i) {
                const Value& v = params.at(i);
                unsigned declType = declared->getType(&st, i) & ~1u;
                bool declBlob = declType == SQL_BLOB;
                const TipoEntrada tipo = tipoEntrada(declType, declared->getSubType(&st, i));
                const bool textBlob = declBlob && tipo == TipoEntrada::Texto;
                const EnvioDia envio = original.envioDia(i, tipo);
                if (envio == EnvioDia::Recusa) throw InstrucaoRecusada(original.motivoRecusa(i, tipo), sql);
                if (v.isNull()) {
                    // Keeps the declared type with the nullable bit added; the second pass then
                    // writes just the null flag.
                    b->setType(&st, i, declType | 1u);
                    continue;
                }
                if (declBlob) {
                    // Bytes go in as they are and other values as their text. The id is kept in
                    // blobs until the second pass knows where to place it.
                    blobs[i] = writeBlob(att, tx, v.type() == ValueType::Bytes ? v.bytes().data : v.toPlainString(), textBlob,
                                         win1252);
                    b->setType(&st, i, SQL_BLOB | 1u);
                    b->setSubType(&st, i, textBlob ? 1 : 0);
                    b->setLength(&st, i, sizeof(ISC_QUAD));
                    if (textBlob) b->setCharSet(&st, i, win1252 ? kCharsetWin1252 : kCharsetUtf8);
                    continue;
                }
                switch (v.type()) {
                case ValueType::Text:
                case ValueType::Bytes: {
                    std::size_t len = v.type() == ValueType::Text ? v.text().size() : v.bytes().data.size();
                    // The limit counts bytes after conversion, not characters: an accented letter
                    // may take two in UTF-8 but one in Windows-1252. With the two-byte length in
                    // front, 32765 makes 32767.
                    if (len > 32765) throw DataSetError("Parameter value too long");
                    b->setType(&st, i, SQL_VARYING | 1u);
                    // An empty text is declared one byte wide, while the length written in the
                    // second pass is still 0, so it arrives empty.
                    b->setLength(&st, i, static_cast<unsigned>(std::max<std::size_t>(len, 1)));
                    b->setCharSet(&st, i, v.type() != ValueType::Text ? kCharsetOctets
                                          : win1252                ? kCharsetWin1252
                                                                   : kCharsetUtf8);
                    break;
                }
                case ValueType::Integer:
                case ValueType::Decimal:
                    b->setType(&st, i, SQL_INT64 | 1u);
                    b->setLength(&st, i, 8);
                    // Scale is set even for whole numbers, since the builder inherited the
                    // declared one: with -2 left in place, an integer 5 would be read as 0.05. A
                    // Decimal 123.45 goes as 12345 with scale -2.
                    b->setScale(&st, i, v.type() == ValueType::Decimal ? -v.decimal().scale() : 0);
                    break;
                case ValueType::Double:
                    b->setType(&st, i, SQL_DOUBLE | 1u);
                    b->setLength(&st, i, 8);
                    b->setScale(&st, i, 0);
                    break;
                case ValueType::Date:
                    // The message type becomes TIMESTAMP although the value is a Date, so the
                    // second pass needs the flag to avoid reading it as a Timestamp.
                    if (envio == EnvioDia::UltimoInstante) {
                        ultimoInstante[i] = true;
                        b->setType(&st, i, SQL_TIMESTAMP | 1u);
                        b->setLength(&st, i, 8);
                    } else {
                        b->setType(&st, i, SQL_TYPE_DATE | 1u);
                        b->setLength(&st, i, 4);
                    }
                    break;
                case ValueType::Time:
                    b->setType(&st, i, SQL_TYPE_TIME | 1u);
                    b->setLength(&st, i, 4);
                    break;
                case ValueType::Timestamp:
                    b->setType(&st, i, SQL_TIMESTAMP | 1u);
                    b->setLength(&st, i, 8);
                    break;
                case ValueType::Boolean:
                    b->setType(&st, i, SQL_BOOLEAN | 1u);
                    b->setLength(&st, i, 1);
                    break;
                case ValueType::Null: break;
                }
            }
            msg.meta = b->getMetadata(&st);
        } catch (...) {
            b->release();
            throw;
        }
        b->release();
        IMessageMetadata* m = msg.meta;
        msg.buf.assign(m->getMessageLength(&st), 0);
        unsigned char* buf = msg.buf.data();
        for (unsigned i = 0; i < n; ++i) {
            const Value& v = params.at(i);
            unsigned off = m->getOffset(&st, i);
            // The engine reads -1 as null and 0 as a value present.
            auto* nullFlag = reinterpret_cast<short*>(buf + m->getNullOffset(&st, i));
            *nullFlag = v.isNull() ? -1 : 0;
            if (v.isNull()) continue;
            unsigned t = m->getType(&st, i) & ~1u;
            unsigned char* p = buf + off;
            switch (t) {
            // Values are copied with memcpy because the buffer is plain bytes and the fields are
            // placed by the engine's offsets.
            case SQL_BLOB: std::memcpy(p, &blobs[i], sizeof(ISC_QUAD)); break;
            case SQL_VARYING: {
                const std::string& s = v.type() == ValueType::Text ? v.text() : v.bytes().data;
                auto len = static_cast<unsigned short>(s.size());
                // A VARYING field is a two-byte length followed by the bytes, with no terminator.
                std::memcpy(p, &len, 2);
                std::memcpy(p + 2, s.data(), s.size());
                break;
            }
            case SQL_INT64: {
                // The units match the scale declared for this parameter in the first pass.
                std::int64_t u = v.type() == ValueType::Decimal ? v.decimal().units() : v.integer();
                std::memcpy(p, &u, 8);
                break;
            }
            case SQL_DOUBLE: {
                double x = v.floating();
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_TYPE_DATE: {
                // The engine counts days from 17 November 1858, so the Julian day number is
                // shifted by the offset; decodeRow adds it back.
                ISC_DATE d = static_cast<ISC_DATE>(v.date().toJulianDay() - fb::JulianOffset);
                std::memcpy(p, &d, 4);
                break;
            }
            case SQL_TYPE_TIME: {
                // The engine counts time in ten-thousandths of a second: 01:00 is 3600000 ms and
                // becomes 36000000.
                ISC_TIME tm = static_cast<ISC_TIME>(v.time().msecsSinceStartOfDay()) * 10;
                std::memcpy(p, &tm, 4);
                break;
            }
            case SQL_TIMESTAMP: {
                if (ultimoInstante[i]) {
                    // 23:59:59.9999, the engine's last step of the day (in ten-thousandths of a second).
                    ISC_TIMESTAMP x;
                    x.timestamp_date = static_cast<ISC_DATE>(v.date().toJulianDay() - fb::JulianOffset);
                    x.timestamp_time = static_cast<ISC_TIME>(24 * 60 * 60 * 10000 - 1);
                    std::memcpy(p, &x, 8);
                    break;
                }
                const Timestamp& ts = v.timestamp();
                ISC_TIMESTAMP x;
                x.timestamp_date = static_cast<ISC_DATE>(ts.date.toJulianDay() - fb::JulianOffset);
                // A timestamp with no valid time is sent as midnight of its date.
                x.timestamp_time = static_cast<ISC_TIME>(ts.time.isValid() ? ts.time.msecsSinceStartOfDay() : 0) * 10;
                std::memcpy(p, &x, 8);
                break;
            }
            case SQL_BOOLEAN: *p = v.boolean() ? 1 : 0; break;
            default: break;
            }
        }
    });
}

}  // namespace

// Called before a transaction is requested, so a refusal leaves none to undo. The statement may
// not be prepared yet, so no declared type is available and Outro is passed.
void Query::recusaDiaIndeciso() const {
    if (const auto i = params_.diaIndeciso()) throw InstrucaoRecusada(params_.motivoRecusa(*i, TipoEntrada::Outro), sql_);
}

// Leaves the query on its first row, or at eof_ if there is none. The transaction comes first
// because both prepare and the BLOB parameters use it. An error up to the opening of the cursor
// rolls back an owned transaction.
void Query::open() {
    close();
    recusaDiaIndeciso();
    bool own = false;
    d_->tx = conn_.transactionFor(own);
    d_->ownTx = own;
    try {
        prepare();
        // A SELECT ... FOR UPDATE has a statement type of its own, so both are accepted.
        if (d_->stmtType != isc_info_sql_stmt_select && d_->stmtType != isc_info_sql_stmt_select_for_upd)
            throw DataSetError("Cursor not returned from Query");
        InputMessage in;
        buildInput(in, d_->inMeta, params_, d_->att, d_->tx, conn_.textoWin1252(), sql_);
        d_->rs = fb::call([&](ThrowStatusWrapper& st) {
            return d_->stmt->openCursor(&st, d_->tx, in.meta, in.buf.empty() ? nullptr : in.buf.data(), d_->outMeta, 0);
        });
    } catch (...) {
        d_->endTransaction(false);
        throw;
    }
    // close set eof_ to true, and next returns false at once while it is; it must be reset before
    // the first fetch.
    eof_ = false;
    next();
}

namespace {
// Fills row from one output message; cols and row must have the same size. A non-null BLOB is read
// in full right here, so the attachment and transaction that produced the row must still be alive.
void decodeRow(const std::vector<Col>& cols, const unsigned char* buf, std::vector<Value>& row, bool trimChar,
               IAttachment* att, ITransaction* tx, bool win1252) {
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const Col& c = cols[i];
        Value& v = row[i];
        // A non-zero flag means null, and the data bytes are then not read.
        if (*reinterpret_cast<const short*>(buf + c.nullOffset)) {
            v.clear();
            continue;
        }
        const unsigned char* p = buf + c.offset;
        switch (c.type) {
        case SQL_TEXT: {
            const char* s = reinterpret_cast<const char*>(p);
            std::size_t len = c.length;
            // The field is as wide as the longest possible text: 'abc' in a UTF8 CHAR(3) comes as
            // 12 bytes, nine of them padding. Cutting at three characters leaves the declared
            // width.
            if (bytesPerChar(c.charset) > 1) len = utf8Prefix(s, len, c.maxChars);
            if (trimChar)
                while (len && s[len - 1] == ' ') --len;
            // OCTETS columns hold raw bytes, so they skip the conversion to UTF-8.
            if (win1252 && (c.charset & 0xFF) != kCharsetOctets) v = Value(win1252::paraUtf8({s, len}));
            else v.setText(s, len);
            break;
        }
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, p, 2);
            const char* s = reinterpret_cast<const char*>(p + 2);
            if (win1252 && (c.charset & 0xFF) != kCharsetOctets) v = Value(win1252::paraUtf8({s, len}));
            else v.setText(s, len);
            break;
        }
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, p, 2);
            v = c.scale ? scaled(x, c.scale) : Value(static_cast<std::int64_t>(x));
            break;
        }
        case SQL_LONG: {
            std::int32_t x;
            std::memcpy(&x, p, 4);
            v = c.scale ? scaled(x, c.scale) : Value(static_cast<std::int64_t>(x));
            break;
        }
        case SQL_INT64: {
            std::int64_t x;
            std::memcpy(&x, p, 8);
            v = c.scale ? scaled(x, c.scale) : Value(x);
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, 4);
            v = Value(static_cast<double>(x));
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, 8);
            v = Value(x);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, 4);
            v = Value(QDate::fromJulianDay(d + fb::JulianOffset));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, 4);
            // Ten-thousandths become milliseconds and the last digit is dropped: 1239 gives 123
            // ms.
            v = Value(QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, 8);
            v = Value(Timestamp{QDate::fromJulianDay(ts.timestamp_date + fb::JulianOffset),
                                QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10))});
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            std::string data = readBlob(att, tx, &id);
            // Text comes in the connection's character set and is brought to UTF-8 where needed;
            // other subtypes stay raw bytes.
            if (c.sub == 1) v = Value(win1252 ? win1252::paraUtf8(data) : std::move(data));
            else v = Value(Bytes{std::move(data)});
            break;
        }
        case SQL_BOOLEAN: v = Value(*p != 0); break;
        default: v.clear(); break;
        }
    }
}
}  // namespace

namespace {
// A row lock that another transaction still holds at the end of the wait comes back from the
// engine as an update conflict, like a deadlock; a wait that lasted the whole time-out is
// marked as the time-out it is, so that callers can say the record is in use.
DbError comEsperaEsgotada(const DbError& e, int lockTimeout, std::chrono::steady_clock::duration espera) {
    // Without a positive time-out there is no limit to compare with, and an error that already
    // carries the time-out code needs no second mark.
    if (lockTimeout <= 0 || !e.hasCode(codigo::conflitoAtualizacao) || e.hasCode(codigo::esperaEsgotada)) return e;
    // The lock manager counts whole seconds: the wait may end up to one second early.
    const double minimo = std::max(0.0, lockTimeout - 1.05);
    if (std::chrono::duration<double>(espera).count() < minimo) return e;
    std::vector<std::intptr_t> codes = e.codes();
    // The new code goes in front and the engine's codes follow, so hasCode still finds the update
    // conflict too.
    codes.insert(codes.begin(), codigo::esperaEsgotada);
    return DbError(std::string("lock time-out on wait transaction\n-") + e.what(), std::move(codes), e.sqlCode());
}
}  // namespace

// Moves to the next row and decodes it over the last one. At the end the cursor stays open, so
// active() remains true until close.
bool Query::next() {
    if (!d_->rs || eof_) return false;
    int r = fb::call([&](ThrowStatusWrapper& st) { return d_->rs->fetchNext(&st, d_->outBuf.data()); });
    // Engine errors are thrown by the call, so another result here means the end of the rows.
    // Values are cleared but row_ keeps its size, and value() goes on working with nulls.
    if (r != IStatus::RESULT_OK) {
        eof_ = true;
        for (auto& v : row_) v.clear();
        return false;
    }
    decodeRow(d_->cols, d_->outBuf.data(), row_, conn_.params().trimChar, d_->att, d_->tx, conn_.textoWin1252());
    return true;
}

// Ends the run by closing the cursor and then committing an owned transaction, so a commit error
// can come out of here. With nothing open it only sets eof_.
void Query::close() {
    eof_ = true;
    if (d_->rs) {
        IResultSet* rs = d_->rs;
        // Cleared first, so the query is no longer active whatever the engine answers; a failed
        // close is not reported.
        d_->rs = nullptr;
        try {
            fb::call([&](ThrowStatusWrapper& st) { rs->close(&st); });
        } catch (...) {
            rs->release();
        }
    }
    d_->endTransaction(true);
}

// Runs the statement without a cursor and returns the count of affected records. Output, such as
// from RETURNING, is a single row left in row_; since rs stays null, next() returns false and that
// row is read directly.
std::int64_t Query::execute() {
    close();
    recusaDiaIndeciso();
    bool own = false;
    d_->tx = conn_.transactionFor(own);
    d_->ownTx = own;
    std::int64_t affected = 0;
    try {
        prepare();
        InputMessage in;
        buildInput(in, d_->inMeta, params_, d_->att, d_->tx, conn_.textoWin1252(), sql_);
        bool hasOut = !d_->cols.empty();
        // Timed from here so that prepare and the writing of BLOBs do not count as waiting for a
        // lock.
        const auto inicio = std::chrono::steady_clock::now();
        try {
            fb::call([&](ThrowStatusWrapper& st) {
                d_->stmt->execute(&st, d_->tx, in.meta, in.buf.empty() ? nullptr : in.buf.data(),
                                  hasOut ? d_->outMeta : nullptr, hasOut ? d_->outBuf.data() : nullptr);
                affected = static_cast<std::int64_t>(d_->stmt->getAffectedRecords(&st));
            });
        } catch (const DbError& e) {
            // Leaves through the outer handler, which rolls back an owned transaction before the
            // caller sees the error.
            throw comEsperaEsgotada(e, conn_.params().lockTimeout, std::chrono::steady_clock::now() - inicio);
        }
        if (hasOut) {
            // Must come before the commit, because decoding may read BLOBs under this transaction.
            decodeRow(d_->cols, d_->outBuf.data(), row_, conn_.params().trimChar, d_->att, d_->tx, conn_.textoWin1252());
            eof_ = false;
        }
    } catch (...) {
        d_->endTransaction(false);
        throw;
    }
    d_->endTransaction(true);
    // Reached only after success, and after the commit when the transaction is owned; a failed
    // statement leaves the remembered column types alone.
    if (mudaEstrutura(sql_)) conn_.esquecerTiposColunas();
    return affected;
}

}  // namespace db
