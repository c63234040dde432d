#pragma once
// Runs schema scripts: statements ended by ";", SET TERM for procedures and triggers, comments.
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"

namespace db {

// Splits a script into statements (SET TERM handled, comments kept inside statements).
std::vector<std::string> splitScript(std::string_view script);

// Runs every statement of the script, each DDL committed as it goes; COMMIT lines are honoured.
void runScript(Connection& conn, std::string_view script);
void runScriptFile(Connection& conn, const std::string& path);

// A schema script and the scripts of its companion folder: "<dir>/<name>.sql", then
// "<dir>/<name>.d/*.sql" in name order (each subsystem keeps its tables in a file there).
std::vector<std::string> scriptsOf(const std::string& dir, const std::string& name);

// Creates a database file (WIN1252 unless told) and runs the given script files on it in order.
void createDatabaseFromScripts(const ConnectionParams& params, const std::vector<std::string>& scriptFiles,
                               bool forcedWrites = true, std::string_view charset = "WIN1252");

}  // namespace db
