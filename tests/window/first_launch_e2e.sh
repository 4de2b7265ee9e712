#!/usr/bin/env bash
# A first launch as a player does it, on a real X display: start the game on a fresh data folder on a
# 1280x1024 screen, click AGREE on the terms, OPTION and English where they are drawn, quit, and read
# the chosen language back from the store. Each step waits for what it needs, never for a fixed time:
# the game in debug mode logs its scenes and each pop-up view shown and closed.
#   first_launch_e2e.sh PIPPALO_BINARY
set -euo pipefail
game=$1

tmp=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "first launch: $*" >&2
  echo "--- the game's output:" >&2
  cat "$tmp/game.log" >&2 2>/dev/null || true
  exit 1
}

# Where the controls are, in design units: the same first launch played headless.
cat >"$tmp/where.script" <<'SCRIPT'
wait 5
where btn_ok
tap btn_ok
wait 1
where btn_install
tap btn_install
wait 1
where btn_en
SCRIPT
"$game" --debug --script "$tmp/where.script" --data-dir "$tmp/headless" >"$tmp/where.out" 2>&1 ||
  fail "the headless run could not find the controls: $(cat "$tmp/where.out")"
design() { awk -v n="$1" '$1 == n { print $2, $3 }' "$tmp/where.out"; }

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 -u "$fd" display || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=:$display
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

mkdir "$tmp/data"
SDL_AUDIODRIVER=dummy "$game" --debug --data-dir "$tmp/data" >"$tmp/game.log" 2>&1 &
game_pid=$!

# Polls (for at most 60 s) until the game's output has a line that is exactly $1.
wait_for_line() {
  for _ in $(seq 600); do
    grep -qxF "$1" "$tmp/game.log" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game quit before '$1'"
    sleep 0.1
  done
  fail "no '$1' within 60 s"
}
language() { sqlite3 "$tmp/data/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'PLAY_LANGUAGE'" 2>/dev/null; }

# The title comes up, then the terms pop in over it.
wait_for_line '[native] gameProxy JNI_TRACKERSCREEN "BeginScene" (nothing on the desktop answers it)'
wait_for_line 'treatyView shown'
wid=$(xdotool search --sync --pid "$game_pid" --name Pippalo | head -1)
eval "$(xdotool getwindowgeometry --shell "$wid")" # WIDTH, HEIGHT

# A click where a design point is drawn: the design area as large as fits the window, centred.
click() {
  local name=$1 dx dy
  read -r dx dy <<<"$(design "$name")"
  [ -n "$dx" ] || fail "no position for $name"
  read -r x y <<<"$(awk -v w="$WIDTH" -v h="$HEIGHT" -v dx="$dx" -v dy="$dy" 'BEGIN {
    s = w / 640; if (h / 960 < s) s = h / 960
    printf "%d %d\n", (w - 640 * s) / 2 + dx * s, (h - 960 * s) / 2 + (960 - dy) * s }')"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}
click btn_ok
wait_for_line 'treatyView closed'
click btn_install
wait_for_line 'optionView shown'
click btn_en
# The choice is stored when the click is handled.
for _ in $(seq 600); do
  [ "$(language)" = "en" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game quit before storing the language"
  sleep 0.1
done

kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not quit cleanly"
game_pid=""
lang=$(language)
[ "$lang" = "en" ] || fail "PLAY_LANGUAGE is '$lang', not 'en'"
echo "first launch: AGREE, OPTION and English answered their clicks; PLAY_LANGUAGE = en"
