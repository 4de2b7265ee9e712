#!/usr/bin/env bash
# Installs the Debian packages the asset generator needs, and only those that are missing.
# Only `make assets` calls it: the generated files under res/ are committed, so building and running the
# game never needs these.
set -euo pipefail

PACKAGES=(
  python3 python3-cairo python3-gi python3-gi-cairo gir1.2-pango-1.0 python3-numpy python3-pil lame
  fonts-dejavu-core fonts-droid-fallback fonts-comfortaa fonts-motoya-l-maruberi
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
