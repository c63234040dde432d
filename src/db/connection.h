#pragma once
// Connection to a Firebird database through the client library's object API.
// A path without host opens in the embedded engine; "host:path" reaches a server.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/params.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}

namespace db {

struct ConnectionParams {
    std::string database;              // path or host:path
    std::string user = "SYSDBA";
    std::string password;              // never logged or shown
    std::string role;
    std::string charset = "UTF8";      // connection character set
    std::string serverCharSet;         // informative; the client always talks UTF8
    int dialect = 3;
    bool trimChar = false;             // cut trailing blanks of CHAR values
    // Seconds a statement waits for a row that another transaction holds before it gives up
    // with a lock time-out; 0 waits as long as the other holds it.
    int lockTimeout = 5;
};

class TiposColunas;

class Connection {
public:
    Connection();
    explicit Connection(ConnectionParams params);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ConnectionParams& params() { return params_; }
    const ConnectionParams& params() const { return params_; }

    // Runs before every connect; may change the parameters (the database path, say).
    std::function<void(Connection&)> beforeConnect;

    void connect();
    void disconnect();
    bool connected() const;
    // True when texts travel in Windows-1252: a database whose default character set is NONE
    // holds such bytes, so the default UTF8 connection switches to WIN1252 for it.
    bool textoWin1252() const;
    void setConnected(bool on) { on ? connect() : disconnect(); }

    // Explicit transaction: read committed, record versions, waiting on locks up to lockTimeout.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Asks the engine to stop the operation running on this attachment; the call there ends
    // with the engine's "operation was cancelled" error. May be called from any thread while
    // another thread uses the connection (the only call that may). False when no call was
    // running. A cancel that reaches a call as it ends may stay pending and stop the next
    // statement: limparCancelamento drops it.
    bool cancelarOperacao();
    void limparCancelamento();

    // Runs one statement (DDL, DML, EXECUTE PROCEDURE) and returns the rows it affected.
    // Outside an explicit transaction the statement gets one of its own, committed at once.
    std::int64_t execute(std::string_view sql, const Params& params = {});

    // Creates a new database file and leaves this connection attached to it.
    // Forced writes off suits scratch databases (tests, benchmarks) only.
    void createDatabase(std::string_view defaultCharset = "WIN1252", int pageSize = 8192, bool forcedWrites = true);

    // Observers of the explicit transaction's end (datasets settle their change logs there).
    using TransactionObserver = std::function<void(bool committed)>;
    int addTransactionObserver(TransactionObserver obs);
    void removeTransactionObserver(int id);

    // Expires when the connection is destroyed (datasets that outlive it stop talking to it).
    std::weak_ptr<void> lifetime() const { return lifetime_; }

    // For the layer's own classes.
    Firebird::IAttachment* attachment();
    // Tells attachments apart: a new one may reuse the address of a closed one.
    std::uint64_t attachmentSerial() const;
    // The explicit transaction, or a new one that the caller must end (own == true).
    Firebird::ITransaction* transactionFor(bool& own);
    Firebird::ITransaction* newTransaction();
    // Primary-key columns of a table, read once and cached.
    const std::vector<std::string>& primaryKey(const std::string& table);
    // The declared types of the database's columns (TiposColunas::doBanco), read once an
    // attachment and again after a statement that changes the structure: every statement with
    // pieces of SQL (pecasSql) is written for them.
    const TiposColunas& tiposColunas();
    // Drops the types read: a statement changed the database's structure.
    void esquecerTiposColunas();

private:
    void notify(bool committed);
    void adaptarConjuntoNone();
    void trocarAnexo(Firebird::IAttachment* novo);
    struct Impl;
    ConnectionParams params_;
    std::unique_ptr<Impl> d_;
    std::shared_ptr<void> lifetime_ = std::make_shared<int>(0);
};

}  // namespace db
