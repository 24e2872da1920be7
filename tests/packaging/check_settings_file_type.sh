#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the settings files' type as the desktop reads it:
#   check_settings_file_type.sh MIME-XML SCHEMA DESKTOP-ENTRY
# the MIME package file against its schema (xmllint), the database update-mime-database makes
# from it (the glob of new files and the magic of every file the program writes), and the menu
# entry that opens such files (desktop-file-validate). Exit 77 (skipped) where a tool is missing.
set -euo pipefail
xml=$1
schema=$2
entry=$3
type=application/x-trimwerk-settings+json

for tool in xmllint update-mime-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

xmllint --noout --relaxng "$schema" "$xml"

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
database="$data/mime"
mkdir -p "$database/packages"
cp "$xml" "$database/packages/"
# Without -V it prints nothing unless the file has a problem (or the folder is one the desktop
# does not search: hence the data folder named); any output fails the check.
report="$(XDG_DATA_HOME="$data" update-mime-database "$database" 2>&1)"
if [ -n "$report" ]; then
  echo "update-mime-database: $report" >&2
  exit 1
fi
grep -qxF "60:$type:*.trimwerk.json" "$database/globs2" ||
  { echo "no glob *.trimwerk.json for $type in globs2" >&2; exit 1; }
grep -qF "$type" "$database/subclasses" && grep -qF "application/json" "$database/subclasses" ||
  { echo "$type is not a kind of application/json" >&2; exit 1; }
grep -aqF "[80:$type]" "$database/magic" &&
  grep -aqF '"format": "trimwerk-settings"' "$database/magic" ||
  { echo "no magic for $type" >&2; exit 1; }

grep -qxF 'Exec=trimwerk %f' "$entry" || { echo "$entry: no Exec=trimwerk %f" >&2; exit 1; }
grep -qxF "MimeType=$type;" "$entry" || { echo "$entry: no MimeType=$type;" >&2; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  report="$(desktop-file-validate "$entry" 2>&1)" || true
  if [ -n "$report" ]; then
    echo "$report" >&2
    exit 1
  fi
fi
echo "settings file type: schema, database and menu entry agree"
