#pragma once
// The first run of a fresh process on a database that is not in the page cache: the file's
// pages are dropped from the cache (every attachment to it closed first), and the benchmark
// runs itself again with a flag that makes it time one side once and print the seconds.
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Writes back and drops the file's cached pages; returns the share of its pages still
// resident afterwards (0 to 1), which the kernel may keep while another process maps them.
double esvaziarCache(const std::filesystem::path& arquivo);

// Runs this program again with `argumentos` and returns the seconds the child printed as its
// line "cold-seconds <x>"; throws when the child fails or prints none.
double executarFilho(const std::vector<std::string>& argumentos);

// The line a child prints.
void imprimirSegundosFrio(double segundos);

}  // namespace bench
