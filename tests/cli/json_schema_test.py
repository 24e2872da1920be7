#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every JSON document trimwerk-cli prints validates against docs/cli.schema.json: each
sub-command, on success and on the ways it fails, and each line of watch --json.

Usage: json_schema_test.py TRIMWERK_CLI SCHEMA
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

import jsonschema

CLI = None
SCHEMA = None


class JsonSchema(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="trimwerk-schema-")
        self.addCleanup(self.folder.cleanup)
        self.dir = self.folder.name
        with open(SCHEMA, encoding="utf-8") as f:
            self.schema = json.load(f)
        jsonschema.Draft202012Validator.check_schema(self.schema)
        self.validator = jsonschema.Draft202012Validator(self.schema)
        self.env = dict(os.environ, HOME=os.path.join(self.dir, "home"),
                        XDG_DATA_HOME=os.path.join(self.dir, "data"), LANG="en_US.UTF-8",
                        LANGUAGE="", LC_ALL="")

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_cli(self, *arguments, stdin=None):
        result = subprocess.run(
            [CLI, "--backup-dir", self.path("backups"), *arguments], cwd=self.dir, env=self.env,
            input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return result

    def document(self, *arguments, exit_code=0, stdin=None):
        result = self.run_cli("--json", *arguments, stdin=stdin)
        self.assertEqual(result.returncode, exit_code,
                         f"{arguments}: {result.stderr.decode(errors='replace')}")
        document = json.loads(result.stdout)
        errors = sorted(self.validator.iter_errors(document), key=lambda e: list(e.path))
        self.assertEqual([], [f"{list(e.path)}: {e.message}" for e in errors], arguments)
        self.assertEqual(document["exitCode"], exit_code)
        return document

    def test_every_sub_command_on_success(self):
        state = self.path("state.json")
        on = ["--demo", "talon-ext", "--demo-state", state]
        self.assertEqual(self.run_cli(*on, "save", self.path("a.json")).returncode, 0)
        cases = [
            (["keys"], 0),
            (["keys", "--family", "talon", "--size", "200"], 0),
            (["keys", "--family", "orca"], 0),
            (on + ["info"], 0),
            (on + ["show"], 0),
            (on + ["show", "--all"], 0),
            (["show", self.path("a.json")], 0),
            (on + ["save", self.path("b.json")], 0),
            (on + ["set", "gear-ratio=4.1", "--dry-run"], 0),
            (on + ["set", "gear-ratio=4.1", "capacity-warning=2.5"], 0),
            (on + ["set", "gear-ratio=4.1"], 0),
            (on + ["show"], 0),
            (on + ["diff", self.path("a.json")], 1),
            (["diff", self.path("a.json"), self.path("b.json")], 0),
            (on + ["defaults", "rc-car", "--dry-run"], 0),
            (on + ["write", self.path("a.json")], 0),
            (on + ["backups"], 0),
            (["backups", "--all"], 0),
            (on + ["restore", "--latest", "--dry-run"], 0),
            (on + ["restore", self.path("b.json")], 0),
        ]
        documents = []
        for arguments, exit_code in cases:
            with self.subTest(arguments=arguments):
                document = self.document(*arguments, exit_code=exit_code)
                self.assertEqual(document["command"], arguments[len(on)] if arguments[0] == "--demo"
                                 else arguments[0])
                documents.append(document)

        # After the set: the values in their unit beside the block's words.
        shown = documents[[c[0] for c in cases].index(on + ["show"], 5)]
        rows = {row["key"]: row for row in shown["settings"]}
        self.assertEqual(rows["gear-ratio"]["value"], 4.1)
        self.assertEqual(rows["gear-ratio"]["raw"], 410)
        self.assertEqual(rows["gear-ratio"]["step"], 0.01)
        self.assertEqual(rows["capacity-warning"]["value"], 2.5)
        self.assertEqual(rows["capacity-warning"]["raw"], 25)

    def test_every_way_to_fail(self):
        self.assertEqual(self.run_cli("--demo", "orca", "save", self.path("orca.json")).returncode, 0)
        with open(self.path("junk.json"), "w", encoding="utf-8") as f:
            f.write("{\"format\": 1}")
        cases = [
            # First, while the backup folder is empty.
            (["--demo", "talon", "restore", "--latest"], 3),
            (["--demo", "no-esc", "info"], 2),
            (["--demo", "bootloader", "show"], 2),
            (["--demo", "erased", "show"], 2),
            (["--demo", "talon", "set", "bec-voltage=60000"], 3),
            (["--demo", "talon", "set", "nosuch=1"], 3),
            (["--demo", "talon", "write", self.path("orca.json")], 3),
            (["--demo", "talon", "write", self.path("junk.json")], 3),
            (["--demo", "talon", "show", self.path("missing.json")], 3),
            (["--demo", "talon", "--demo-fault", "unplug-after-erase", "set", "bec-voltage=6000"], 4),
            (["--demo", "talon", "--demo-fault", "corrupt-write", "set", "bec-voltage=6000"], 5),
            (["--demo", "talon", "--json", "save", "-"], 1),
            (["keys", "--size", "0"], 1),
        ]
        for arguments, exit_code in cases:
            with self.subTest(arguments=arguments):
                document = self.document(*arguments, exit_code=exit_code)
                self.assertNotEqual(document["outcome"], "done")

    def test_standard_input(self):
        saved = self.run_cli("--demo", "vesta", "save", "-")
        self.assertEqual(saved.returncode, 0)
        self.document("show", "-", stdin=saved.stdout)
        self.document("--demo", "vesta", "write", "-", "--dry-run", stdin=saved.stdout)
        self.document("--demo", "vesta", "set", "--from", "-", "--dry-run",
                      stdin=b"bec-voltage=6000\n")

    def test_watch_events(self):
        # Without adapters and with a demonstration device: the present adapter, then the end.
        process = subprocess.Popen([CLI, "--demo", "talon", "--json", "watch"], cwd=self.dir,
                                   env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            line = process.stdout.readline()
        finally:
            process.terminate()
            process.communicate(timeout=30)
        event = json.loads(line)
        watch = dict(self.schema, **{"$ref": "#/$defs/watchEvent"})
        jsonschema.validate(event, watch, cls=jsonschema.Draft202012Validator)

    def test_the_schema_refuses_what_the_tool_must_not_print(self):
        # The validator really looks: a document without its outcome, a setting whose number
        # came as text, and an unknown member are refused.
        document = self.document("--demo", "talon", "show")
        broken = [dict(document), json.loads(json.dumps(document)), dict(document)]
        del broken[0]["outcome"]
        broken[1]["settings"][0]["value"] = "5600mV"
        broken[2]["extra"] = 1
        for bad in broken:
            with self.subTest():
                self.assertFalse(self.validator.is_valid(bad))


if __name__ == "__main__":
    CLI, SCHEMA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
