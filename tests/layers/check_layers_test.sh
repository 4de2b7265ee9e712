#!/usr/bin/env bash
# The layer check itself: a small tree with one upward include of each kind must be reported, line by
# line, and the same tree without them must pass.
#   check_layers_test.sh CHECKER
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{engine,native/desktop,native/web,src/framework,src/command,src/ui,shell,tests}

# Allowed includes, one of each direction the layers permit.
echo '#include "engine/Node.h"' >"$tree/native/Sound.h"
echo '#include "native/Sound.h"' >"$tree/native/desktop/SdlSound.cpp"
echo '#include <SDL.h>' >>"$tree/native/desktop/SdlSound.cpp"
echo '#include "native/desktop/SdlSound.h"' >"$tree/native/web/WebSound.cpp"
echo '#include <emscripten.h>' >>"$tree/native/web/WebSound.cpp"
echo '#include "src/framework/Value.h"' >"$tree/src/framework/display.cpp"
echo '#include "src/framework/display.h"' >"$tree/src/command/command.cpp"
echo '#include "native/desktop/SdlSound.h"' >"$tree/shell/App.cpp"
out=$(bash "$checker" "$tree") || { echo "a clean tree failed the check:"; echo "$out"; exit 1; }

# One violation of each rule.
echo '#include "src/framework/display.h"' >>"$tree/engine/Node.h"
echo '#include "native/desktop/SdlSound.h"' >>"$tree/native/Sound.h"
echo '#include "shell/App.h"' >>"$tree/native/desktop/SdlSound.cpp"
echo '#include "src/command/command.h"' >>"$tree/src/framework/display.cpp"
echo '  #  include "src/main.h"' >>"$tree/src/framework/display.cpp"
echo '#include "shell/App.h"' >>"$tree/src/command/command.cpp"
echo '#include "tests/common/Headless.h"' >>"$tree/shell/App.cpp"
echo '#include <SDL2/SDL.h>' >>"$tree/src/ui/Scene.cpp"
echo '#include "chipmunk/chipmunk.h"' >>"$tree/shell/App.cpp"
echo '#include <sqlite3.h>' >>"$tree/native/Sound.h"
echo '#include <curl/curl.h>' >>"$tree/src/framework/display.cpp"
echo '#include "native/web/WebSound.h"' >>"$tree/native/desktop/SdlSound.cpp"
echo '#include "shell/App.h"' >>"$tree/native/web/WebSound.cpp"
echo '#include <emscripten/html5.h>' >>"$tree/src/ui/Scene.cpp"

status=0
out=$(bash "$checker" "$tree") && { echo "the check passed a tree with violations"; status=1; }
expected=(
  "engine/Node.h:1: engine/ includes src/framework/display.h"
  "native/Sound.h:2: native/ includes native/desktop/SdlSound.h"
  "native/desktop/SdlSound.cpp:3: native/desktop/ includes shell/App.h"
  "src/framework/display.cpp:2: src/framework/ includes src/command/command.h"
  "src/framework/display.cpp:3: src/framework/ includes src/main.h"
  "src/command/command.cpp:2: src/ includes shell/App.h"
  "shell/App.cpp:2: shell/ includes tests/common/Headless.h"
  "src/ui/Scene.cpp:1: <SDL2/SDL.h> belongs to engine/, native/desktop/ or native/web/ only"
  "shell/App.cpp:3: \"chipmunk/chipmunk.h\" belongs to engine/, native/desktop/ or native/web/ only"
  "native/Sound.h:3: <sqlite3.h> belongs to engine/, native/desktop/ or native/web/ only"
  "src/framework/display.cpp:4: <curl/curl.h> belongs to engine/, native/desktop/ or native/web/ only"
  "native/desktop/SdlSound.cpp:4: native/desktop/ includes native/web/WebSound.h"
  "native/web/WebSound.cpp:3: native/web/ includes shell/App.h"
  "src/ui/Scene.cpp:2: <emscripten/html5.h> belongs to engine/, native/desktop/ or native/web/ only"
)
for e in "${expected[@]}"; do
  grep -qF -- "$e" <<<"$out" || { echo "not reported: $e"; status=1; }
done
if [ "$(wc -l <<<"$out")" -ne "${#expected[@]}" ]; then
  echo "reported ${#expected[@]} expected lines, got:"
  echo "$out"
  status=1
fi
exit $status
