#!/usr/bin/env bash
# The house's layers, checked on every include: arrows point down only (engine <- native <-
# src/framework <- the game in src <- shell), native/ never reaches its desktop implementations, and
# only engine/ and native/desktop/ include the platform libraries (SDL, Chipmunk, SQLite, curl).
#   check_layers.sh SOURCE_DIR
# Prints every include that breaks a rule, as FILE:LINE: what, and exits 1 when there is one.
set -euo pipefail
cd "$1"

status=0
# FOLDER, the include prefixes it must not use, and (after a second bar) prefixes allowed even so.
# The framework includes nothing of src/ but itself: everything else there is the game.
rules=(
  "engine|src/ native/ shell/ tests/"
  "native|src/ native/desktop/ shell/ tests/"
  "native/desktop|src/ shell/ tests/"
  "src/framework|src/ shell/ native/desktop/ tests/|src/framework/"
  "src|shell/ native/desktop/ tests/"
  "shell|tests/"
)
check() {
  local folder=$1 banned=$2 allowed=$3 file line inc a
  while IFS=: read -r file line inc; do
    [ -n "$file" ] || continue
    # native/desktop's own files are checked by their own rule.
    if [ "$folder" = native ] && [[ $file == native/desktop/* ]]; then continue; fi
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
  case $file in engine/* | native/desktop/*) continue ;; esac
  echo "$file:$line: ${inc#*#include } belongs to engine/ or native/desktop/ only"
  status=1
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^\s*#\s*include\s*[<"](SDL[^>"]*|chipmunk/[^>"]*|sqlite3\.h|curl/[^>"]*)[>"]' \
  native src shell || true)
exit $status
