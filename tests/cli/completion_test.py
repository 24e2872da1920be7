#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""trimwerk-cli's shell completions as the build made them: bash completes sub-commands,
options, key names, choice values, presets and fault names (asked through an interactive bash's
completion function and compgen); the zsh and fish files load without error, and fish answers
the same questions.

Usage: completion_test.py TRIMWERK_CLI COMPLETIONS_FOLDER
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = None
FOLDER = None

# Asks the completion function as bash does on Tab: COMP_WORDS split at blanks and at '=' (which
# COMP_WORDBREAKS holds), the cursor at the end of the line. Prints one reply word per line.
BASH_ASK = r'''
source "$1"
complete -p trimwerk-cli >/dev/null || { echo "not registered" >&2; exit 3; }
line=$2
COMP_LINE=$line
COMP_POINT=${#line}
COMP_WORDS=()
word=
for ((i = 0; i < ${#line}; i++)); do
  c=${line:i:1}
  if [[ $c == ' ' ]]; then
    [[ -n $word ]] && COMP_WORDS+=("$word")
    word=
  elif [[ $c == '=' ]]; then
    [[ -n $word ]] && COMP_WORDS+=("$word")
    COMP_WORDS+=("=")
    word=
  else
    word+=$c
  fi
done
COMP_WORDS+=("$word")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMPREPLY=()
_trimwerk_cli
printf '%s\n' "${COMPREPLY[@]}"
'''


class Completion(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="trimwerk-completion-")
        self.addCleanup(self.folder.cleanup)
        self.env = dict(os.environ, HOME=self.folder.name,
                        XDG_CONFIG_HOME=os.path.join(self.folder.name, "config"),
                        XDG_DATA_HOME=os.path.join(self.folder.name, "data"))

    def bash(self, line):
        result = subprocess.run(
            ["bash", "--norc", "--noprofile", "-i", "-c", BASH_ASK, "bash",
             os.path.join(FOLDER, "bash", "trimwerk-cli"), line],
            env=self.env, cwd=self.folder.name, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return sorted(word for word in result.stdout.split("\n") if word)

    def test_bash_completes_what_the_program_takes(self):
        cases = [
            ("trimwerk-cli s", ["save", "set", "show"]),
            ("trimwerk-cli k", ["keys"]),
            ("trimwerk-cli set bec-", ["bec-voltage="]),
            ("trimwerk-cli set battery-type=", ["lifepo", "lipo", "nimh"]),
            ("trimwerk-cli set battery-type=li", ["lifepo", "lipo"]),
            ("trimwerk-cli --demo talon set brake=", ["off", "proportional", "switching"]),
            ("trimwerk-cli --demo ta", ["talon", "talon-ext"]),
            ("trimwerk-cli --demo-fault ", ["corrupt-write", "no-reply-to-data",
                                            "unplug-after-erase"]),
            ("trimwerk-cli --lang ", ["de", "en"]),
            ("trimwerk-cli defaults s", ["sail-plane", "sports-plane"]),
            ("trimwerk-cli keys --family ", ["orca", "talon", "vesta"]),
            ("trimwerk-cli restore --l", ["--lang", "--latest"]),
            ("trimwerk-cli set --d", ["--demo", "--demo-fault", "--demo-state", "--dry-run"]),
            ("trimwerk-cli help wr", ["write"]),
            ("trimwerk-cli --qu", ["--quiet"]),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(self.bash(line), expected)

    def test_bash_offers_files_where_a_file_goes(self):
        for name in ("glider.json", "heli.json"):
            open(os.path.join(self.folder.name, name), "w").close()
        self.assertEqual(self.bash("trimwerk-cli write gl"), ["glider.json"])
        self.assertEqual(self.bash("trimwerk-cli set --from h"), ["heli.json"])
        self.assertEqual(self.bash("trimwerk-cli --demo-state g"), ["glider.json"])

    def test_bash_offers_no_hidden_command(self):
        self.assertNotIn("completion", self.bash("trimwerk-cli "))

    def test_the_keys_offered_are_those_set_takes(self):
        # The program's own list (keys --json) and the completion's must agree: a key added to the
        # settings table reaches both.
        listed = json.loads(subprocess.run([CLI, "--json", "keys"], stdout=subprocess.PIPE,
                                           check=True).stdout)
        settable = sorted({key["key"] + "=" for family in listed["families"]
                           for key in family["keys"] if not key["readOnly"]})
        self.assertEqual(self.bash("trimwerk-cli set "), settable)

    @unittest.skipUnless(shutil.which("zsh"), "zsh is not installed")
    def test_zsh_loads_its_completion_function(self):
        script = ('fpath=("$1" $fpath); autoload -Uz compinit; compinit -u -d "$2";'
                  ' print -r -- $_comps[trimwerk-cli]; autoload -Uz +X _trimwerk-cli')
        result = subprocess.run(
            ["zsh", "-f", "-c", script, "zsh", os.path.join(FOLDER, "zsh"),
             os.path.join(self.folder.name, "zcompdump")],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout, "_trimwerk-cli\n")

    @unittest.skipUnless(shutil.which("fish"), "fish is not installed")
    def test_fish_loads_and_completes(self):
        path = os.path.join(FOLDER, "fish", "trimwerk-cli.fish")
        syntax = subprocess.run(["fish", "--no-execute", path], stderr=subprocess.PIPE, text=True)
        self.assertEqual((syntax.returncode, syntax.stderr), (0, ""))

        def ask(line):
            result = subprocess.run(
                ["fish", "--no-config", "-c", 'source $argv[1]; complete -C $argv[2]', path,
                 line], env=self.env, cwd=self.folder.name, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, text=True, timeout=60)
            self.assertEqual(result.stderr, "")
            return sorted(entry.split("\t")[0] for entry in result.stdout.split("\n") if entry)

        self.assertEqual(ask("trimwerk-cli set battery-type="),
                         ["battery-type=lifepo", "battery-type=lipo", "battery-type=nimh"])
        self.assertEqual(ask("trimwerk-cli set bec-"), ["bec-voltage="])
        self.assertEqual(ask("trimwerk-cli --demo-fault c"), ["corrupt-write"])
        self.assertIn("keys", ask("trimwerk-cli "))


if __name__ == "__main__":
    CLI, FOLDER = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
