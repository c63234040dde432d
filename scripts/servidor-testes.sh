# Sourced by the scripts that run the test suite, once what is missing is installed: starts
# the loopback Firebird server of the server tests, stopped again when the calling script
# ends. Expects $root, the source folder.
# Test-only passwords of the loopback test server (never of a real installation).
export ORVIK_DB_PASSWORD=${ORVIK_DB_PASSWORD:-orvik-teste-ci}
export ORVIK_SYSDBA_PASSWORD=${ORVIK_SYSDBA_PASSWORD:-sysdba-teste-ci}
# The server tests fail, rather than skip, when the server is out of reach.
export ORVIK_REQUIRE_SERVER=1
if bash "$root/scripts/server.sh" status; then
  echo "$(basename "$0"): servidor Firebird já em execução; fica como está"
else
  bash "$root/scripts/server.sh" start
  trap 'bash "$root/scripts/server.sh" stop' EXIT
fi
