#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the start-up's work goes: runs Trimwerk in demonstration mode and the minimal Qt program
# once each under callgrind (offscreen, quitting once shown) and prints the instructions of each
# phase, side by side. Counts, unlike times, repeat from run to run and do not depend on the load
# of the machine. Usage: bench/profile_startup.sh OUT_DIR TRIMWERK MINIMAL
set -euo pipefail
out=$1
trimwerk=$2
minimal=$3

export QT_QPA_PLATFORM=offscreen
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

valgrind --tool=callgrind --callgrind-out-file="$out/trimwerk.callgrind" \
  "$trimwerk" --demo talon-ext --quit-after-shown >/dev/null 2>"$out/trimwerk.callgrind.log"
valgrind --tool=callgrind --callgrind-out-file="$out/minimal.callgrind" \
  "$minimal" --quit-after-shown >/dev/null 2>"$out/minimal.callgrind.log"
for name in trimwerk minimal; do
  callgrind_annotate --inclusive=yes --threshold=100 "$out/$name.callgrind" \
    >"$out/$name.callgrind.txt" 2>/dev/null
done

# Inclusive instructions of the first function whose name starts with $2, in millions.
phase() {
  awk -v name="$2" '
    $0 ~ /PROGRAM TOTALS/ && name == "TOTAL" { gsub(",", "", $1); print $1 / 1e6; exit }
    { i = index($0, ":" name) }
    i > 0 && name != "TOTAL" { gsub(",", "", $1); print $1 / 1e6; found = 1; exit }
    END { if (!found && name != "TOTAL") print 0 }' "$out/$1.callgrind.txt" | head -1
}

printf '%-58s %10s %10s\n' "Start-up instructions (millions, inclusive)" "Trimwerk" "minimal"
while IFS='|' read -r label function; do
  printf '%-58s %10.1f %10.1f\n' "$label" "$(phase trimwerk "$function")" \
    "$(phase minimal "$function")"
done <<'PHASES'
whole run|TOTAL
loading and relocating the libraries, before main|_dl_start
QApplication|QApplication::QApplication(int&
fontconfig set-up (minimal program: in its teardown)|FcInitLoadConfigAndFonts
start-up connection, block read, refresh, populate|trimwerk::link::startupConnect(
  in its pauses: the frame with menus and status bar|trimwerk::ui::qt::MainWindow::MainWindow(
    its client area|trimwerk::ui::qt::ClientArea::ClientArea(
      its 65 controls (with the fontconfig set-up)|trimwerk::ui::qt::buildControls(
      application icon (packed pixels)|trimwerk::ui::qt::applicationIcon()
show (polish)|QWidget::setVisible(bool)
event loop to the exit (first paint)|QApplication::exec()
  background (inflated band by band, 8-bit to 32-bit)|trimwerk::ui::qt::PictureBands::paint(
  group boxes' frames and titles (WindowStyle)|trimwerk::ui::qt::WindowStyle::drawComplexControl(
  fields' frames (WindowStyle)|trimwerk::ui::qt::WindowStyle::drawPrimitive(
QApplication's end|QApplication::~QApplication()
worker threads (Qt's image and painting pool, any other)|start_thread
PHASES

# A bound against regressions, not a target to tune for: the whole start-up at most 2.2 times the
# minimal program's instructions. The verdict goes to OUT_DIR/verdicts.txt as well.
bound=2.2
trimwerk_total=$(phase trimwerk TOTAL)
minimal_total=$(phase minimal TOTAL)
ratio=$(awk -v t="$trimwerk_total" -v m="$minimal_total" 'BEGIN { printf "%.3f", t / m }')
holds=$(awk -v r="$ratio" -v b="$bound" 'BEGIN { print (r <= b) ? "yes" : "NO" }')
printf '%-58s %9sx %10s %s\n' "ratio of the whole runs (bound: at most ${bound}x)" "$ratio" "" \
  "holds: $holds"
printf '%-62s %s\n' "bound: start-up instructions <= ${bound}x minimal" "$ratio x: $holds" \
  >>"$out/verdicts.txt"
