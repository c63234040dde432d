/*
 * Holds one Firebird attachment and at most one explicit transaction, and serves both to the
 * queries that run on it. connect, createDatabase and disconnect swap the attachment through
 * trocarAnexo, whose serial lets the cached column types notice a new one. Work outside an
 * explicit transaction gets one from transactionFor that the caller ends; commit and rollback end
 * the explicit one, then tell the observers. Cancelling may come from another thread, so it shares
 * a mutex with the swap.
 */
#include "db/connection.h"

#include <ibase.h>

#include <algorithm>
#include <map>

#include "db/error.h"
#include "db/fbapi.h"
#include "db/pecassql.h"
#include "db/query.h"

using namespace Firebird;

namespace db {

struct Connection::Impl {
    IAttachment* att = nullptr;
    // Guards att against a cancel from another thread while the attachment changes.
    std::mutex anexo;
    std::uint64_t serial = 0;  // goes up with every attachment
    bool win1252 = false;
    ITransaction* tx = nullptr;
    std::map<std::string, std::vector<std::string>> pkCache;
    std::unique_ptr<TiposColunas> tipos;
    std::uint64_t serialTipos = 0;  // the attachment the types were read on
    std::vector<std::pair<int, TransactionObserver>> observers;
    int nextObserver = 1;
};

namespace {

// Read committed with record versions, waiting on locks (bounded when a time-out is set).
std::vector<unsigned char> tpb(int lockTimeout) {
    std::vector<unsigned char> t = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                    isc_tpb_wait};
    // Zero or less adds no limit. The value goes low byte first after its length of 4: 300 seconds
    // becomes 44, 1, 0, 0, and anything above 32767 is cut to that.
    if (lockTimeout > 0) {
        const auto s = static_cast<std::uint32_t>(std::min(lockTimeout, 32767));
        t.insert(t.end(), {isc_tpb_lock_timeout, 4, static_cast<unsigned char>(s), static_cast<unsigned char>(s >> 8),
                           static_cast<unsigned char>(s >> 16), static_cast<unsigned char>(s >> 24)});
    }
    return t;
}

// The caller owns the returned builder and must dispose of it. An empty password or role is left
// out, and an empty charset becomes UTF8.
IXpbBuilder* buildDpb(ThrowStatusWrapper& st, const ConnectionParams& p, bool create, std::string_view charset,
                      int pageSize, bool forcedWrites) {
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, p.user.c_str());
    if (!p.password.empty()) dpb->insertString(&st, isc_dpb_password, p.password.c_str());
    if (!p.role.empty()) dpb->insertString(&st, isc_dpb_sql_role_name, p.role.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.empty() ? "UTF8" : p.charset.c_str());
    dpb->insertInt(&st, isc_dpb_sql_dialect, p.dialect);
    if (create) {
        dpb->insertString(&st, isc_dpb_set_db_charset, std::string(charset).c_str());
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_force_write, forcedWrites ? 1 : 0);
    }
    return dpb;
}

}  // namespace

Connection::Connection() : d_(std::make_unique<Impl>()) {}
Connection::Connection(ConnectionParams params) : params_(std::move(params)), d_(std::make_unique<Impl>()) {}

Connection::~Connection() {
    try {
        disconnect();
    } catch (...) {
        // Closing is best effort; the engine frees what is left with the attachment.
    }
}

namespace {
// Attaches to (or creates) the database of the parameters.
IAttachment* attach(const ConnectionParams& p, bool create, std::string_view charset, int pageSize, bool forcedWrites) {
    return fb::call([&](ThrowStatusWrapper& st) {
        IXpbBuilder* dpb = buildDpb(st, p, create, charset, pageSize, forcedWrites);
        IAttachment* a = nullptr;
        try {
            IProvider* prov = fb::master()->getDispatcher();
            const unsigned len = dpb->getBufferLength(&st);
            const unsigned char* buf = dpb->getBuffer(&st);
            a = create ? prov->createDatabase(&st, p.database.c_str(), len, buf)
                       : prov->attachDatabase(&st, p.database.c_str(), len, buf);
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        return a;
    });
}
}  // namespace

void Connection::connect() {
    if (connected()) return;
    // Comes before params_ is read, so a path set by the hook is the one opened.
    if (beforeConnect) beforeConnect(*this);
    d_->pkCache.clear();
    d_->win1252 = false;
    trocarAnexo(attach(params_, false, {}, 0, true));
    // Needs the attachment in place, since it asks the database for its character set. Another
    // charset chosen in the parameters is kept as it is.
    if (params_.charset.empty() || params_.charset == "UTF8") adaptarConjuntoNone();
}

// Every attachment takes cancels (the engine's default, made sure of here: a run stops its
// statement through it).
void Connection::trocarAnexo(IAttachment* novo) {
    if (novo) {
        try {
            fb::call([&](ThrowStatusWrapper& st) { novo->cancelOperation(&st, fb_cancel_enable); });
        } catch (const DbError&) {
            // A server that cannot take cancels still runs statements.
        }
    }
    // The pointer and the serial change together under the lock. Closing passes null and leaves
    // the serial alone, so it counts attachments, not swaps.
    std::lock_guard<std::mutex> trava(d_->anexo);
    d_->att = novo;
    if (novo) ++d_->serial;
}

bool Connection::cancelarOperacao() {
    // Held during the engine call as well: disconnect must take the same lock to clear att before
    // it detaches, so the attachment cannot vanish under the cancel.
    std::lock_guard<std::mutex> trava(d_->anexo);
    if (!d_->att) return false;
    try {
        fb::call([&](ThrowStatusWrapper& st) { d_->att->cancelOperation(&st, fb_cancel_raise); });
    } catch (const DbError& e) {
        const auto& c = e.codes();
        if (std::find(c.begin(), c.end(), static_cast<std::intptr_t>(isc_nothing_to_cancel)) != c.end()) return false;
        throw;
    }
    return true;
}

void Connection::limparCancelamento() {
    std::lock_guard<std::mutex> trava(d_->anexo);
    if (!d_->att) return;
    // Disabling drops a pending cancel; enabling again lets the next one through.
    fb::call([&](ThrowStatusWrapper& st) {
        d_->att->cancelOperation(&st, fb_cancel_disable);
        d_->att->cancelOperation(&st, fb_cancel_enable);
    });
}

// Older installations created the company database with character set NONE; its bytes are
// Windows-1252. Read through UTF8 they would come back as invalid text and be saved back as
// replacement characters, so such a database is attached again talking WIN1252.
void Connection::adaptarConjuntoNone() {
    std::string nome;
    {
        // A null name counts as NONE, and TRIM drops the padding of the catalogue's fixed-width
        // column so that the exact comparison below can match.
        Query q(*this, "SELECT TRIM(COALESCE(RDB$CHARACTER_SET_NAME, 'NONE')) FROM RDB$DATABASE");
        q.open();
        if (!q.eof()) nome = q.value(0).toPlainString();
    }
    if (nome != "NONE") return;
    // The query's block has ended by now, so it no longer uses the attachment being closed.
    disconnect();
    // A copy, so that params_ keeps its charset and the next connect decides afresh.
    ConnectionParams p = params_;
    p.charset = "WIN1252";
    trocarAnexo(attach(p, false, {}, 0, true));
    d_->win1252 = true;
}

bool Connection::textoWin1252() const { return d_->win1252; }

void Connection::createDatabase(std::string_view defaultCharset, int pageSize, bool forcedWrites) {
    if (connected()) disconnect();
    d_->pkCache.clear();
    d_->win1252 = false;
    trocarAnexo(attach(params_, true, defaultCharset, pageSize, forcedWrites));
}

void Connection::disconnect() {
    if (!d_->att) return;
    IAttachment* a = d_->att;
    try {
        // A cancel that found nothing running must not stop the rollback or the detach.
        fb::call([&](ThrowStatusWrapper& st) { a->cancelOperation(&st, fb_cancel_disable); });
    } catch (const DbError&) {
    }
    // The rollback needs a live attachment, so it precedes the detach; its failure is dropped,
    // since closing must go on.
    if (d_->tx) {
        try {
            rollback();
        } catch (...) {
        }
    }
    // Done before the detach, so that no other thread can cancel on a closing attachment and
    // connected() is false even if the detach throws.
    trocarAnexo(nullptr);
    try {
        fb::call([&](ThrowStatusWrapper& st) { a->detach(&st); });
    } catch (...) {
        // A successful detach gives up the interface itself; after a failure the reference is
        // still held and must be released here.
        a->release();
        throw;
    }
}

bool Connection::connected() const { return d_->att != nullptr; }

IAttachment* Connection::attachment() {
    if (!d_->att) connect();
    return d_->att;
}

std::uint64_t Connection::attachmentSerial() const { return d_->serial; }

ITransaction* Connection::newTransaction() {
    IAttachment* a = attachment();
    const std::vector<unsigned char> t = tpb(params_.lockTimeout);
    return fb::call([&](ThrowStatusWrapper& st) {
        return a->startTransaction(&st, static_cast<unsigned>(t.size()), t.data());
    });
}

ITransaction* Connection::transactionFor(bool& own) {
    if (d_->tx) {
        own = false;
        return d_->tx;
    }
    own = true;
    return newTransaction();
}

void Connection::startTransaction() {
    if (d_->tx) throw DataSetError("Transaction already active");
    d_->tx = newTransaction();
}

void Connection::commit() {
    if (!d_->tx) throw DataSetError("Transaction not active");
    // If this throws, tx stays set and no observer is told: the caller still has a transaction to
    // roll back.
    fb::call([&](ThrowStatusWrapper& st) { d_->tx->commit(&st); });
    d_->tx = nullptr;
    notify(true);
}

void Connection::rollback() {
    if (!d_->tx) throw DataSetError("Transaction not active");
    ITransaction* t = d_->tx;
    // Cleared first, unlike in commit: even a rollback that fails leaves no active transaction
    // here, and the observers hear false either way.
    d_->tx = nullptr;
    try {
        fb::call([&](ThrowStatusWrapper& st) { t->rollback(&st); });
    } catch (...) {
        t->release();
        notify(false);
        throw;
    }
    notify(false);
}

bool Connection::inTransaction() const { return d_->tx != nullptr; }

void Connection::notify(bool committed) {
    auto obs = d_->observers;  // an observer may remove itself
    for (auto& [id, f] : obs) f(committed);
}

int Connection::addTransactionObserver(TransactionObserver obs) {
    int id = d_->nextObserver++;
    d_->observers.emplace_back(id, std::move(obs));
    return id;
}

void Connection::removeTransactionObserver(int id) {
    std::erase_if(d_->observers, [id](const auto& p) { return p.first == id; });
}

std::int64_t Connection::execute(std::string_view sql, const Params& params) {
    Query q(*this);
    q.setSql(sql);
    for (std::size_t i = 0; i < params.size() && i < q.params().size(); ++i) q.params().at(i) = params.at(i);
    // Values went in by position first; names, when given, then correct the order. With A=1, B=2
    // and a statement whose parameters stand as B, A, the first pass sets B=1, A=2 and this one
    // B=2, A=1. Names the statement lacks are passed over.
    if (!params.names().empty())
        for (std::size_t i = 0; i < params.size(); ++i)
            if (!params.names()[i].empty() && q.params().has(params.names()[i]))
                q.params().set(params.names()[i], params.at(i));
    return q.execute();
}

void Connection::esquecerTiposColunas() { d_->tipos.reset(); }

const TiposColunas& Connection::tiposColunas() {
    // Connecting first brings the serial up to date; otherwise it could still match the types of a
    // closed attachment.
    attachment();
    if (!d_->tipos || d_->serialTipos != d_->serial) {
        d_->tipos = std::make_unique<TiposColunas>(TiposColunas::doBanco(*this));
        d_->serialTipos = d_->serial;
    }
    return *d_->tipos;
}

// The table name must be spelled as in the catalogue, upper case for names created without quotes.
// The reference holds until a new connection clears the cache.
const std::vector<std::string>& Connection::primaryKey(const std::string& table) {
    auto it = d_->pkCache.find(table);
    if (it != d_->pkCache.end()) return it->second;
    std::vector<std::string> cols;
    Query q(*this,
            "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
            "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND C.RDB$RELATION_NAME = ? "
            "ORDER BY S.RDB$FIELD_POSITION");
    q.params().at(0) = Value(table);
    for (q.open(); !q.eof(); q.next()) cols.push_back(q.value(0).toString());
    q.close();
    // A table without a primary key caches an empty list, so it is not asked about again.
    return d_->pkCache.emplace(table, std::move(cols)).first->second;
}

}  // namespace db
