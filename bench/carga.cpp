// The funding-source loader on an empty company database: the national STN table (2023 on, 252
// rows), the largest state block (CE 2022 on: 180 detailed sources and 71 groups) and the whole
// loader for CE 2022 and PB 2023, each against the floor of inserting the same rows with one
// prepared statement in one transaction.
// Usage: carga [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "checks/carga.h"
#include "checks/cargablocos.h"
#include "checks/cargadados.h"
#include "checks/verificacoescadastro.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/script.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double segundos(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Both the loader and its floor must start from empty tables, or rows of the previous pass would
// change the work being timed.
void esvazia(db::Connection& c) {
    for (const char* t : {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "VINGRUPO", "VINCODIGO", "FONTE_STN"})
        c.execute(std::string("DELETE FROM ") + t);
}

// Deleting first leaves CADCLI with a single company, the one with the year and state of the
// current measurement.
void empresa(db::Connection& c, const char* ano, const char* uf) {
    c.execute("DELETE FROM CADCLI");
    c.execute("INSERT INTO CADCLI (CGC, MEXER, EST, DB) VALUES ('27.165.745/0001-67', ?, ?, -1)",
              db::Params{db::Value(ano), db::Value(uf)});
}

// The same rows by one prepared statement in one transaction.
double piso(db::Connection& c, const char* tabela, const char* sql, const QString& uf, int ano) {
    // The list is obtained before the clock starts, so the floor holds only the transaction, the
    // preparation and the inserts.
    const auto& linhas = checks::listaCarga(uf, tabela, ano);
    const auto t0 = Clock::now();
    c.startTransaction();
    db::Query q(c, sql);
    for (const auto& l : linhas) {
        db::Params p;
        // The number and order of the values must match the placeholders of the statement passed
        // in: FONRO takes columns 0, as an integer, and 1; FONGRUPO takes 0 and 2, skipping 1; any
        // other table takes 0, 1 and 2.
        if (QLatin1String(tabela) == QLatin1String("FONRO"))
            p = db::Params{db::Value(static_cast<std::int64_t>(l.texto(0).toLongLong())), db::Value(l.texto(1))};
        else if (QLatin1String(tabela) == QLatin1String("FONGRUPO"))
            p = db::Params{db::Value(l.texto(0)), db::Value(l.texto(2))};
        else
            p = db::Params{db::Value(l.texto(0)), db::Value(l.texto(1)), db::Value(l.texto(2))};
        q.params() = p;
        q.execute();
    }
    // The commit falls inside the measured time, as part of the cost of storing the rows.
    c.commit();
    return segundos(t0);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 in atoi and is raised to 1 repetition; without an
    // argument there are 3.
    const int vezes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path pasta = fs::temp_directory_path() / "orvik-bench-carga";
    // A failed run leaves its folder behind, so leftovers are cleared before the database is
    // created.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    try {
        db::ConnectionParams p;
        p.database = (pasta / "VORK2022.FDB").string();
        // The connection belongs to the try block, so it is destroyed before the folder is removed
        // at the end.
        db::Connection conn(p);
        conn.createDatabase("WIN1252", 8192, false);
        for (const auto& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) db::runScriptFile(conn, f);
        checks::AmbienteVerificacoes amb;
        amb.parametros = p;
        auto cria = [&] {
            return std::make_unique<checks::TVerificacoesCadastro>(amb, QStringLiteral("1"), QString::fromStdString(p.database),
                                                                   QString(), false, -1);
        };
        // Keeps the best time of the repetitions for the loader and, separately, for the floor, so
        // the two minima may come from different rounds. Best times of 0.9 s and 0.3 s print a
        // ratio of 3.0.
        auto mede = [&](const char* nome, const char* ano, const char* uf, const std::function<void(checks::TVerificacoesCadastro&)>& f,
                        const std::function<double()>& chao) {
            double melhor = 1e9, melhorPiso = 1e9;
            for (int i = 0; i < vezes; ++i) {
                esvazia(conn);
                empresa(conn, ano, uf);
                // A new object each round keeps the errors and state of one repetition out of the
                // next; it is built before the clock starts, so its construction is not counted.
                auto v = cria();
                const auto t0 = Clock::now();
                f(*v);
                melhor = std::min(melhor, segundos(t0));
                // Loader errors are only printed: the round still counts towards the best time and
                // the exit code is unaffected.
                if (!v->Erros().isEmpty()) std::printf("  erro: %s\n", v->Erros().toUtf8().constData());
                if (chao) {
                    // The loader has just filled these tables, so they are emptied again, outside
                    // the time that chao measures itself.
                    esvazia(conn);
                    melhorPiso = std::min(melhorPiso, chao());
                }
            }
            if (chao)
                std::printf("%-34s %7.3f s   floor %7.3f s   ratio %6.1f\n", nome, melhor, melhorPiso, melhor / melhorPiso);
            else
                std::printf("%-34s %7.3f s\n", nome, melhor);
        };
        const char* insStn = "INSERT INTO FONTE_STN (PK_FONTE_STN, FONTE_STN, NOME, FUNCAO) VALUES (NULL, ?, ?, ?)";
        const char* insFonro = "INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (NULL, ?, ?)";
        const char* insGrupo = "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (NULL, ?, ?)";
        mede("STN table 2023 (252 rows)", "2023", "ES", [](checks::TVerificacoesCadastro& v) { v.ATUALIZA_FONTE_STN(); },
             [&] { return piso(conn, "FONTE_STN", insStn, "STN", 2023); });
        // The floor adds two calls of piso, one per table, so it pays for two transactions: 180
        // sources plus 71 groups make the 251 rows. The block pointer is dereferenced unchecked,
        // so this state and year must have a block.
        mede("CE block 2022 on (251 rows)", "2023", "CE",
             [](checks::TVerificacoesCadastro& v) { checks::MotorCarga(v).executaBloco(*checks::blocoDaVez("CE", 2023)); },
             [&] { return piso(conn, "FONRO", insFonro, "CE", 2023) + piso(conn, "FONGRUPO", insGrupo, "CE", 2023); });
        // The empty braces make an empty std::function, which tests false in mede: no floor is run
        // and only the loader's time is printed.
        mede("whole loader CE 2022 (488 rows)", "2022", "CE", [](checks::TVerificacoesCadastro& v) { v.ATUALIZA_FONTES(); }, {});
        mede("whole loader PB 2023 (452 writes)", "2023", "PB", [](checks::TVerificacoesCadastro& v) { v.ATUALIZA_FONTES(); }, {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 1;
    }
    fs::remove_all(pasta);
    return 0;
}
