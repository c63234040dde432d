#pragma once
// A transaction for one block of work: it rolls back when the block is left without commit()
// (an error on the way, an early return). Started inside another one it joins it: only the
// outermost commits, while a rollback anywhere undoes the whole.
#include "db/connection.h"

namespace db {

class Transacao {
public:
    explicit Transacao(Connection& conexao);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void commit();
    void rollback();
    // True when this object started the transaction (it is not joining an outer one).
    bool propria() const { return propria_; }

private:
    Connection& conexao_;
    bool propria_ = false;
    bool encerrada_ = false;
};

}  // namespace db
