/*
 * Gives each test a Firebird file of its own without running the schema scripts every time. A
 * TempDatabase asks templateFor() for the file of its kind, which is built on first request and
 * kept in a map, and copies it into a new folder. The copy goes with its object, the templates
 * when the program ends.
 */
#include "dbfixture.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "db/script.h"

namespace fs = std::filesystem;

namespace testdb {
namespace {

// create_directory() returns false when the name is already taken, so a clash draws another
// number, up to 100 times. Other errors throw at once.
fs::path makeTempDir(const char* prefix) {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / (std::string(prefix) + std::to_string(rd()));
        if (fs::create_directory(p)) return p;
    }
    throw std::runtime_error("não foi possível criar uma pasta temporária");
}

struct Templates {
    fs::path dir;
    std::map<Kind, fs::path> built;
    std::mutex mutex;
    ~Templates() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

Templates& templates() {
    static Templates t;
    return t;
}

std::vector<std::string> scriptsFor(Kind kind) {
    const std::string d = scriptsDir();
    switch (kind) {
    case Kind::Company:
    case Kind::CompanyNone: return db::scriptsOf(d, "company");
    case Kind::CompanyDemo: {
        auto all = db::scriptsOf(d, "company");
        auto demo = db::scriptsOf(d, "demo");
        all.insert(all.end(), demo.begin(), demo.end());
        return all;
    }
    case Kind::Pcasp: return db::scriptsOf(d, "pcasp");
    case Kind::Empty: return {};
    }
    return {};
}

// The schema is built once per test program; each test copies the file.
fs::path templateFor(Kind kind) {
    Templates& t = templates();
    // Held during the whole build, so that a second thread asking for the same kind waits for the
    // finished file.
    std::lock_guard lock(t.mutex);
    if (auto it = t.built.find(kind); it != t.built.end()) return it->second;
    if (t.dir.empty()) t.dir = makeTempDir("orvik-template-");
    fs::path file = t.dir / ("template" + std::to_string(static_cast<int>(kind)) + ".fdb");
    db::ConnectionParams p;
    p.database = file.string();
    db::createDatabaseFromScripts(p, scriptsFor(kind), false, kind == Kind::CompanyNone ? "NONE" : "WIN1252");
    // Recorded only once the build has returned, so a build that throws is never handed out.
    t.built[kind] = file;
    return file;
}

}  // namespace

std::string scriptsDir() { return ORVIK_DB_SCRIPTS; }

TempDatabase::TempDatabase(Kind kind, const std::string& fileName) {
    // Taken before the folder is made: a failed build leaves no test folder behind.
    fs::path tpl = templateFor(kind);
    fs::path dir = makeTempDir("orvik-test-");
    dir_ = dir.string();
    path_ = (dir / fileName).string();
    fs::copy_file(tpl, path_);
}

TempDatabase::~TempDatabase() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

db::ConnectionParams TempDatabase::params() const {
    db::ConnectionParams p;
    p.database = path_;
    return p;
}

}  // namespace testdb
