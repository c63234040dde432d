// Fetch speed of the data layer against a bare loop over the client API, through the embedded
// engine and, when the local server answers (scripts/server.sh start, ORVIK_DB_PASSWORD set),
// through the loopback server as well.
// Usage: fetch [rows] [folder]   (defaults: 1000000 rows, a temporary folder)
#include <firebird/Interface.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

double bareLoop(const db::ConnectionParams& p, long& rows) {
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, p.user.c_str());
    if (!p.password.empty()) dpb->insertString(&st, isc_dpb_password, p.password.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment* att = master->getDispatcher()->attachDatabase(&st, p.database.c_str(), dpb->getBufferLength(&st),
                                                               dpb->getBuffer(&st));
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

double layerLoop(const db::ConnectionParams& p, long& rows, long& rssAt100k) {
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

bool serverListening() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(3050);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Both loops on one database; prints the figures and the ratio.
void measure(const char* label, const db::ConnectionParams& p) {
    long rowsB = 0, rowsA = 0, rss100k = 0;
    bareLoop(p, rowsB);  // warm the page cache
    double b = bareLoop(p, rowsB);
    double a = layerLoop(p, rowsA, rss100k);
    std::printf("%s\n", label);
    std::printf("(a) data layer fetch, every column read: %ld rows in %.3f s = %.0f rows/s\n", rowsA, a, rowsA / a);
    std::printf("(b) bare client API fetch loop:          %ld rows in %.3f s = %.0f rows/s\n", rowsB, b, rowsB / b);
    std::printf("ratio a/b (rows/s): %.3f   (target >= 0.9)\n", (rowsA / a) / (rowsB / b));
    std::printf("memory: resident after 100000 rows %ld kB, at the end %ld kB, peak %ld kB\n", rss100k, currentKb(),
                peakKb());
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
                      "cidade varchar(40), qtd integer, valor numeric(18,2), preco numeric(18,2), dia date);"
                      "grant select on fetch_bench to public;");
        conn.execute("execute block as declare i integer = 0; begin while (i < " + std::to_string(n) +
                     ") do begin insert into fetch_bench values (:i, 'Fornecedor Conceição Ltda ' || :i, "
                     "'São José do Calçado', mod(:i, 1000), :i * 1.25, 19.99, dateadd(mod(:i, 365) day to date "
                     "'2022-01-01')); i = i + 1; end end");
        conn.disconnect();
        std::printf("database: %ld rows created in %.1f s\n", n,
                    std::chrono::duration<double>(Clock::now() - t0).count());

        db::ConnectionParams embedded;
        embedded.database = path;
        measure("embedded engine:", embedded);

        // The same file through the loopback server, as a workstation of a network reads it.
        const char* senha = std::getenv("ORVIK_DB_PASSWORD");
        const passwd* fb = ::getpwnam("firebird");
        if (senha && *senha && fb && serverListening()) {
            for (const fs::path& f : {dir, fs::path(path)})
                if (::chown(f.c_str(), fb->pw_uid, fb->pw_gid) != 0) std::perror(f.c_str());
            db::ConnectionParams server;
            server.database = "localhost:" + path;
            const char* user = std::getenv("ORVIK_DB_USER");
            server.user = user && *user ? user : "ORVIK";
            server.password = senha;
            measure("loopback server (localhost):", server);
        } else {
            std::printf("loopback server: not measured (no server on 127.0.0.1:3050 or ORVIK_DB_PASSWORD unset)\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        fs::remove(path);
        return 1;
    }
    fs::remove(path);
    return 0;
}
