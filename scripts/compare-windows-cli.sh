#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one session of trimwerk-cli commands on the demonstration device twice, with the Linux
# build and with the Windows build under wine, each side from the same preset in a folder of its
# own named with non-ASCII letters ("Jürgen"), and compares every JSON document and exit code.
# Before the comparison each side's folder becomes <ROOT> (the Windows one in either spelling,
# its backslashes then slashes, without the quotes each shell wants around it) and the times of
# the backups, which differ between the two runs, become <TIME>; anything else that differs fails
# the run.
#   scripts/compare-windows-cli.sh [LINUX_CLI [WINDOWS_CLI]]
# Defaults: build/debug/src/cli/trimwerk-cli and build/windows/src/cli/trimwerk-cli.exe, both
# built beforehand (scripts/build.sh, scripts/build-windows.sh). Needs wine and python3.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
linux_cli=${1:-$repo/build/debug/src/cli/trimwerk-cli}
windows_cli=${2:-$repo/build/windows/src/cli/trimwerk-cli.exe}
for program in "$linux_cli" "$windows_cli"; do
  if [ ! -x "$program" ] && [ ! -f "$program" ]; then
    echo "compare-windows-cli.sh: $program is missing; build it first" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/trimwerk-compare.XXXXXX")
own_prefix=0
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/wine
  own_prefix=1
fi
cleanup() {
  if [ "$own_prefix" -eq 1 ]; then wineserver -k >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
if [ "$own_prefix" -eq 1 ]; then wineboot -i >/dev/null 2>&1; fi

linux_root=$work/linux/Jürgen
windows_root=$work/windows/Jürgen
mkdir -p "$linux_root" "$windows_root"
windows_root_spelled=$(wine winepath -w "$windows_root" 2>/dev/null | tr -d '\r')

# The session: each line is one run's arguments after the common options; ROOT/ stands for the
# side's folder. Faults and refusals are in it on purpose: their exit codes are compared too.
session=(
  "info"
  "show"
  "show --all"
  "set timing=fix fix-timing=12"
  "set gear-ratio=3.5 battery-type=lipo"
  "set no-such-key=1"
  "set timing=fix timing=auto"
  "save ROOT/saved.json"
  "show ROOT/saved.json"
  "diff ROOT/saved.json"
  "set timing=auto"
  "diff ROOT/saved.json"
  "write --dry-run ROOT/saved.json"
  "write ROOT/saved.json"
  "show ROOT/missing.json"
  "backups"
  "backups --all"
  "restore --latest --dry-run"
  "restore --latest"
  "defaults sports-plane --dry-run"
  "--demo-fault corrupt-write set timing=auto"
  "--demo-fault no-reply-to-data set timing=fix"
  "--demo-fault unplug-after-erase set timing=auto"
  "show"
  "restore --latest"
  "show"
)

# Runs the session on one side (linux or windows) in the folder spelled as that side's program
# spells it, with its separator; each result goes to OUT/N.json, its exit code to OUT/N.code.
run_side() {
  local side=$1 folder=$2$3 out=$4 i=0 line code
  local args common=(--demo talon-ext --demo-state "${folder}esc.json" --backup-dir "${folder}backups"
    --lang en --json)
  mkdir -p "$out"
  for line in "${session[@]}"; do
    read -r -a args <<<"${line//ROOT\//$folder}"
    code=0
    if [ "$side" = linux ]; then
      LANGUAGE='' LC_ALL=C.UTF-8 "$linux_cli" "${common[@]}" "${args[@]}" >"$out/$i.json" \
        2>"$out/$i.err" || code=$?
    else
      wine "$windows_cli" "${common[@]}" "${args[@]}" >"$out/$i.json" 2>"$out/$i.err" || code=$?
    fi
    echo "$code" >"$out/$i.code"
    i=$((i + 1))
  done
}

run_side linux "$linux_root" / "$work/out-linux"
run_side windows "$windows_root_spelled" '\' "$work/out-windows"

python3 - "$work" "$linux_root" "$windows_root_spelled" "${session[@]}" <<'PY'
import json, re, sys
from pathlib import Path

work, linux_root, windows_root = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
session = sys.argv[4:]
QUOTED = re.compile(r"'(<ROOT>[^']*)'|\"(<ROOT>[^\"]*)\"")
TIME = re.compile(r"\d{8}-\d{6}(-\d+)?|\d{4}-\d\d-\d\d[T ]\d\d:\d\d:\d\d(Z| UTC)")

def plain(value, root, windows):
    if isinstance(value, dict):
        return {key: plain(item, root, windows) for key, item in value.items()}
    if isinstance(value, list):
        return [plain(item, root, windows) for item in value]
    if isinstance(value, str):
        if root in value:
            value = value.replace(root, "<ROOT>")
            if windows:
                value = value.replace("\\", "/")
            # A path in a command to type is quoted as the platform's shell wants it.
            value = QUOTED.sub(lambda m: m.group(1) or m.group(2), value)
        return TIME.sub("<TIME>", value)
    return value

def side(name, root, windows, index):
    out = work / f"out-{name}"
    code = (out / f"{index}.code").read_text().strip()
    text = (out / f"{index}.json").read_text(encoding="utf-8")
    try:
        document = plain(json.loads(text), root, windows)
    except ValueError:
        document = "not JSON: " + text[:200]
    return code, document

failures = 0
for index, line in enumerate(session):
    linux = side("linux", linux_root, False, index)
    windows = side("windows", windows_root, True, index)
    if linux != windows:
        failures += 1
        print(f"DIFFERS: {line}")
        print("  Linux:   exit", linux[0], json.dumps(linux[1], ensure_ascii=False)[:2000])
        print("  Windows: exit", windows[0], json.dumps(windows[1], ensure_ascii=False)[:2000])
    else:
        print(f"same (exit {linux[0]}): {line}")
print(f"{len(session) - failures} of {len(session)} runs gave the same output and exit code")
sys.exit(1 if failures else 0)
PY
