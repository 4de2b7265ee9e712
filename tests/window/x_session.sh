# What the window tests played on a real X display share: a scratch folder and clean-up, a failure that
# shows the game's output, the controls' design positions from the same first launch played headless,
# and a 1280x1024 Xvfb display of their own (no window manager). Sourced with the test's name and the
# game binary set: `what=... game=...; source x_session.sh`.
tmp=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "$what: $*" >&2
  echo "--- the game's output:" >&2
  cat "$tmp/game.log" >&2 2>/dev/null || true
  exit 1
}

# Where AGREE, OPTION and English are, in design units (the game's options, if any, come first).
find_controls() {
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
  "$game" "$@" --script "$tmp/where.script" --data-dir "$tmp/headless" >"$tmp/where.out" 2>&1 ||
    fail "the headless run could not find the controls: $(cat "$tmp/where.out")"
}
design() { awk -v n="$1" '$1 == n { print $2, $3 }' "$tmp/where.out"; }

# A display of our own: Xvfb picks a free number and writes it to the pipe.
start_xvfb() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 30 -u "$fd" display || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
  export DISPLAY=:$display
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
