#pragma once
// Databases served by the local Firebird server (scripts/server.sh) for the tests that run
// through a server: "localhost:path", the program's user ORVIK_DB_USER (default ORVIK) and
// its password from ORVIK_DB_PASSWORD. In CI (CI or ORVIK_REQUIRE_SERVER set) a server out of
// reach fails the test; elsewhere the test is skipped with a line that says why.
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "db/connection.h"
#include "db/query.h"
#include "dbfixture.h"

namespace testdb {

inline std::string ambiente(const char* nome, const char* padrao = "") {
    const char* v = std::getenv(nome);
    return v && *v ? v : padrao;
}

inline bool servidorExigido() {
    return !ambiente("CI").empty() || ambiente("ORVIK_REQUIRE_SERVER") == "1";
}

// True when something accepts connections on the server's port.
inline bool servidorEscutando() {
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

// Why the server cannot be used; empty when it can.
inline std::string motivoSemServidor() {
    if (ambiente("ORVIK_DB_PASSWORD").empty()) return "ORVIK_DB_PASSWORD não definida";
    if (!::getpwnam("firebird")) return "usuário firebird inexistente (servidor não instalado)";
    if (!servidorEscutando()) return "nenhum servidor Firebird em 127.0.0.1:3050 (bash scripts/server.sh start)";
    return {};
}

// Stops and starts the server again (guardian and server), as an administrator would.
inline bool reiniciaServidor() {
    const std::string cmd = std::string("bash '") + ORVIK_SOURCE_DIR + "/scripts/server.sh' restart >/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// Waits until the server answers again (after a restart by the guardian).
inline bool esperaServidor(int segundos = 20) {
    for (int i = 0; i < segundos * 10; ++i) {
        if (servidorEscutando()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Gives a file or folder to the server's account.
inline void entregaAoServidor(const std::filesystem::path& p) {
    if (const passwd* pw = ::getpwnam("firebird")) {
        [[maybe_unused]] const int r = ::chown(p.c_str(), pw->pw_uid, pw->pw_gid);
    }
}

// Every table, procedure and sequence open to the program's user (scripts of other subsystems
// may not grant theirs).
inline void concedeTudo(const db::ConnectionParams& embutido) {
    db::Connection c(embutido);
    c.connect();
    std::vector<std::string> grants;
    db::Query q(c,
                "SELECT 'GRANT ALL ON \"' || TRIM(RDB$RELATION_NAME) || '\" TO PUBLIC' FROM RDB$RELATIONS "
                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
                "SELECT 'GRANT EXECUTE ON PROCEDURE \"' || TRIM(RDB$PROCEDURE_NAME) || '\" TO PUBLIC' FROM RDB$PROCEDURES "
                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
                "SELECT 'GRANT USAGE ON SEQUENCE \"' || TRIM(RDB$GENERATOR_NAME) || '\" TO PUBLIC' FROM RDB$GENERATORS "
                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    for (q.open(); !q.eof(); q.next()) grants.push_back(q.value(0).toString());
    q.close();
    for (const auto& g : grants) c.execute(g);
    c.disconnect();
}

// A copy of a schema database in a folder the server may use, reached through the server.
class ServerDatabase {
public:
    explicit ServerDatabase(Kind kind = Kind::Company, const std::string& fileName = "VORK2022.FDB")
        : db_(kind, fileName) {
        concedeTudo(db_.params());
        std::filesystem::permissions(db_.dir(), std::filesystem::perms::owner_all | std::filesystem::perms::group_all |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
        entregaAoServidor(db_.dir());
        entregaAoServidor(db_.path());
    }
    const std::string& path() const { return db_.path(); }
    const std::string& dir() const { return db_.dir(); }
    // Embedded parameters: only while no server attachment is open.
    db::ConnectionParams embutido() const { return db_.params(); }
    db::ConnectionParams params() const { return paramsServidor(db_.path()); }

    static db::ConnectionParams paramsServidor(const std::string& path) {
        db::ConnectionParams p;
        p.database = "localhost:" + path;
        p.user = ambiente("ORVIK_DB_USER", "ORVIK");
        p.password = ambiente("ORVIK_DB_PASSWORD");
        return p;
    }

private:
    TempDatabase db_;
};

}  // namespace testdb

// At the top of a test that needs the server: fails in CI, skips elsewhere.
#define ORVIK_EXIGE_SERVIDOR()                                                                 \
    do {                                                                                       \
        const std::string motivo_ = testdb::motivoSemServidor();                               \
        if (!motivo_.empty()) {                                                                \
            if (testdb::servidorExigido()) FAIL() << "servidor de teste indisponível: " << motivo_; \
            GTEST_SKIP() << "sem servidor Firebird: " << motivo_;                              \
        }                                                                                      \
    } while (0)
