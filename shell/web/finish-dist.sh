#!/usr/bin/env bash
# Completes a built dist/ folder: the page, its scripts, the manifest and the icons beside the game, and
# the service worker with this build's cache name (a hash of every file) and file list.
#   finish-dist.sh SOURCE_DIR DIST_DIR
set -euo pipefail
src=$1
dist=$2
web="$src/shell/web"
cp "$web/index.html" "$web/page.js" "$web/manifest.webmanifest" "$dist/"
mkdir -p "$dist/icons"
cp "$src"/dist/icons/{128x128,256x256,512x512}.png "$dist/icons/"
cd "$dist"
files=(./ index.html page.js manifest.webmanifest pippalo.js pippalo.wasm pippalo.data
  icons/128x128.png icons/256x256.png icons/512x512.png)
build=$(cat "${files[@]:1}" | sha256sum | cut -c1-16)
# What the page checks its downloads against.
printf '{"build": "%s", "dataSize": %s}\n' "$build" "$(stat -c %s pippalo.data)" >build.json
files+=(build.json)
list=$(printf '"%s", ' "${files[@]}")
list="[${list%, }]"
sed -e "s|@BUILD@|$build|" -e "s|@FILES@|$list|" "$web/sw.js" >sw.js
