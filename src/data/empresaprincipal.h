#pragma once
// The main company context, for the callers that filter by its database number without
// being handed it.
#include <QString>

namespace data {

class TCadCli;

// The company context that FiltraDB below consults (set by the main data module).
void setCadCliPrincipal(TCadCli* cadCli);
TCadCli* cadCliPrincipal();
// The database-number condition of the main company context; empty when there is none.
QString FiltraDB(const QString& alias, const QString& tpFiltro);

}  // namespace data
