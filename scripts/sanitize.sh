#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (the CMake preset "asan") and runs the whole test suite under them, with the local Firebird
# server of the server tests as scripts/test.sh does. Any sanitizer report fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
source "$root/scripts/servidor-testes.sh"

cd "$root"
cmake --workflow --preset asan
