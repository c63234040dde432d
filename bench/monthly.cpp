// Speed of the monthly run as the user starts it: the generation dialog's OK button, its
// progress bars and file list, the four files and their archive, against the bare client-API
// fetch of the same statements with the same period. Paired rounds, alternating order.
//
// Usage: monthly [factor] [folder] [--rounds N] [--plans | --poor-packing]
//        monthly --scale [folder] [--rounds N]
//   factor  size of the company database (1 to 4, default 1); see apoio/base.cpp
//   folder  keeps the databases there for the next run (default: a temporary folder,
//           removed at the end)
//   --plans each statement once, bare and through the data layer, with its plan; no rounds
//   --poor-packing  the run over the factor's database with its free-text fields filled
//           with text that packs badly, packed and unpacked: peak memory of each
//   --scale the real run at factors 1, 2 and 4, the three taking turns in every round: time
//           and peak memory of each, and how they grow
// The figures are described in the README ("Benchmarks"); apoio/ui/comparacao.cpp runs them.
#include "comparacao.h"

int main(int argc, char** argv) {
    return bench::executarBenchmark({"monthly", cidades::TipoExecucao::Mensais,
                                     "monthly [factor] [folder] [--rounds N] [--plans | --poor-packing] | monthly --scale [folder] "
                                     "[--rounds N]",
                                     true},
                                    argc, argv);
}
