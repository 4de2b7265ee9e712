#!/usr/bin/env bash
# Installs the Debian packages the asset generator needs, and only those that are missing.
# Only `make assets` calls it: the generated files under res/ are committed, so building and running the
# game never needs these.
set -euo pipefail

PACKAGES=(
  python3 python3-cairo python3-gi python3-gi-cairo gir1.2-pango-1.0 python3-numpy python3-pil lame
  fonts-dejavu-core fonts-droid-fallback fonts-comfortaa fonts-motoya-l-maruberi
)

exec bash "$(dirname "$0")/../install-deps.sh" "${PACKAGES[@]}"
