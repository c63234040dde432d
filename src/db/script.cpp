/*
 * Turns schema scripts into statements and runs them on a connection. The main path goes from a
 * list of script files through reading each one whole, splitting it at the current terminator and
 * executing the pieces in order. The open transaction belongs to one run of one script, so nothing
 * pending passes from one script to the next. If the caller already has a transaction open, the
 * work joins it and commits here leave it pending.
 */
#include "db/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "db/error.h"
#include "db/sqltext.h"
#include "db/transacao.h"

namespace db {
namespace {

std::string trim(std::string_view s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// True when the statement holds nothing but comments and blanks.
bool onlyComments(std::string_view s) {
    // An unclosed block comment runs to the end, so it still counts as a comment.
    std::size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        else if (s.substr(i, 2) == "--") {
            auto j = s.find('\n', i);
            i = j == std::string_view::npos ? s.size() : j + 1;
        } else if (s.substr(i, 2) == "/*") {
            auto j = s.find("*/", i + 2);
            i = j == std::string_view::npos ? s.size() : j + 2;
        } else
            return false;
    }
    return true;
}


}  // namespace

// Quoted texts and comments are copied whole, so a terminator inside them does not split. After
// "SET TERM ^ ;" a procedure body keeps its inner ";" until "^" arrives.
std::vector<std::string> splitScript(std::string_view script) {
    std::vector<std::string> out;
    std::string term = ";";
    std::string cur;
    std::size_t i = 0, n = script.size();
    auto flush = [&]() {
        std::string t = trim(cur);
        cur.clear();
        if (t.empty() || onlyComments(t)) return;
        // SET TERM changes the terminator and is not sent to the engine.
        std::string u = upper(std::string(sqltext::skipLeadingComments(t)));
        if (u.rfind("SET TERM", 0) == 0) {
            // "SET TERM" has 8 characters: from "SET TERM ^" the rest is " ^", trimmed to "^".
            term = trim(u.substr(8));
            return;
        }
        out.push_back(t);
    };
    while (i < n) {
        if (const std::size_t j = sqltext::skipQuoteOrComment(script, i); j != i) {
            cur.append(script.substr(i, j - i));
            i = j;
            continue;
        }
        if (script.substr(i, term.size()) == term) {
            // "SET TERM ^ ;" ends with the old terminator, so it is recognised here too.
            i += term.size();
            flush();
        } else {
            cur += script[i];
            ++i;
        }
    }
    // The last statement may come without a terminator.
    flush();
    return out;
}

void runScript(Connection& conn, std::string_view script) {
    // The statements up to each COMMIT form one transaction; an error undoes the open one.
    std::optional<Transacao> transacao;
    // The reset makes the next statement start a new transaction; with none open this does
    // nothing.
    const auto confirma = [&] {
        if (transacao) transacao->commit();
        transacao.reset();
    };
    for (const std::string& stmt : splitScript(script)) {
        // Used just to classify the statement; the engine receives it with its comments and case
        // intact.
        std::string u = upper(trim(sqltext::skipLeadingComments(stmt)));
        bool isCommit = u == "COMMIT" || u == "COMMIT WORK";
        if (isCommit) {
            confirma();
            continue;
        }
        if (!transacao) transacao.emplace(conn);
        try {
            conn.execute(stmt);
        } catch (const DbError& e) {
            // This also undoes an outer transaction that was joined, while work committed earlier
            // in the script stays.
            transacao->rollback();
            throw DbError(std::string(e.what()) + "\nStatement: " + stmt.substr(0, 300), e.codes(), e.sqlCode());
        }
        // DDL is committed at once so the next statement sees it.
        if (u.rfind("CREATE", 0) == 0 || u.rfind("ALTER", 0) == 0 || u.rfind("DROP", 0) == 0 ||
            u.rfind("RECREATE", 0) == 0 || u.rfind("DECLARE", 0) == 0 || u.rfind("GRANT", 0) == 0 ||
            u.rfind("COMMENT", 0) == 0)
            confirma();
    }
    // Keeps data changes that follow the last COMMIT or DDL, which the destructor would otherwise
    // roll back.
    confirma();
}

void runScriptFile(Connection& conn, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataSetError("Cannot open file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    runScript(conn, ss.str());
}

std::vector<std::string> scriptsOf(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    std::vector<std::string> out{dir + "/" + name + ".sql"};
    const fs::path extra = fs::path(dir) / (name + ".d");
    std::error_code ec;
    // With the error code, a missing folder gives false instead of throwing.
    if (!fs::is_directory(extra, ec)) return out;
    std::vector<std::string> more;
    for (const auto& e : fs::directory_iterator(extra))
        if (e.is_regular_file() && e.path().extension() == ".sql") more.push_back(e.path().string());
    // Directory order is unspecified. Names sort as text, so "10.sql" runs before "2.sql".
    std::sort(more.begin(), more.end());
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

void createDatabaseFromScripts(const ConnectionParams& params, const std::vector<std::string>& scriptFiles,
                               bool forcedWrites, std::string_view charset) {
    Connection conn(params);
    conn.createDatabase(charset, 8192, forcedWrites);
    for (const auto& f : scriptFiles) runScriptFile(conn, f);
    conn.disconnect();
}

}  // namespace db
