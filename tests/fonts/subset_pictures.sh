#!/usr/bin/env bash
# The browser build's cut-down fonts draw what the full fonts draw: cut them as the web build does,
# check that every text the game holds kept its glyphs, then play the same screens natively (terms,
# title, options, props, a game, its result; Japanese and English; 960 and 1136 high) once with the full
# fonts and once with the cut ones, each behind a fontconfig configuration of this test's own, and
# compare the screenshots byte for byte.
#   subset_pictures.sh PIPPALO_BINARY SOURCE_ROOT PYTHON FONT_SUBSET_TOOL FONT...
set -euo pipefail
game=$1 root=$2 python=$3 tool=$4
shift 4
fonts=("$@")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "font subsets: $*" >&2
  exit 1
}

"$python" -c 'import fontTools' 2>/dev/null ||
  fail "$python has no fontTools: install python3-fonttools (tools/install-deps.sh)"
"$python" "$tool" chars "$root" "$tmp/chars.txt"
"$python" "$tool" subset "$tmp/chars.txt" "$tmp/subset" "${fonts[@]}"
mkdir "$tmp/full"
for f in "${fonts[@]}"; do ln -s "$f" "$tmp/full/"; done
"$python" "$tool" check "$game" "$root" "$tmp/subset" "${fonts[@]}" || fail "texts the game holds lost glyphs"

for kind in full subset; do
  cat >"$tmp/$kind.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$tmp/$kind</dir><cachedir>$tmp/cache-$kind</cachedir></fontconfig>
CONF
  # The game must find these fonts and no others, or the comparison proves nothing.
  for family in "DejaVu Sans" "DejaVu Sans:bold" "Droid Sans Fallback"; do
    found=$(FONTCONFIG_FILE="$tmp/$kind.conf" fc-match -f '%{file}' "$family")
    case "$found" in
      "$tmp/$kind/"*) ;;
      *) fail "fontconfig finds '$family' at '$found', not among the $kind fonts" ;;
    esac
  done
done

pids=()
for height in 960 1136; do
  for kind in full subset; do
    run="$tmp/$kind-$height"
    mkdir -p "$run/shots"
    (cd "$run/shots" && FONTCONFIG_FILE="$tmp/$kind.conf" "$game" --clock 1700000000 --height "$height" \
      --data-dir "$run/data" --script "$root/tests/fonts/screens.script" >"$run/log" 2>&1) &
    pids+=($!)
  done
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done

for height in 960 1136; do
  for kind in full subset; do
    log="$tmp/$kind-$height/log"
    [ $status -eq 0 ] || { echo "--- $kind fonts, $height high:" >&2; tail -n 20 "$log" >&2; }
    if grep -E "could not start the font renderer|font file not found|could not open the font|no (sans-serif|CJK) font" "$log" >&2; then
      fail "the $kind fonts did not all open at $height"
    fi
  done
done
[ $status -eq 0 ] || fail "a screen run failed"

differ=()
count=0
for shot in "$tmp/full-960/shots/"*.png "$tmp/full-1136/shots/"*.png; do
  other=${shot/\/full-/\/subset-}
  count=$((count + 1))
  cmp -s "$shot" "$other" || differ+=("${shot#"$tmp/full-"}")
done
[ $count -eq 22 ] || fail "expected 22 screenshots, got $count"
[ ${#differ[@]} -eq 0 ] || fail "these screens differ with the cut fonts: ${differ[*]}"
echo "font subsets: $count screens drawn alike with the full and the cut fonts"
