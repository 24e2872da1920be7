# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that run Trimwerk under wine: makes the wine prefix in $WINEPREFIX.

# Makes the prefix and gives it Tahoma, the font a Windows window's dialog font ("MS Shell Dlg")
# stands for. Debian's wine keeps its own fonts (package fonts-wine) out of a new prefix, so
# without this wine answers for every Windows font with whatever fontconfig offers first (a
# mathematics font here), in which Qt's line edits draw no text at all: the window's fields
# would show empty through the Windows platform plugin.
trimwerk_make_wine_prefix() {
  wineboot -i >/dev/null 2>&1
  local fonts=/usr/share/wine/fonts
  local font
  for font in tahoma.ttf tahomabd.ttf; do
    if [ ! -f "$fonts/$font" ]; then
      echo "wine's font $fonts/$font is missing: bash scripts/install-deps.sh windows" >&2
      return 1
    fi
    cp "$fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
}
