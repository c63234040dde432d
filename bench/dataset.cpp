// Appending to a dataset with a sort key and finding rows in it, as a grid watches it.
// Prints the time per row of a run of 10,000 rows and of one of 100,000 rows, and their ratio:
// a flat dataset keeps the ratio near 1 (a quadratic one would make it near 10).
// Usage: dataset [small rows] [large rows]   (defaults: 10000 100000)
#include <QCoreApplication>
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
double microsPorLinha(int n) {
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
        std::fprintf(stderr, "wrong result: %d found, %d rows, %d in the grid\n", achadas, ds.recordCount(), grade.rowCount());
        std::exit(1);
    }
    return us / n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int pequeno = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int grande = argc > 2 ? std::atoi(argv[2]) : 100000;
    // Best of three runs each: other work on the machine only ever adds time.
    auto melhor = [](int n) {
        double m = microsPorLinha(n);
        for (int i = 0; i < 2; ++i) m = std::min(m, microsPorLinha(n));
        return m;
    };
    const double a = melhor(pequeno);
    const double b = melhor(grande);
    std::printf("append+locate with sort key, %d rows: %.2f us/row\n", pequeno, a);
    std::printf("append+locate with sort key, %d rows: %.2f us/row\n", grande, b);
    std::printf("ratio %d/%d rows per-row time: %.2f (flat below 1.5)\n", grande, pequeno, b / a);
    return 0;
}
