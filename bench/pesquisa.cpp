// The supplier search on a register of 300,000 suppliers: time and memory of opening the
// search and of a search by part of the name, against reading the whole register.
// Usage: pesquisa
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/script.h"
#include "forms/upesqfornecedor.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// Seconds since t0 as a fraction, from the steady clock, so a change of the system time during a
// run does not disturb the figures.
double segundos(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Resident pages times 4, so 2560 pages read as 10240 KB. The result is 0 when the file cannot be
// opened or parsed.
long rssKb() {
    long kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long paginas = 0, residentes = 0;
        if (std::fscanf(f, "%ld %ld", &paginas, &residentes) == 2) kb = residentes * 4;
        std::fclose(f);
    }
    return kb;
}

// The clock and the memory reading are taken before the dataset exists, so building it counts too.
// The second memory reading comes while ds still holds its rows. A null padrao means the statement
// has no NOME parameter to set.
void medir(db::Connection& conn, const char* nome, const std::string& sql, const char* padrao) {
    const long antes = rssKb();
    const auto t0 = Clock::now();
    db::DataSet ds(&conn, "cdsFornecedor");
    ds.setCommandText(sql);
    if (padrao) ds.setParam("NOME", db::Value(padrao));
    ds.open();
    const double s = segundos(t0);
    std::printf("%-28s %7d rows  %7.3f s  +%6ld KB resident\n", nome, ds.recordCount(), s, rssKb() - antes);
}

}  // namespace

int main() {
    const fs::path pasta = fs::temp_directory_path() / "orvik-bench-pesquisa";
    // A run that ended on an error returns before the last remove_all, so its folder may still be
    // here.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    try {
        db::ConnectionParams p;
        p.database = (pasta / "VORK2022.FDB").string();
        db::Connection conn(p);
        conn.createDatabase("WIN1252", 8192, false);
        for (const auto& f : db::scriptsOf(ORVIK_SOURCE_DIR "/db", "company")) db::runScriptFile(conn, f);
        const auto t0 = Clock::now();
        conn.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300000) DO BEGIN "
                     "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, BAIRRO, CEPCI, UF) VALUES (:I, "
                     "'FORNECEDOR DE MATERIAIS E SERVIÇOS CONCEIÇÃO LTDA ' || :I, LPAD(:I, 14, '0'), "
                     "'RUA CORONEL JOSÉ VIEIRA DE ALMEIDA', 'CENTRO', 'VENDA NOVA DO IMIGRANTE', 'ES'); "
                     "I = I + 1; END END");
        std::printf("database: 300000 suppliers in %.1f s\n", segundos(t0));
        // The measurements start on a new connection, not on the one that did the inserts.
        conn.disconnect();
        conn.connect();
        medir(conn, "open (first names)", forms::sqlPesquisaFornecedor(false, 500), nullptr);
        // Matches wherever the digits stand in the name: suppliers 1234, 12345 and 201234 all
        // qualify.
        medir(conn, "search \"1234\"", forms::sqlPesquisaFornecedor(true, 500), "%1234%");
        medir(conn, "whole register (for scale)", "select * from desfor", nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    fs::remove_all(pasta);
    return 0;
}
