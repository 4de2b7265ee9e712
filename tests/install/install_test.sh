#!/usr/bin/env bash
# Installs the game into a temporary prefix as a desktop game is installed, validates its desktop
# entry and AppStream metainfo, and plays the installed game headless from another folder: in place,
# after the whole prefix has moved, and with PIPPALO_DATA naming its assets.
#   install_test.sh SOURCE_DIR BUILD_DIR APP_ID "ICON_SIZES"
set -euo pipefail
src=$1 build=$2 app=$3 sizes=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

p=$tmp/prefix
cmake --install "$build" --prefix "$p" >/dev/null

for f in bin/pippalo share/pippalo/res/images/app_icon.png \
  share/pippalo/res/src/framework/debug/brenqist_debugbutton.png \
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml; do
  [ -f "$p/$f" ] || fail "$f is not installed"
done
[ -x "$p/bin/pippalo" ] || fail "bin/pippalo is not executable"
# All of the assets, also those a short run does not load.
diff -r "$src/res" "$p/share/pippalo/res" >&2 || fail "share/pippalo/res differs from res/"

# Each icon of the hicolor theme is a PNG of the size its folder says.
for n in $sizes; do
  icon=$p/share/icons/hicolor/${n}x${n}/apps/$app.png
  [ -f "$icon" ] || fail "no ${n}x${n} icon"
  read -r -a b <<<"$(od -An -tu1 -w24 -N24 "$icon")"
  [ "${b[1]} ${b[2]} ${b[3]}" = "80 78 71" ] || fail "$icon is not a PNG"
  w=$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]))
  h=$(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "$icon is ${w}x${h}, not ${n}x${n}"
done

desktop-file-validate "$p/share/applications/$app.desktop"
appstreamcli validate --no-net --strict "$p/share/metainfo/$app.metainfo.xml"
# The tree as a whole: the metainfo's launchable names the installed desktop entry.
appstreamcli validate-tree --no-net --strict "$p"

# The newest release the metainfo announces is the version the game reports.
version=$("$p/bin/pippalo" --version)
release=$(grep -o -m1 '<release version="[^"]*"' "$p/share/metainfo/$app.metainfo.xml" | cut -d'"' -f2)
[ "$version" = "pippalo $release" ] || fail "the metainfo's newest release is $release, the game says $version"

# Plays headless from the root folder, with the debug button on so its picture is looked up too; every
# asset is found (the engine warns about each one it misses).
play() {
  local err=$tmp/stderr
  mkdir -p "$tmp/data"
  (cd / && "$@" --headless --debug --seconds 5 --data-dir "$tmp/data" >/dev/null 2>"$err") ||
    { cat "$err" >&2; fail "the installed game failed: $*"; }
  if grep -q "warning" "$err"; then
    cat "$err" >&2
    fail "the installed game misses some of its files: $*"
  fi
}
play "$p/bin/pippalo"

# The prefix moves as a whole: the game finds its assets from its own place.
mv "$p" "$tmp/moved"
p=$tmp/moved
play "$p/bin/pippalo"

# An executable away from its assets says where it looked, exits 1, and runs with PIPPALO_DATA.
mkdir "$tmp/lone"
cp "$p/bin/pippalo" "$tmp/lone/"
set +e
msg=$(cd / && "$tmp/lone/pippalo" --headless --seconds 1 --data-dir "$tmp/data" 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" = 1 ] || fail "an executable without assets exited with $rc, not 1"
case $msg in
*"$tmp/share/pippalo"*PIPPALO_DATA*) ;;
*) fail "unclear message for missing assets: $msg" ;;
esac
PIPPALO_DATA=$p/share/pippalo play "$tmp/lone/pippalo"
echo "install test: installed, validated and played from $p"
