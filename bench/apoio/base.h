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

// A copy of the factor's database (made first when missing) whose free-text fields are
// filled with text that packs badly: descriptions of items and objects to their 250
// characters, justifications and reasons to 1,000 to 5,000, drawn from 64 letters, digits
// and signs. The court's files hold few such fields, so it also has the rows of a file of
// justifications of the benchmark's own (kConsultaRuins): kLinhasRuins times the factor,
// each with one of those texts. Made once and kept beside the factor's database. Returns
// its file.
std::filesystem::path baseQueCompactaMal(const std::filesystem::path& pasta, int fator);
constexpr long kLinhasRuins = 20000;
constexpr const char* kConsultaRuins =
    "SELECT X.T FROM LINHAS_RUINS L JOIN TEXTOS_RUINS X ON X.N = L.N ORDER BY L.ID";

// A copy of the factor's database (made first when missing) with every date and timestamp
// column of its tables kept as a text, "dd/mm/yyyy" with the time of day after it where the
// column kept one, as older installations keep dates. Made once and kept beside the factor's
// database. Returns its file.
std::filesystem::path baseDatasComoTexto(const std::filesystem::path& pasta, int fator);

// Size factor from an argument: a whole number from 1 to `maximo`; throws otherwise.
int lerFator(const char* texto, int maximo = 64);

}  // namespace bench
