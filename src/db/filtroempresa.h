#pragma once
// The company filter: one database may hold several bodies' data, told apart by the DB column.
#include <QString>

namespace db {

// " <tipoFiltro> <alias>.DB = n " ("WHERE", "AND"; alias and tipo may be empty), or empty text
// when numeroDb is negative (a database of one body).
QString filtroEmpresa(int numeroDb, const QString& alias, const QString& tipoFiltro);

}  // namespace db
