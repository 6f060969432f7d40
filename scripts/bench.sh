#!/usr/bin/env bash
# Builds tamapick and runs every benchmark; prints the figures as tables (about four minutes).
#   bash scripts/bench.sh [--quick]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --quiet --for-tests
quiet() { grep -v '^QStandardPaths' || true; }

echo "## Draw timing and CPU (real window, offscreen platform)"
QT_QPA_PLATFORM=offscreen build/bench/bench_draws "$@" 2>&1 | quiet
echo
# Start-up runs to the first frame on a virtual X screen of its own. A desktop runs the program
# inside its D-Bus session; without one, libdbus starts a bus of its own for the accessibility
# bus, in ours and the minimal program alike, which hides the differences in our own start-up.
# So start-up is measured both ways.
x11() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
echo "## Start-up to the first frame and memory against a minimal Qt program (X11, no session bus)"
env -u DBUS_SESSION_BUS_ADDRESS xvfb-run -a -s "-screen 0 1024x768x24" build/bench/bench_startup "$@" 2>&1 | quiet
echo
echo "## Same, inside a D-Bus session (dbus-run-session), as on a desktop"
x11 dbus-run-session -- build/bench/bench_startup "$@" 2>&1 | quiet
echo
# With no Japanese font installed the program registers the Japanese face it carries; the build
# writes the fontconfig that sees only DejaVu (tests/support/CMakeLists.txt).
echo "## Same, in a D-Bus session, with no Japanese font installed (fontconfig sees only DejaVu)"
FONTCONFIG_FILE=$PWD/build/tests/support/latin-only-fonts/fonts.conf x11 dbus-run-session -- build/bench/bench_startup "$@" 2>&1 | quiet
echo
echo "## Stack per nested draw"
QT_QPA_PLATFORM=offscreen build/bench/bench_nesting_stack 2>&1 | quiet
