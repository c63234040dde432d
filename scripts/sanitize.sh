#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (the CMake preset "asan") and runs the whole test suite under them, with the local Firebird
# server of the server tests as scripts/test.sh does. Any sanitizer report fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

# Test-only passwords of the loopback test server (never of a real installation).
export ORVIK_DB_PASSWORD=${ORVIK_DB_PASSWORD:-orvik-teste-ci}
export ORVIK_SYSDBA_PASSWORD=${ORVIK_SYSDBA_PASSWORD:-sysdba-teste-ci}
export ORVIK_REQUIRE_SERVER=1
if bash "$root/scripts/server.sh" status; then
  echo "sanitize.sh: servidor Firebird já em execução; fica como está"
else
  bash "$root/scripts/server.sh" start
  trap 'bash "$root/scripts/server.sh" stop' EXIT
fi

cd "$root"
cmake --workflow --preset asan
