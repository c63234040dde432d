#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need (only what is missing).
# qt6-translations-l10n gives the toolkit's own texts in Portuguese (dialog buttons, file
# dialogs, print preview); fonts-liberation stands in for Arial, which the error report uses.
set -euo pipefail
pkgs=(cmake ninja-build pkg-config g++ git
      firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
      qt6-base-dev libzip-dev zlib1g-dev zip libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
      qt6-translations-l10n fonts-liberation)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
