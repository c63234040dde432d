#pragma once
// What the run benchmarks (monthly, contratacao) share: the run as the user starts it
// against the bare fetch of its statements, in paired rounds; the first run of a fresh
// process on a database out of the page cache; the figures they print.
#include <string>

#include "export/execucao.h"

namespace bench {

struct BenchmarkExecucao {
    const char* nome;  // program name, in the output lines
    cidades::TipoExecucao tipo;
    const char* uso;      // usage line
    bool escala = false;  // --scale: the run at factors 1, 2 and 4 in paired rounds
    double alvoExecucao = 1.5;  // target of run/fetch
};

// The program's main: parses the arguments and runs the benchmark; returns the exit code.
int executarBenchmark(const BenchmarkExecucao& b, int argc, char** argv);

}  // namespace bench
