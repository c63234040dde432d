/*
 * Keeps one process-wide pointer to a company context, never deleted here, and forwards filter
 * requests to it.
 */
#include "data/empresaprincipal.h"

#include "data/cadcli.h"

namespace data {

namespace {

// Returns a reference so that setCadCliPrincipal can assign the static pointer itself.
TCadCli*& cadCliAtual() {
    static TCadCli* c = nullptr;
    return c;
}

}  // namespace

void setCadCliPrincipal(TCadCli* cadCli) { cadCliAtual() = cadCli; }

TCadCli* cadCliPrincipal() { return cadCliAtual(); }

QString FiltraDB(const QString& alias, const QString& tpFiltro) {
    TCadCli* c = cadCliAtual();
    return c ? c->FiltraDB(alias, tpFiltro) : QString();
}

}  // namespace data
