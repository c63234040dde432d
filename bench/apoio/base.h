#pragma once
// A company database of a large municipality, for the benchmarks: a year of 2022 whose every
// month has the volumes of the monthly and contracting runs at size factor 1, every table
// multiplied by the factor. Texts are drawn from lists of real-looking values (textos.h).
#include <filesystem>
#include <string>

#include "db/connection.h"

namespace bench {

// Fills a company database just made from the schema scripts.
void popularEmpresa(db::Connection& c, int fator);
// One line with the volumes of the factor.
std::string descreverBase(int fator);
// What March 2022 of the database attached through `c` holds, counted: procurements, items,
// lotes, bidders, contracts, measurements...
std::string descreverMes(db::Connection& c);

// The company database of the factor inside `pasta`, attached through `c`: reused when a
// database of the same factor and the same schema scripts is there, made otherwise (the file
// name carries both, so a kept database never outlives a change of the scripts). Returns
// the seconds spent making it (0 when reused).
double abrirBase(db::Connection& c, const std::filesystem::path& pasta, int fator);
// The file abrirBase makes and reuses.
std::filesystem::path arquivoBase(const std::filesystem::path& pasta, int fator);

// Size factor from an argument: a whole number from 1 to `maximo`; throws otherwise.
int lerFator(const char* texto, int maximo = 64);

}  // namespace bench
