#!/usr/bin/env bash
# Installs what is missing, builds, starts the local Firebird server of the server tests and
# runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"

# Test-only passwords of the loopback test server (never of a real installation).
export ORVIK_DB_PASSWORD=${ORVIK_DB_PASSWORD:-orvik-teste-ci}
export ORVIK_SYSDBA_PASSWORD=${ORVIK_SYSDBA_PASSWORD:-sysdba-teste-ci}
# The server tests fail, rather than skip, when the server is out of reach.
export ORVIK_REQUIRE_SERVER=1
if bash "$root/scripts/server.sh" status; then
  echo "test.sh: servidor Firebird já em execução; fica como está"
else
  bash "$root/scripts/server.sh" start
  trap 'bash "$root/scripts/server.sh" stop' EXIT
fi

cd "${ORVIK_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure
