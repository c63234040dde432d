#pragma once
// Real embedded Firebird databases for tests, built from the project's schema scripts.
// The schema is built once per test program into a template and copied for each database.
#include <string>

#include "db/connection.h"

namespace testdb {

enum class Kind {
    Company,      // db/company.sql + db/company.d/*.sql
    CompanyNone,  // the company schema in a database of character set NONE, as older installations keep it
    CompanyDemo,  // the company schema + db/demo.sql + db/demo.d/*.sql
    Pcasp,        // db/pcasp.sql + db/pcasp.d/*.sql
    Empty         // a new database with no tables
};

class TempDatabase {
public:
    explicit TempDatabase(Kind kind = Kind::Company, const std::string& fileName = "VORK2022.FDB");
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }
    // Parameters for an embedded connection to this database.
    db::ConnectionParams params() const;

private:
    std::string dir_;
    std::string path_;
};

// Folder of the schema scripts (db/).
std::string scriptsDir();

}  // namespace testdb
