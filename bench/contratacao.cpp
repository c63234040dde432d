// Speed of the contracting run as the user starts it: the generation dialog's OK button on
// "CONTRATAÇÕES", "03 - MARÇO", with packing, its progress, file list and error log, the
// thirteen files and their archive, against the bare client-API fetch of the same statements
// with the same period. Paired rounds, alternating order.
//
// Usage: contratacao [factor] [folder] [--rounds N] [--plans | --poor-packing | --dates-as-text]
//   factor  size of the company database (1 to 4, default 1): a large municipality's month
//           at 1, every file of the run under the court's 99,999 records up to 4; see
//           apoio/base.cpp
//   folder  keeps the databases there for the next run (default: a temporary folder,
//           removed at the end)
//   --plans each statement once, bare and through the data layer, with its plan; no rounds
//   --poor-packing  the run over the factor's database with its free-text fields filled
//           with text that packs badly, packed and unpacked: peak memory of each
//   --dates-as-text  the run over the factor's database and over its copy with every date
//           kept as a text ("dd/mm/yyyy"): time of the second over the first; with --plans,
//           each statement once on each database, with its time and plan
// The figures are described in the README ("Benchmarks"); apoio/ui/comparacao.cpp runs them.
#include "comparacao.h"

int main(int argc, char** argv) {
    return bench::executarBenchmark({"contratacao", cidades::TipoExecucao::Contratacao,
                                     "contratacao [factor] [folder] [--rounds N] [--plans | --poor-packing | --dates-as-text]", false,
                                     1.1},
                                    argc, argv);
}
