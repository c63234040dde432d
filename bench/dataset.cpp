// Appending to a dataset with a sort key and finding rows in it, as a grid watches it.
// Prints the time per row of a run of 10,000 rows and of one of 100,000 rows, and their ratio:
// a flat dataset keeps the ratio near 1 (a quadratic one would make it near 10).
// Usage: dataset [small rows] [large rows]   (defaults: 10000 100000)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/dataset.h"
#include "db/datasetmodel.h"

using Clock = std::chrono::steady_clock;

namespace {

// Keys in no order, each one distinct: the view takes every row somewhere in its middle.
std::string chave(std::uint32_t i) {
    const std::uint32_t embaralhado = (i * 2654435761u) ^ 0x5bd1e995u;
    char buf[32];
    std::snprintf(buf, sizeof buf, "K%010u-%07u", embaralhado, i);
    return buf;
}

// Microseconds per row of appending n rows and, after each, finding an earlier one by key.
double umaVez(int n) {
    db::DataSet ds(nullptr, "cdsBench");
    ds.createDataSet({db::FieldDef{"CHAVE", {}, {}, db::FieldType::Text, 40},
                      db::FieldDef{"LINHA", {}, {}, db::FieldType::Integer},
                      db::FieldDef{"DESCRICAO", {}, {}, db::FieldType::Text, 200}});
    ds.setIndexFieldNames("CHAVE");
    db::DataSetModel grade(&ds);
    std::uint32_t semente = 12345;
    int achadas = 0;
    const auto inicio = Clock::now();
    for (int i = 0; i < n; ++i) {
        ds.append();
        ds.setValue(0, db::Value(chave(static_cast<std::uint32_t>(i))));
        ds.setValue(1, db::Value(i));
        ds.setValue(2, db::Value(std::string("Registro de teste ") + std::to_string(i)));
        ds.post();
        semente = semente * 1103515245u + 12345u;
        const std::uint32_t alvo = (semente >> 8) % static_cast<std::uint32_t>(i + 1);
        if (ds.locate("CHAVE", db::Value(chave(alvo)))) ++achadas;
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - inicio).count();
    if (achadas != n || ds.recordCount() != n || grade.rowCount() != n) {
        std::fprintf(stderr, "wrong result: %d found, %d rows, %d in the grid\n", achadas, ds.recordCount(),
                     grade.rowCount());
        std::exit(1);
    }
    return us / n;
}

// Best per-row time of two rounds of `vezes` datasets of n rows, in a process of its own warmed
// by one untimed run, with the allocator as the program has it: what the other size left in the
// heap does not count, what the program's own allocator does with the dataset's memory does.
double medeEmProcessoProprio(int n, int vezes) {
    int canal[2];
    if (::pipe(canal) != 0) std::exit(1);
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        umaVez(n);
        double melhor = 1e300;
        for (int rodada = 0; rodada < 2; ++rodada) {
            double soma = 0;
            for (int i = 0; i < vezes; ++i) soma += umaVez(n);
            melhor = std::min(melhor, soma / vezes);
        }
        const bool ok = ::write(canal[1], &melhor, sizeof melhor) == static_cast<ssize_t>(sizeof melhor);
        ::_exit(ok ? 0 : 1);
    }
    ::close(canal[1]);
    double r = 0;
    const bool lido = ::read(canal[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    ::close(canal[0]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    if (!lido || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) std::exit(1);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int pequeno = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int grande = argc > 2 ? std::atoi(argv[2]) : 100000;
    // The small size runs as many times as it takes to append as many rows as the large one.
    // The best of five processes per size, taken in turns: other work on the machine only
    // ever adds time, and a busy spell then weighs on both sizes alike.
    double a = 1e300, b = 1e300;
    for (int vez = 0; vez < 5; ++vez) {
        a = std::min(a, medeEmProcessoProprio(pequeno, std::max(1, grande / std::max(1, pequeno))));
        b = std::min(b, medeEmProcessoProprio(grande, 1));
    }
    std::printf("append+locate with sort key, %d rows: %.2f us/row\n", pequeno, a);
    std::printf("append+locate with sort key, %d rows: %.2f us/row\n", grande, b);
    std::printf("ratio %d/%d rows per-row time: %.2f (flat below 1.5)\n", grande, pequeno, b / a);
    return 0;
}
