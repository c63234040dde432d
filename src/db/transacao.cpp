#include "db/transacao.h"

namespace db {

Transacao::Transacao(Connection& conexao) : conexao_(conexao) {
    if (!conexao_.inTransaction()) {
        conexao_.startTransaction();
        propria_ = true;
    }
}

Transacao::~Transacao() {
    if (!propria_ || encerrada_) return;
    try {
        if (conexao_.inTransaction()) conexao_.rollback();
    } catch (...) {
        // Leaving the block already has an error to tell, or a lost connection undid the work.
    }
}

void Transacao::commit() {
    if (encerrada_) return;
    if (propria_) {
        if (conexao_.inTransaction()) conexao_.commit();
        encerrada_ = true;
    }
}

void Transacao::rollback() {
    if (encerrada_) return;
    if (conexao_.inTransaction()) conexao_.rollback();
    encerrada_ = true;
}

}  // namespace db
