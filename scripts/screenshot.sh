#!/usr/bin/env bash
# Makes docs/screenshot.png and docs/screenshot-dark.png, the pictures of the README and of the
# software centres' listing (the AppStream record links them): the window right after a Loto 6
# draw, at 200 % (software centres want pictures 620 px wide or more) and in its window frame, on
# a light and on a dark desktop. It runs on an invisible X screen with metacity, which draws
# GNOME's own frame from the GTK theme, at the scale and in the theme that xsettingsd announces
# there, as GNOME's settings daemon does on a desktop; so the pictures come out the same on any
# machine, with what a GNOME user sees around the window, and can be made again after every
# change to the window.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--on-this-display" ]; then
  bash scripts/build.sh --quiet --for-tests
  bash scripts/setup.sh --screenshots
  mkdir -p docs
  screen="-screen 0 1280x800x24"
  xvfb-run -a -s "$screen" bash scripts/screenshot.sh --on-this-display docs/screenshot.png Adwaita
  # docs/screenshot-dark.png: the same on a dark desktop, GNOME's dark Adwaita for the frame and,
  # through Qt's GTK platform theme, for the window, with GTK's default settings rather than this
  # machine's.
  gtk_settings=$(mktemp -d)
  trap 'rm -rf "$gtk_settings"' EXIT
  XDG_CONFIG_HOME=$gtk_settings QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
    xvfb-run -a -s "$screen" bash scripts/screenshot.sh --on-this-display docs/screenshot-dark.png Adwaita-dark
  exit 0
fi
output=$2
gtk_theme=$3
window_scale=2
. scripts/watch-window.sh
. scripts/lottery-facts.sh
# The draw cannot end sooner than its reels and pauses allow.
loto6_least_seconds=$(nominal_seconds "Loto 6")
fail() { echo "screenshot.sh: $*" >&2; exit 1; }

started=()
desktop=$(mktemp -d)
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$desktop"
}
trap cleanup EXIT

# The desktop's settings as GNOME's settings daemon announces them at 200 %: the frame's scale and
# theme. The title's font, which the daemon would scale through the screen's DPI (and Qt with
# it), is set for metacity alone, GNOME's title font at twice its size; metacity reads it from a
# settings file of its own, never from this machine's settings.
printf 'Gdk/WindowScalingFactor %s\nNet/ThemeName "%s"\n' "$window_scale" "$gtk_theme" >"$desktop/xsettings"
mkdir -p "$desktop/config/glib-2.0/settings"
printf '%s\n' "[org/gnome/desktop/wm/preferences]" "titlebar-uses-system-font=false" \
  "titlebar-font='Sans Bold $((11 * window_scale))'" >"$desktop/config/glib-2.0/settings/keyfile"
xsettingsd -c "$desktop/xsettings" >"$desktop/xsettingsd.log" 2>&1 &
started+=($!)
XDG_CONFIG_HOME=$desktop/config GSETTINGS_BACKEND=keyfile metacity --sm-disable --compositor=none \
  >"$desktop/metacity.log" 2>&1 &
started+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
within 10 wm_running || fail "metacity did not start: $(cat "$desktop/metacity.log")"

QT_SCALE_FACTOR=$window_scale build/tamapick &
program=$!
started+=("$program")
# The program's X class is its application name.
find_window 20 --class tamapick || fail "no tamapick window appeared within 20 s$(
  kill -0 "$program" 2>/dev/null || echo ": the program had ended")"
((WIDTH == 421 * window_scale && HEIGHT == 279 * window_scale)) ||
  fail "the window is $WIDTH x $HEIGHT, not 421 x 279 at $window_scale times"
sleep 1  # let the first paint land

# A draw writes its headline at once, and its reels flicker until its closing remark; it has
# ended once the window stands still for 2 s, longer than any of its pauses.
before=$(picture_above_buttons)
drawing() { [ "$(picture_above_buttons)" != "$before" ]; }
clicked=$EPOCHREALTIME  # before the click: the draw cannot start sooner
press roto6
within 2 drawing || fail "the window did not change within 2 s of pressing ロト6: the click started no draw"
wait_until_still 30 2 picture_above_buttons || fail "the window still changes 30 s after pressing ロト6"
took=$(seconds_since "$clicked")
awk -v t="$took" -v least="$loto6_least_seconds" 'BEGIN { exit !(t - 2 >= least) }' ||
  fail "the window stood still $took s after pressing ロト6, before the Loto 6 reels could end"
shown=$(numbers_shown)
((shown == 6)) || fail "after the draw $shown of the six labels hold a number"
echo "the Loto 6 draw ended $took s after the click, a number in each of the six labels"
save_window_with_frame "$output"
