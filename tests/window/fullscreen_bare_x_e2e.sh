#!/usr/bin/env bash
# F11 on an X server with no window manager, as a player meets it: on a 1280x1024 Xvfb screen, F11
# must make the window cover the screen and a click must land where AGREE is drawn at that size; a
# second F11 must put the window back where and as large as it was, and clicks on OPTION and English
# must land there. Started with --fullscreen, the window must cover the screen at once and F11 must
# give it its own size in the middle. The chosen language is read back from the store each time.
#   fullscreen_bare_x_e2e.sh PIPPALO_BINARY
set -euo pipefail
game=$1

what="full screen without a window manager"
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
find_controls

# A bare display: Xvfb and nothing else, so no window manager grants full screen.
start_xvfb

# Starts the game on a fresh data folder with the given options and waits for its title.
start_game() {
  rm -rf "$tmp/data"
  mkdir "$tmp/data"
  SDL_AUDIODRIVER=dummy "$game" --data-dir "$tmp/data" "$@" >"$tmp/game.log" 2>&1 &
  game_pid=$!
  for _ in $(seq 600); do
    grep -q '"BeginScene"' "$tmp/game.log" && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game quit before its title"
    sleep 0.1
  done
  grep -q '"BeginScene"' "$tmp/game.log" || fail "no title within 60 s"
  sleep 1.5
  wid=$(xdotool search --sync --pid "$game_pid" --name Pippalo | head -1)
}
# Quits the game and checks that the clicks on OPTION and English reached it.
quit_and_check_language() {
  kill -TERM "$game_pid"
  wait "$game_pid" || fail "the game did not quit cleanly"
  game_pid=""
  lang=$(sqlite3 "$tmp/data/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'PLAY_LANGUAGE'")
  [ "$lang" = "en" ] || fail "$1: PLAY_LANGUAGE is '$lang', not 'en': a click missed what was drawn"
}

geometry() { xdotool getwindowgeometry --shell "$wid" | awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'; }
# A click where a design point is drawn in the window as large as it is now: the design area as large
# as fits, centred.
click() {
  local name=$1 dx dy x y w h
  read -r dx dy <<<"$(design "$name")"
  [ -n "$dx" ] || fail "no position for $name"
  read -r _ _ w h <<<"$(geometry)"
  read -r x y <<<"$(awk -v w="$w" -v h="$h" -v dx="$dx" -v dy="$dy" 'BEGIN {
    s = w / 640; if (h / 960 < s) s = h / 960
    printf "%d %d\n", (w - 640 * s) / 2 + dx * s, (h - 960 * s) / 2 + (960 - dy) * s }')"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  sleep 1
}
# Waits up to 5 s for the window to have this geometry (x y width height).
expect_geometry() {
  for _ in $(seq 50); do
    [ "$(geometry)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the window is at $(geometry) (x y width height), not $1"
}

start_game
windowed=$(geometry)
xdotool key --window "$wid" F11
expect_geometry "0 0 1280 1024" "F11"
sleep 0.5
click btn_ok
xdotool key --window "$wid" F11
expect_geometry "$windowed" "the second F11"
sleep 0.5
click btn_install
click btn_en

quit_and_check_language "windowed start"

# Started in full screen, the window covers the display at once; F11 gives it its own size, centred.
start_game --fullscreen
expect_geometry "0 0 1280 1024" "--fullscreen"
xdotool key --window "$wid" F11
for _ in $(seq 50); do
  [ "$(geometry)" != "0 0 1280 1024" ] && break
  sleep 0.1
done
read -r x y w h <<<"$(geometry)"
[ "$w" -lt 1280 ] && [ "$h" -lt 1024 ] && [ $((x + w / 2)) -eq 640 ] && [ $((y + h / 2)) -eq 512 ] ||
  fail "F11 after --fullscreen: the window is at $x $y $w $h, not a smaller one in the middle of the screen"
sleep 0.5
click btn_ok
click btn_install
click btn_en
quit_and_check_language "full-screen start"
echo "full screen without a window manager: F11 covered the screen and gave the window back ($windowed), also after --fullscreen; every click landed on what it aimed at"
