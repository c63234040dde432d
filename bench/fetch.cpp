// Fetch speed of the data layer against a bare loop over the client API, in paired rounds of
// alternating order, through the embedded engine and, when the local server answers
// (scripts/server.sh start, ORVIK_DB_PASSWORD set), through the loopback server as well.
// Both loops read in a read-committed transaction, as the program does.
// Usage: fetch [factor] [folder] [--rounds N]   (1,000,000 rows times the factor, default 1;
// a temporary folder by default)
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base.h"
#include "busca.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/script.h"
#include "rodadas.h"

using Clock = std::chrono::steady_clock;

namespace {

const char* kSelect = "select id, nome, cidade, qtd, valor, preco, dia from fetch_bench";

// Every column of every row read through the layer's values.
long camada(db::Connection& conn) {
    db::Query q(conn, kSelect);
    // Accumulates something from each value so the reads have a visible result. The sum is
    // unsigned, so large or negative values simply wrap.
    std::size_t soma = 0;
    long linhas = 0;
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Value& v = q.value(i);
            switch (v.type()) {
            case db::ValueType::Text: soma += v.text().size(); break;
            case db::ValueType::Integer: soma += static_cast<std::size_t>(v.integer()); break;
            case db::ValueType::Decimal: soma += static_cast<std::size_t>(v.decimal().units()); break;
            case db::ValueType::Date: soma += static_cast<std::size_t>(v.date().day()); break;
            default: break;
            }
        }
        ++linhas;
    }
    // The result depends on the sum, so the compiler cannot drop the reads as dead work. The count
    // of 42 itself has no effect beyond printing a space.
    if (soma == 42) std::printf(" ");
    return linhas;
}

// Tries a plain TCP connection to port 3050 on the loopback address. It shows only that something
// accepts connections there, as no login is attempted.
bool servidorOuvindo() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port and address must be in network byte order, hence htons and htonl.
    a.sin_port = htons(3050);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Both sides get their own connection from the same parameters, opened before the rounds, so
// connecting is not part of what they time.
void medir(const char* rotulo, const char* sufixo, const db::ConnectionParams& p, int rodadas) {
    db::Connection conn(p);
    conn.connect();
    bench::BuscaCrua crua(p);
    const long linhas = crua.buscar({kSelect}, {});  // warms the page cache
    std::printf("%s: %ld rows\n", rotulo, linhas);
    bench::Rodadas r;
    // The names given here are the keys that razao and pico use below, so they must be changed
    // together.
    r.lado("layer", [&] { camada(conn); });
    r.lado("bare", [&] { crua.buscar({kSelect}, {}); });
    r.executar(rodadas);
    const std::string s = sufixo;
    // A bare loop of 0.9 s against a layer of 1.0 s gives 0.9 and just meets the target. The
    // suffix keeps the server's figures apart from the embedded ones, as in "layer/bare(server)".
    r.razao("layer/bare" + s, "bare", "layer", ">=", 0.9);  // speed: bare time over layer time
    r.pico("peakMB/layer" + s, "layer", "<", 300);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int fator = 1, rodadas = 5;
    fs::path dir;
    try {
        std::vector<std::string> pos;
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // atoi gives 0 for text that is not a number, so "--rounds 0" and "--rounds abc" both
            // run one round.
            if (a == "--rounds" && i + 1 < argc) rodadas = std::max(1, std::atoi(argv[++i]));
            else pos.push_back(a);
        }
        if (!pos.empty()) fator = bench::lerFator(pos[0].c_str());
        if (pos.size() > 1) dir = pos[1];
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\nusage: fetch [factor] [folder] [--rounds N]\n", e.what());
        return 2;
    }
    if (dir.empty()) dir = fs::temp_directory_path() / "orvik-bench-fetch";
    fs::create_directories(dir);
    const std::string path = (dir / "fetch.fdb").string();
    fs::remove(path);
    // The long literal makes the product a long: a factor of 3000 gives 3,000,000,000, too large
    // for a 32-bit int.
    const long n = 1000000L * fator;
    try {
        auto t0 = Clock::now();
        db::ConnectionParams p;
        p.database = path;
        {
            // Lives only in this block, so the creating connection is gone before medir opens its
            // own.
            db::Connection conn(p);
            conn.createDatabase("WIN1252", 8192, false);
            db::runScript(conn,
                          "create table fetch_bench (id integer not null primary key, nome varchar(60), "
                          "cidade varchar(40), qtd integer, valor numeric(18,2), preco numeric(18,2), dia date);"
                          "grant select on fetch_bench to public;");
            // One statement inserts all the rows inside the engine, with ids from 0 to n - 1. Row
            // 1000 gets qtd 0, valor 1250.00 and, as mod(1000, 365) is 270, dia 2022-09-28.
            conn.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(n) +
                         ") do begin insert into fetch_bench values (:i, 'Fornecedor Conceição Ltda ' || :i, "
                         "'São José do Calçado', mod(:i, 1000), :i * 1.25, 19.99, dateadd(mod(:i, 365) day to date "
                         "'2022-01-01')); i = i + 1; end end");
        }
        std::printf("database: %ld rows created in %.1f s\n", n,
                    std::chrono::duration<double>(Clock::now() - t0).count());

        medir("embedded engine", "", p, rodadas);

        // The same file through the loopback server, as a workstation of a network reads it.
        const char* senha = std::getenv("ORVIK_DB_PASSWORD");
        const passwd* fb = ::getpwnam("firebird");
        // The probe comes last, so no socket is opened unless a password and the firebird account
        // exist.
        if (senha && *senha && fb && servidorOuvindo()) {
            // The embedded engine created the file under this process's user, while the server
            // opens it under its own account, so folder and file are handed over. A failed chown
            // is only reported and the measurement still goes ahead.
            for (const fs::path& f : {dir, fs::path(path)})
                if (::chown(f.c_str(), fb->pw_uid, fb->pw_gid) != 0) std::perror(f.c_str());
            db::ConnectionParams server;
            server.database = "localhost:" + path;
            const char* user = std::getenv("ORVIK_DB_USER");
            // An empty variable counts as unset.
            server.user = user && *user ? user : "ORVIK";
            server.password = senha;
            medir("loopback server (localhost)", "(server)", server, rodadas);
        } else {
            std::printf("loopback server: not measured (no server on 127.0.0.1:3050 or ORVIK_DB_PASSWORD unset)\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        // The connections of the try block are already destroyed by unwinding here, and the large
        // file is not left behind after a failure.
        fs::remove(path);
        return 1;
    }
    fs::remove(path);
    return 0;
}
