#!/usr/bin/env bash
# A local Firebird 3 server for the tests that run through a server (host:path).
#   server.sh install   installs Debian's firebird3.0-server without questions (as root)
#   server.sh start     installs when needed, sets the SYSDBA password and the program's user,
#                       starts the server on 127.0.0.1:3050 only and records its process ids
#   server.sh stop      stops it by the recorded ids (the guardian first)
#   server.sh restart   stop, then start
#   server.sh status    exit 0 when it accepts connections
# Passwords come from the environment only: ORVIK_SYSDBA_PASSWORD (SYSDBA) and
# ORVIK_DB_PASSWORD (the program's user ORVIK_DB_USER, default ORVIK). They are never printed.
#
# The server keeps its lock files in a folder of its own, so that it never touches the lock
# folder that embedded-engine programs of this machine share in /tmp.
set -euo pipefail

FB_VER=3.0
STATE=${ORVIK_SERVER_STATE:-/run/orvik-firebird}
LOCKDIR=$STATE/lock
SECDB=/var/lib/firebird/$FB_VER/system/security3.fdb
PIDFILE=/var/run/firebird$FB_VER/firebird.pid
PORT=3050
USER_BD=${ORVIK_DB_USER:-ORVIK}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

say() { echo "server.sh: $*"; }

need_passwords() {
  if [ -z "${ORVIK_SYSDBA_PASSWORD:-}" ] || [ -z "${ORVIK_DB_PASSWORD:-}" ]; then
    say "defina ORVIK_SYSDBA_PASSWORD e ORVIK_DB_PASSWORD no ambiente" >&2
    exit 2
  fi
}

# A password as an SQL string literal (quotes doubled).
sql_text() { printf "'%s'" "${1//\'/\'\'}"; }

# Local addresses (hex, as the kernel lists them) listening on the port, one per line.
listen_addresses() {
  local hexport
  hexport=$(printf '%04X' "$PORT")
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null |
    awk -v p=":$hexport" '$4 == "0A" && substr($2, length($2) - 4) == p { split($2, a, ":"); print a[1] }' |
    sort -u
}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

install_server() {
  if dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
    return 0
  fi
  need_passwords
  local before
  before=$(stat -c '%a %U %G' /tmp/firebird 2>/dev/null || true)
  # The package asks for the SYSDBA password: answer it beforehand (read from stdin, not argv).
  printf 'firebird%s-server shared/firebird/sysdba_password/first_install password %s\n' "$FB_VER" \
    "$ORVIK_SYSDBA_PASSWORD" | "${as_root[@]}" debconf-set-selections
  # The package would start the server with the system's defaults: this script starts it.
  local policy=""
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | "${as_root[@]}" tee /usr/sbin/policy-rc.d >/dev/null
    "${as_root[@]}" chmod +x /usr/sbin/policy-rc.d
    policy=1
  fi
  "${as_root[@]}" apt-get update -qq || true
  local rc=0
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "firebird$FB_VER-server" >/dev/null || rc=$?
  [ -n "$policy" ] && "${as_root[@]}" rm -f /usr/sbin/policy-rc.d
  [ "$rc" -eq 0 ] || { say "a instalação do firebird$FB_VER-server falhou" >&2; exit "$rc"; }
  # The package may leave the engine's shared lock folder to the firebird group: the embedded
  # engine of other programs (run as root) must still get in.
  local after
  after=$(stat -c '%a %U %G' /tmp/firebird 2>/dev/null || true)
  if [ -n "$before" ] && [ "$before" != "$after" ]; then
    say "pasta /tmp/firebird mudou ($before -> $after); devolvendo acesso ao root"
    "${as_root[@]}" chown root /tmp/firebird
    "${as_root[@]}" chmod u+rwx /tmp/firebird
  fi
  if [ "$(sed -n 's/^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*//p' /etc/firebird/$FB_VER/firebird.conf)" != "localhost" ]; then
    say "aviso: firebird.conf não prende o servidor a localhost" >&2
  fi
}

# SYSDBA and the program's user, written straight into the security database while the
# server is down (embedded access as SYSDBA, as the package itself does).
set_users() {
  local sql
  sql="create or alter user SYSDBA password $(sql_text "$ORVIK_SYSDBA_PASSWORD");
create or alter user $USER_BD password $(sql_text "$ORVIK_DB_PASSWORD");
commit;"
  printf '%s\n' "$sql" | "${as_root[@]}" env FIREBIRD_LOCK="$LOCKDIR" isql-fb -q -user SYSDBA "$SECDB" >/dev/null
  "${as_root[@]}" chown firebird:firebird "$SECDB"
}

start_server() {
  install_server
  if [ -f "$STATE/guardian.pid" ] && kill -0 "$(cat "$STATE/guardian.pid")" 2>/dev/null && listening; then
    say "já em execução"
    return 0
  fi
  if pidof fbguard >/dev/null || pidof firebird >/dev/null; then
    say "um servidor Firebird que este script não iniciou está em execução; pare-o antes" >&2
    exit 1
  fi
  "${as_root[@]}" mkdir -p "$LOCKDIR"
  "${as_root[@]}" chown firebird:firebird "$LOCKDIR"
  "${as_root[@]}" chmod 0770 "$LOCKDIR"
  # Without the passwords (a restart from a test, say) the users stay as the last start left them.
  if [ -n "${ORVIK_SYSDBA_PASSWORD:-}" ] && [ -n "${ORVIK_DB_PASSWORD:-}" ]; then set_users; fi
  "${as_root[@]}" env FIREBIRD_LOCK="$LOCKDIR" /etc/init.d/firebird$FB_VER start >/dev/null
  local i
  for i in $(seq 1 100); do
    listening && break
    sleep 0.2
  done
  if ! listening; then
    say "o servidor não respondeu na porta $PORT" >&2
    tail -n 20 /var/log/firebird/firebird$FB_VER.log 2>/dev/null >&2 || true
    exit 1
  fi
  pidof fbguard >"$STATE/guardian.pid"
  [ -f "$PIDFILE" ] && cp "$PIDFILE" "$STATE/server.pid"
  # Loopback only: nothing else may reach the test server.
  local addrs
  addrs=$(listen_addresses)
  if [ -z "$addrs" ] || [ "$addrs" != "0100007F" ]; then
    say "o servidor escuta fora de 127.0.0.1 (endereços: $addrs)" >&2
    stop_server
    exit 1
  fi
  say "em execução em 127.0.0.1:$PORT"
}

stop_pid() {
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null || return 0
  "${as_root[@]}" kill "$pid" 2>/dev/null || true
  for i in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  "${as_root[@]}" kill -9 "$pid" 2>/dev/null || true
}

stop_server() {
  # The guardian first, or it starts the server again.
  [ -f "$STATE/guardian.pid" ] && stop_pid "$(cat "$STATE/guardian.pid")"
  local server=""
  [ -f "$STATE/server.pid" ] && server=$(cat "$STATE/server.pid")
  [ -f "$PIDFILE" ] && server="$server $(cat "$PIDFILE")"
  for p in $server; do stop_pid "$p"; done
  rm -f "$STATE/guardian.pid" "$STATE/server.pid"
  say "parado"
}

mkdir -p "$STATE"
case "${1:-}" in
  install) need_passwords; install_server ;;
  start) start_server ;;
  stop) stop_server ;;
  restart) stop_server; start_server ;;
  status) listening ;;
  *) echo "uso: $0 install|start|stop|restart|status" >&2; exit 2 ;;
esac
