// Creates a database file from schema scripts: orvik_mkdb <database> <script.sql>...
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "db/script.h"

// Passes the command line to a single library call and turns the outcome into an exit status: 2
// for missing arguments, 1 for a thrown error, 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: orvik_mkdb <banco.fdb> [script.sql ...]\n");
        return 2;
    }
    db::ConnectionParams p;
    p.database = argv[1];
    // Keeps command-line order; with only the database given, argc is 2 and the list is empty.
    std::vector<std::string> scripts(argv + 2, argv + argc);
    try {
        db::createDatabaseFromScripts(p, scripts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
