#!/usr/bin/env bash
# Every C++ source of the project is formatted as the project's .clang-format says: prints the
# files that are not (with clang-format's own message) and exits 1 when there is one.
#   check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || {
  echo "format check: clang-format is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
}
mapfile -d '' files < <(find engine native shell src tests bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) \
  -not -path '*/corpus/*' -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "format check: no sources found" >&2; exit 1; }
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format check: run 'make format' and commit the result" >&2
  exit 1
fi
echo "format check: ${#files[@]} files as .clang-format says"
