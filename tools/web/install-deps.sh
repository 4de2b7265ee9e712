#!/usr/bin/env bash
# Installs what the browser build and its tests need, and only what is missing: Debian's emscripten,
# chromium and the tools that build the libraries from source (tools/libs/build-libs.sh), then the
# pinned npm packages of tests/web (playwright-core, which drives the system's chromium and downloads
# no browser of its own).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
packages=(emscripten chromium tcl dpkg-dev cmake python3-fonttools)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
bash "$top/tools/install-deps.sh" "${packages[@]}"

# npm ci only when the lock file changed since the last install.
web="$top/tests/web"
stamp="$web/node_modules/.package-lock.json"
if [ ! -f "$stamp" ] || [ "$web/package-lock.json" -nt "$stamp" ]; then
  echo "Installing the browser tests' npm packages (tests/web/package-lock.json)"
  (cd "$web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
