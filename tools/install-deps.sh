#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing; with package
# names as arguments, those instead (the asset generator's own list).
# Safe to run again: when everything is present it returns at once.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev dpkg-dev
  libchipmunk-dev nlohmann-json3-dev libpugixml-dev libsqlite3-dev libcurl4-openssl-dev
  libfontconfig-dev fonts-dejavu-core fonts-droid-fallback
  # The browser build bundles those fonts cut down by fontTools; a test checks (through fontconfig's
  # fc-match and objcopy) that they draw what the full ones do.
  python3-fonttools fontconfig binutils
  # musl's maths functions, linked into the native build so it computes what the web build does.
  musl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format desktop-file-utils appstream
  # The window's end-to-end test: a real X display, real clicks, and the store read back.
  xvfb xdotool sqlite3
)
# The libFuzzer targets (cmake -DPIPPALO_FUZZ=ON) need clang and its runtime libraries.
if [ "${PIPPALO_FUZZ:-OFF}" = "ON" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi
if [ $# -gt 0 ]; then
  PACKAGES=("$@")
fi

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
# --no-install-recommends: SDL2_mixer alone would pull in 100+ MB of sound fonts.
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
