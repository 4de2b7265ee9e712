#!/usr/bin/env bash
# The house's layers, checked on every include: arrows point down only (engine <- native <-
# src/framework <- the game in src <- shell), native/ never reaches its platform implementations
# (native/desktop/, native/web/; the web's builds on the desktop's parts that serve in a page, never the
# other way), and only engine/ and those two folders include the platform libraries (SDL, Chipmunk,
# SQLite, curl, emscripten).
#   check_layers.sh SOURCE_DIR
# Prints every include that breaks a rule, as FILE:LINE: what, and exits 1 when there is one.
set -euo pipefail
cd "$1"

status=0
# FOLDER, the include prefixes it must not use, and (after a second bar) prefixes allowed even so.
# The framework includes nothing of src/ but itself: everything else there is the game.
rules=(
  "engine|src/ native/ shell/ tests/"
  "native|src/ native/desktop/ native/web/ shell/ tests/"
  "native/desktop|src/ native/web/ shell/ tests/"
  "native/web|src/ shell/ tests/"
  "src/framework|src/ shell/ native/desktop/ tests/|src/framework/"
  "src|shell/ native/desktop/ tests/"
  "shell|tests/"
)
check() {
  local folder=$1 banned=$2 allowed=$3 file line inc a
  while IFS=: read -r file line inc; do
    [ -n "$file" ] || continue
    # The platform folders' own files are checked by their own rules.
    if [ "$folder" = native ] && [[ $file == native/desktop/* || $file == native/web/* ]]; then continue; fi
    if [ "$folder" = src ] && [[ $file == src/framework/* ]]; then continue; fi
    inc=${inc#*\"}
    inc=${inc%%\"*}
    for a in $allowed; do
      if [[ $inc == "$a"* ]]; then continue 2; fi
    done
    for b in $banned; do
      if [[ $inc == "$b"* ]]; then
        echo "$file:$line: $folder/ includes $inc, which lies above it"
        status=1
      fi
    done
  done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s*"' "$folder" || true)
}
for r in "${rules[@]}"; do
  IFS='|' read -r folder banned allowed <<<"$r"
  check "$folder" "$banned" "${allowed:-}"
done

# The platform libraries' headers, outside the two folders that wrap them.
while IFS=: read -r file line inc; do
  [ -n "$file" ] || continue
  case $file in engine/* | native/desktop/* | native/web/*) continue ;; esac
  echo "$file:$line: ${inc#*#include } belongs to engine/, native/desktop/ or native/web/ only"
  status=1
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s*[<"](SDL[^>"]*|chipmunk/[^>"]*|sqlite3\.h|curl/[^>"]*|emscripten[^>"]*)[>"]' \
  native src shell || true)
exit $status
