#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo databases (company of 2022 and PCASP)
# with their VORK.INI beside the program, and starts the program on them.
# Existing demo databases are kept; ORVIK_DEMO_RESET=1 creates them anew.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}
bash "$root/scripts/install-deps.sh"
# Only what the demo runs: the program and the database tool (not the tests and benchmarks).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target orvik orvik_mkdb

demo=$root/demo/VORK_8
company=$demo/ARQ2022/VORK2022.FDB
pcasp=$demo/TABDEF/TCE_PCASP.FDB
mkdir -p "$demo/ARQ2022" "$demo/TABDEF"
if [ "${ORVIK_DEMO_RESET:-0}" = 1 ]; then rm -f "$company" "$pcasp"; fi
if [ ! -f "$company" ]; then
  shopt -s nullglob
  "$build/orvik_mkdb" "$company" "$root/db/company.sql" "$root"/db/company.d/*.sql \
    "$root/db/demo.sql" "$root"/db/demo.d/*.sql
  echo "Base de dados da empresa criada: $company"
fi
if [ ! -f "$pcasp" ]; then
  shopt -s nullglob
  pcasp_scripts=("$root/db/pcasp.sql" "$root"/db/pcasp.d/*.sql)
  [ -f "$root/db/pcasp_demo.sql" ] && pcasp_scripts+=("$root/db/pcasp_demo.sql")
  "$build/orvik_mkdb" "$pcasp" "${pcasp_scripts[@]}"
  echo "Base de dados do PCASP criada: $pcasp"
fi

# Installation settings beside the program: local mode on this machine.
cat > "$build/VORK.INI" <<INI
[VORK]
ANO=2022
SO_Servidor=LINUX
Caminho_Base_Dados=$demo/
TERMINAL_SERVICES=N
INI
echo "Configuração gravada: $build/VORK.INI"

if [ ! -x "$build/orvik" ]; then
  echo "O programa ainda não foi construído; as bases de demonstração estão prontas."
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Nenhuma tela gráfica disponível (DISPLAY não definido); o programa não foi iniciado."
  exit 0
fi
exec "$build/orvik"
