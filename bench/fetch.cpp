// Fetch speed of the data layer against a bare loop over the client API.
// Usage: fetch [rows] [folder]   (defaults: 1000000 rows, a temporary folder)
#include <firebird/Interface.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "db/connection.h"
#include "db/query.h"
#include "db/script.h"

using namespace Firebird;
using Clock = std::chrono::steady_clock;

namespace {

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long currentKb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

const char* kSelect = "select id, nome, cidade, qtd, valor, preco, dia from fetch_bench";

double bareLoop(const std::string& path, long& rows) {
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment* att =
        master->getDispatcher()->attachDatabase(&st, path.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    ITransaction* tx = att->startTransaction(&st, 0, nullptr);
    auto t0 = Clock::now();
    IStatement* stmt = att->prepare(&st, tx, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::string buf(meta->getMessageLength(&st), '\0');
    IResultSet* rs = stmt->openCursor(&st, tx, nullptr, nullptr, meta, 0);
    rows = 0;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) ++rows;
    rs->close(&st);
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    meta->release();
    stmt->free(&st);
    tx->commit(&st);
    att->detach(&st);
    st.dispose();
    return secs;
}

double layerLoop(const std::string& path, long& rows, long& rssAt100k) {
    db::ConnectionParams p;
    p.database = path;
    db::Connection conn(p);
    conn.connect();
    auto t0 = Clock::now();
    db::Query q(conn, kSelect);
    std::size_t checksum = 0;
    rows = 0;
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Value& v = q.value(i);
            switch (v.type()) {
            case db::ValueType::Text: checksum += v.text().size(); break;
            case db::ValueType::Integer: checksum += static_cast<std::size_t>(v.integer()); break;
            case db::ValueType::Decimal: checksum += static_cast<std::size_t>(v.decimal().units()); break;
            case db::ValueType::Date: checksum += static_cast<std::size_t>(v.date().day()); break;
            default: break;
            }
        }
        if (++rows == 100000) rssAt100k = currentKb();
    }
    q.close();
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    if (checksum == 42) std::printf(" ");
    return secs;
}

}  // namespace

int main(int argc, char** argv) {
    long n = argc > 1 ? std::stol(argv[1]) : 1000000;
    namespace fs = std::filesystem;
    fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "orvik-bench-fetch";
    fs::create_directories(dir);
    std::string path = (dir / "fetch.fdb").string();
    fs::remove(path);
    try {
        auto t0 = Clock::now();
        db::ConnectionParams p;
        p.database = path;
        db::Connection conn(p);
        conn.createDatabase("WIN1252", 8192, false);
        db::runScript(conn,
                      "create table fetch_bench (id integer not null primary key, nome varchar(60), "
                      "cidade varchar(40), qtd integer, valor numeric(18,2), preco numeric(18,2), dia date);");
        conn.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(n) +
                     ") do begin insert into fetch_bench values (:i, 'Fornecedor Conceição Ltda ' || :i, "
                     "'São José do Calçado', mod(:i, 1000), :i * 1.25, 19.99, dateadd(mod(:i, 365) day to date "
                     "'2022-01-01')); i = i + 1; end end");
        conn.disconnect();
        std::printf("database: %ld rows created in %.1f s\n", n,
                    std::chrono::duration<double>(Clock::now() - t0).count());

        long rowsB = 0, rowsA = 0, rss100k = 0;
        bareLoop(path, rowsB);  // warm the page cache
        double b = bareLoop(path, rowsB);
        double a = layerLoop(path, rowsA, rss100k);
        std::printf("(a) data layer fetch, every column read: %ld rows in %.3f s = %.0f rows/s\n", rowsA, a, rowsA / a);
        std::printf("(b) bare client API fetch loop:          %ld rows in %.3f s = %.0f rows/s\n", rowsB, b, rowsB / b);
        std::printf("ratio a/b (rows/s): %.3f   (target >= 0.9)\n", (rowsA / a) / (rowsB / b));
        std::printf("memory: resident after 100000 rows %ld kB, at the end %ld kB, peak %ld kB\n", rss100k,
                    currentKb(), peakKb());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        fs::remove(path);
        return 1;
    }
    fs::remove(path);
    return 0;
}
