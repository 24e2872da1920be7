#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of convert-text-ids.py on a small tree of its own, in a temporary folder.

Each case writes the files of a tree, runs the script on it and compares the files with what a
developer would have written by hand; a second run must change nothing.
"""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent / "convert-text-ids.py"

HEADER = """\
#pragma once

#include <cstdint>

namespace trimwerk::res {

enum class TextId : std::uint16_t {
  BecVoltage = 200,
  StoreSucceeded = 20112,
  InvalidData = 20113,
  EscSettingsCaption = 20300,
};

constexpr std::uint16_t number(TextId id) { return static_cast<std::uint16_t>(id); }

}  // namespace trimwerk::res
"""

TABLE = """\
#include "res/string_table.h"

namespace trimwerk::res {
namespace {

struct Entry {
  TextId id;
  std::u16string_view english;
  std::u16string_view german;
};

constexpr Entry kEntries[] = {
    {200, u"BEC voltage", u"BEC-Spannung"},
    {20112, u"Stored", u"Gespeichert"},
    {20113, u"Invalid data", u"Ung\\u00fcltige Eingabe"},
    {20300, u"ESC settings", u"Reglereinstellungen"},
%s};

}  // namespace
}  // namespace trimwerk::res
"""


def dedent(text):
    return textwrap.dedent(text).lstrip("\n")


class Tree:
    def __init__(self, files, new_rows=""):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        self.write("src/res/text_id.h", HEADER)
        self.write("src/res/string_table.cpp", TABLE % new_rows)
        for path, text in files.items():
            self.write(path, dedent(text))

    def write(self, path, text):
        target = self.root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")

    def read(self, path):
        return (self.root / path).read_text(encoding="utf-8")

    def run(self, *options):
        return subprocess.run([sys.executable, str(SCRIPT), "--no-format", *options, str(self.root)],
                              capture_output=True, text=True, check=False)

    def snapshot(self):
        return {p: p.read_text(encoding="utf-8") for p in sorted(self.root.rglob("*")) if p.is_file()}


class ConvertTextIds(unittest.TestCase):
    def tree(self, files, new_rows=""):
        tree = Tree(files, new_rows)
        self.addCleanup(tree.folder.cleanup)
        return tree

    def converted(self, before, after, path="src/link/store.cpp"):
        tree = self.tree({path: before})
        first = tree.run()
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertEqual(tree.read(path), dedent(after))
        snapshot = tree.snapshot()
        second = tree.run()
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(tree.snapshot(), snapshot, "a second run changes nothing")
        self.assertEqual(tree.run("--check").returncode, 0, "the converted tree passes the check")
        return first.stdout

    def test_calls_constants_and_parameters(self):
        self.converted(
            """
            #include "link/store.h"

            namespace trimwerk::link {
            namespace {

            // "ESC settings", the caption of the boxes.
            constexpr std::uint16_t kCaptionId = 20300;

            }  // namespace

            void tell(const res::StringTable& strings, std::uint16_t textId) {
              show(strings.load(kCaptionId), strings.load(textId));
            }

            void stored(const res::StringTable& strings, bool ok) {
              tell(strings, ok ? 20112 : 20113);
              tell(strings, 20112);
            }

            }  // namespace trimwerk::link
            """,
            """
            #include "link/store.h"

            #include "res/text_id.h"

            namespace trimwerk::link {

            void tell(const res::StringTable& strings, res::TextId textId) {
              show(strings.load(res::TextId::EscSettingsCaption), strings.load(textId));
            }

            void stored(const res::StringTable& strings, bool ok) {
              tell(strings, ok ? res::TextId::StoreSucceeded : res::TextId::InvalidData);
              tell(strings, res::TextId::StoreSucceeded);
            }

            }  // namespace trimwerk::link
            """)

    def test_a_parameter_handed_on_to_load_is_a_text_id_in_its_declaration_too(self):
        tree = self.tree({
            "src/cli/run.h": """
                #pragma once

                #include "res/string_table.h"

                namespace trimwerk::cli {
                std::u16string label(const res::StringTable& strings, std::uint16_t id);
                }  // namespace trimwerk::cli
                """,
            "src/cli/run.cpp": """
                #include "cli/run.h"

                namespace trimwerk::cli {
                std::u16string label(const res::StringTable& strings, std::uint16_t id) {
                  return strings.load(id);
                }
                std::u16string both(const res::StringTable& strings) {
                  return label(strings, 200) + label(strings, 20300);
                }
                }  // namespace trimwerk::cli
                """,
        })
        self.assertEqual(tree.run().returncode, 0)
        self.assertIn("std::u16string label(const res::StringTable& strings, res::TextId id);",
                      tree.read("src/cli/run.h"))
        self.assertIn("return label(strings, res::TextId::BecVoltage) + "
                      "label(strings, res::TextId::EscSettingsCaption);", tree.read("src/cli/run.cpp"))

    def test_rows_of_tables_nested_and_passed_to_functions(self):
        self.converted(
            """
            #include "settings/rows.h"

            namespace trimwerk::settings {

            struct Text {
              std::uint16_t stringId = 0;  // 0: the literal
              std::u16string_view literal;
            };
            struct Choice {
              std::string_view key;
              Text label;
            };
            constexpr Choice kChoices[] = {
                {"volt", {200, {}}},
                {"lipo", {0, u"LiPo"}},
            };
            constexpr Row row(std::string_view key, Text label, int millivolts) {
              return Row{key, label, millivolts};
            }
            constexpr Row kRows[] = {
                row("bec-voltage", {200, {}}, 20000),
            };
            bool named(const Text& text) { return text.stringId != 0; }

            }  // namespace trimwerk::settings
            """,
            """
            #include "settings/rows.h"

            #include "res/text_id.h"

            namespace trimwerk::settings {

            struct Text {
              res::TextId stringId{};  // {}: the literal
              std::u16string_view literal;
            };
            struct Choice {
              std::string_view key;
              Text label;
            };
            constexpr Choice kChoices[] = {
                {"volt", {res::TextId::BecVoltage, {}}},
                {"lipo", {{}, u"LiPo"}},
            };
            constexpr Row row(std::string_view key, Text label, int millivolts) {
              return Row{key, label, millivolts};
            }
            constexpr Row kRows[] = {
                row("bec-voltage", {res::TextId::BecVoltage, {}}, 20000),
            };
            bool named(const Text& text) { return text.stringId != res::TextId{}; }

            }  // namespace trimwerk::settings
            """,
            path="src/settings/rows.cpp")

    def test_a_test_outside_the_namespace_and_a_loop_over_collected_ids(self):
        self.converted(
            """
            #include <gtest/gtest.h>

            namespace {

            TEST(Texts, Exist) {
              std::vector<std::uint16_t> ids;
              for (const auto& row : rows())
                ids.push_back(row.text.stringId);
              for (std::uint16_t id : ids)
                EXPECT_FALSE(lookup(id).empty()) << id;
              EXPECT_EQ(trimwerk::res::lookupString(english, 20113), u"Invalid data");
              EXPECT_EQ(millivolts, 20000);
            }

            }  // namespace
            """,
            """
            #include <gtest/gtest.h>

            #include "res/text_id.h"

            namespace {

            TEST(Texts, Exist) {
              std::vector<trimwerk::res::TextId> ids;
              for (const auto& row : rows())
                ids.push_back(row.text.stringId);
              for (trimwerk::res::TextId id : ids)
                EXPECT_FALSE(lookup(id).empty()) << trimwerk::res::number(id);
              EXPECT_EQ(trimwerk::res::lookupString(english, trimwerk::res::TextId::InvalidData), u"Invalid data");
              EXPECT_EQ(millivolts, 20000);
            }

            }  // namespace
            """,
            path="tests/ui/texts_test.cpp")

    def test_a_function_returning_only_text_ids_returns_a_text_id(self):
        self.converted(
            """
            namespace trimwerk::rig {
            std::uint16_t refusal(bool empty) {
              if (empty)
                return 20113;
              return 20300;
            }
            }  // namespace trimwerk::rig
            """,
            """
            #include "res/text_id.h"

            namespace trimwerk::rig {
            res::TextId refusal(bool empty) {
              if (empty)
                return res::TextId::InvalidData;
              return res::TextId::EscSettingsCaption;
            }
            }  // namespace trimwerk::rig
            """,
            path="src/rig/refusal.cpp")

    def test_the_table_rows_take_their_members_and_new_ids_get_members_named_from_their_text(self):
        tree = self.tree({}, new_rows='    {20400, u"The adapter\'s %s firmware is too old", u"Zu alt"},\n')
        plain = tree.run()
        self.assertIn("id 20400 has no member", plain.stdout)
        self.assertEqual(tree.run("--check").returncode, 1)
        tree = self.tree({}, new_rows='    {20400, u"The adapter\'s %s firmware is too old", u"Zu alt"},\n')
        added = tree.run("--add-missing")
        self.assertEqual(added.returncode, 0, added.stderr)
        header = tree.read("src/res/text_id.h")
        self.assertIn("  EscSettingsCaption = 20300,\n  AdapterFirmwareTooOld = 20400,", header)
        table = tree.read("src/res/string_table.cpp")
        self.assertIn('    {TextId::BecVoltage, u"BEC voltage", u"BEC-Spannung"},', table)
        self.assertIn("    {TextId::AdapterFirmwareTooOld, u\"The adapter's", table)
        self.assertNotRegex(table, r"\{\d+,")
        snapshot = tree.snapshot()
        self.assertEqual(tree.run("--add-missing").returncode, 0)
        self.assertEqual(tree.snapshot(), snapshot, "a second run changes nothing")
        self.assertEqual(tree.run("--check").returncode, 0)

    def test_the_check_names_a_bare_id_it_cannot_convert(self):
        tree = self.tree({"src/link/odd.cpp": """
            namespace trimwerk::link {
            int offset(int id) { return id - 20112; }
            }  // namespace trimwerk::link
            """})
        self.assertEqual(tree.run("--add-missing").returncode, 0)  # the rows
        check = tree.run("--check")
        self.assertEqual(check.returncode, 1)
        self.assertIn("src/link/odd.cpp:2:", check.stdout)

    def test_the_check_finds_a_member_without_a_text(self):
        tree = self.tree({})
        tree.run()
        tree.write("src/res/text_id.h", HEADER.replace("  EscSettingsCaption = 20300,\n",
                                                       "  EscSettingsCaption = 20300,\n  Orphan = 20301,\n"))
        check = tree.run("--check")
        self.assertEqual(check.returncode, 1)
        self.assertIn("Orphan = 20301 has no text", check.stdout)


if __name__ == "__main__":
    unittest.main()
