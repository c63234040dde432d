/*
 * Builds the SQL condition that limits a statement to one DB number: 3, "c" and "AND" give "  AND
 * c.DB = 3 "; zero still filters.
 */
#include "db/filtroempresa.h"

namespace db {

QString filtroEmpresa(int numeroDb, const QString& alias, const QString& tipoFiltro) {
    if (numeroDb < 0) return {};
    QString prefixo;
    if (!tipoFiltro.trimmed().isEmpty()) prefixo = QLatin1Char(' ') + tipoFiltro.trimmed() + QLatin1Char(' ');
    if (!alias.trimmed().isEmpty()) prefixo += alias.trimmed() + QLatin1Char('.');
    return QLatin1Char(' ') + prefixo + QStringLiteral("DB = ") + QString::number(numeroDb) + QLatin1Char(' ');
}

}  // namespace db
