#!/usr/bin/env bash
# A first launch as a player does it, on a real X display: start the game on a fresh data folder on a
# 1280x1024 screen, click AGREE on the terms, OPTION and English where they are drawn, quit, and read
# the chosen language back from the store. Each step waits for what it needs, never for a fixed time:
# the game in debug mode logs its scenes and each pop-up view shown and closed.
#   first_launch_e2e.sh PIPPALO_BINARY
set -euo pipefail
game=$1

what="first launch"
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
find_controls --debug

start_xvfb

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
