#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Converts bare string-table ids in the C++ tree to members of res::TextId.

The texts live in src/res/string_table.cpp; their ids are the members of `enum class TextId` in
src/res/text_id.h (`StoreSucceeded = 20112`). Code outside src/res names a text only by its
member. This script brings a tree to that state, for example after merging branches written
before the enum existed:

  scripts/dev/convert-text-ids.py [--add-missing] [ROOT]   convert the tree (ROOT: the clone)
  scripts/dev/convert-text-ids.py --check [ROOT]           change nothing; exit 1 when a bare
                                                           text id is left outside src/res

What a conversion does, in src/ and tests/ (src/res and tests/res keep their numbers: the table
and its tests are where numbers belong):
  - the rows of the string table, `{20112, u"...", ...}`, become `{TextId::StoreSucceeded, ...}`;
  - local constants of text ids, `constexpr std::uint16_t kCaptionId = 20300;`, are removed and
    their uses become the member (`res::TextId::EscSettingsCaption`);
  - `std::uint16_t` becomes `res::TextId` where it holds a text id: variables, members and
    parameters named ...TextId, ...StringId, ...CaptionId, ...TitleId; parameters that a function
    or lambda hands to load(), lookupString() or another such parameter; functions returning only
    text ids; variables initialised with text ids only;
  - numbers become members where a TextId is expected: arguments of those functions, returns,
    initialisers, rows of tables whose struct has a TextId member (also nested, also braced
    arguments of functions taking such a struct); a 0 there ("no text") becomes `{}`, and a
    comparison of such a member with 0 a comparison with `res::TextId{}`;
  - `#include "res/text_id.h"` is added where TextId is used and no res header is included.

--add-missing first appends to text_id.h a member for every id of the string table it lacks,
named from the English text (a name to be improved by hand), then converts.

The script is idempotent: run on a converted tree it changes nothing. What it cannot convert it
lists (file:line) for a human to finish: numbers that look like text ids near text calls, and
text-id constants of an unexpected form. After a run, build: the enum class does not convert from
a number, so the compiler finds every id the script missed.
"""

import argparse
import difflib
import pathlib
import re
import shutil
import subprocess
import sys

TEXT_ID_HEADER = pathlib.Path("src/res/text_id.h")
STRING_TABLE = pathlib.Path("src/res/string_table.cpp")
TREES = ("src", "tests")
EXEMPT = ("src/res/", "tests/res/")
SUFFIXES = (".h", ".cpp")
COLUMNS = 100  # .clang-format's ColumnLimit

# Names of variables, members and parameters that hold a text id.
TEXT_ID_NAME = re.compile(r"^(?:\w*(?:text|string|caption|title|heading)|\w*(?:Text|String|Caption|Title|Heading))Id$")
UINT16 = r"(?:std::)?uint16_t"
# Functions that take a text id before any conversion: name -> argument positions.
SEED_TEXT_FUNCTIONS = {"load": {0}, "lookupString": {1}}
KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "decltype", "static_assert",
            "alignof", "noexcept", "requires"}


# ----------------------------------------------------------------------------------------------
# Reading the C++ text: a mask with comments and literals blanked keeps positions intact.


def mask_code(text):
    """The text with comments, string and character literals replaced by spaces (newlines kept)."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() and text[i - 1] not in "uUL8")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                end = n if end < 0 else end + len(m.group(1)) + 2
                blank(i + 1, end)
                i = end
            else:
                i += 1
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


CLOSERS = {"(": ")", "[": "]", "{": "}"}


def matching(code, open_pos):
    """Position of the bracket closing the one at open_pos, in masked code."""
    depth = 0
    for k in range(open_pos, len(code)):
        ch = code[k]
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                return k
    return len(code) - 1


def split_top(code, start, end):
    """(start, end) spans of the comma-separated parts of code[start:end], brackets respected."""
    parts, depth, begin = [], 0, start
    angle = 0
    for k in range(start, end):
        ch = code[k]
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == "," and depth == 0 and angle == 0:
            parts.append((begin, k))
            begin = k + 1
    if code[begin:end].strip() or parts:
        parts.append((begin, end))
    return parts


def stripped(code, span):
    a, b = span
    while a < b and code[a].isspace():
        a += 1
    while b > a and code[b - 1].isspace():
        b -= 1
    return a, b


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


# ----------------------------------------------------------------------------------------------
# The ids: text_id.h and the string table.

MEMBER = re.compile(r"^\s*([A-Z]\w*)\s*=\s*(\d+)\s*,", re.M)
ROW = re.compile(r"\{\s*(\d+)\s*,\s*((?:u\"(?:[^\"\\]|\\.)*\"\s*)+),")


def read_members(root):
    text = (root / TEXT_ID_HEADER).read_text(encoding="utf-8")
    body = text[text.index("enum class TextId"):]
    body = body[: body.index("};")]
    return {int(m.group(2)): m.group(1) for m in MEMBER.finditer(body)}


def read_numbered_rows(root):
    """The string table's rows that still carry a number: id -> English text."""
    text = (root / STRING_TABLE).read_text(encoding="utf-8")
    start = text.index("kEntries[]")
    rows = {}
    for m in ROW.finditer(text, start):
        rows[int(m.group(1))] = "".join(re.findall(r'u"((?:[^"\\]|\\.)*)"', m.group(2)))
    return rows


STOP_WORDS = {"a", "an", "the", "of", "to", "is", "are", "was", "be", "and", "or", "in", "on", "at",
              "for", "by", "it", "its", "this", "that", "s", "u", "with", "as", "from"}


def name_from_text(english, taken):
    """A member name made from the first words of the English text, unique among `taken`."""
    plain = re.sub(r"\\[rnt]|%\w+|&", " ", english)
    words = [w for w in re.findall(r"[A-Za-z0-9]+", plain) if w.lower() not in STOP_WORDS]
    name = "".join(w[:1].upper() + w[1:].lower() for w in words[:4]) or "Text"
    if name[0].isdigit():
        name = "Text" + name
    candidate, k = name, 2
    while candidate in taken:
        candidate, k = f"{name}{k}", k + 1
    return candidate


def add_missing_members(root):
    members = read_members(root)
    rows = read_numbered_rows(root)
    missing = sorted(set(rows) - set(members))
    if not missing:
        return []
    path = root / TEXT_ID_HEADER
    text = path.read_text(encoding="utf-8")
    enum_start = text.index("enum class TextId")
    enum_end = text.index("};", enum_start)
    taken = set(members.values())
    added = []
    for number in missing:
        name = name_from_text(rows[number], taken)
        taken.add(name)
        added.append((number, name))
        # After the member with the largest smaller number, or first in the enum.
        before = [(m.start(), m.end()) for m in MEMBER.finditer(text, enum_start, enum_end) if int(m.group(2)) < number]
        if before:
            at = text.index("\n", before[-1][1]) + 1
        else:
            at = text.index("\n", enum_start) + 1
        line = f"  {name} = {number},  // named from its text: check the name\n"
        text = text[:at] + line + text[at:]
        enum_end = text.index("};", enum_start)
    path.write_text(text, encoding="utf-8")
    return added


# ----------------------------------------------------------------------------------------------
# One source file, edited by spans of its original text.


class Source:
    def __init__(self, root, path):
        self.path = path
        self.rel = path.relative_to(root).as_posix()
        self.text = path.read_text(encoding="utf-8")
        self.original = self.text
        self._code = None
        self._namespaces = None

    @property
    def code(self):
        if self._code is None:
            self._code = mask_code(self.text)
        return self._code

    def edit(self, edits):
        """Applies (start, end, replacement) edits, which must not overlap."""
        if not edits:
            return 0
        edits = sorted(set(edits), reverse=True)
        last = None
        for start, end, new in edits:
            if last is not None and end > last:
                continue
            self.text = self.text[:start] + new + self.text[end:]
            last = start
        self._code = None
        self._namespaces = None
        return len(edits)

    def qualifier(self, pos):
        """How code at pos names the enum: TextId, res::TextId or trimwerk::res::TextId."""
        if self._namespaces is None:
            self._namespaces = []
            for m in re.finditer(r"\bnamespace\s+([\w:]*)\s*\{", self.code):
                self._namespaces.append((m.end() - 1, matching(self.code, m.end() - 1), m.group(1)))
        inside = [name for a, b, name in self._namespaces if a < pos < b and name]
        if any(name.startswith("trimwerk::res") for name in inside):
            return "TextId"
        if any(name == "trimwerk" or name.startswith("trimwerk::") for name in inside):
            return "res::TextId"
        return "trimwerk::res::TextId"


class Converter:
    def __init__(self, root):
        self.root = root
        self.members = read_members(root)
        self.sources = []
        for tree in TREES:
            for path in sorted((root / tree).rglob("*")):
                if path.suffix in SUFFIXES and path.is_file():
                    source = Source(root, path)
                    if not source.rel.startswith(EXEMPT):
                        self.sources.append(source)
        self.table = Source(root, root / STRING_TABLE)
        self.text_functions = {k: set(v) for k, v in SEED_TEXT_FUNCTIONS.items()}
        self.returning_functions = set()
        self.report = []
        self.id_slots = {}

    def member(self, source, pos, number):
        return f"{source.qualifier(pos)}::{self.members[number]}"

    def is_id(self, literal):
        return re.fullmatch(r"\d+", literal) is not None and int(literal) in self.members

    # -- literals ----------------------------------------------------------------------------

    def convert_value(self, source, span, edits, zero_is_none=False):
        """Edits turning the expression at span into TextId: a number, or `c ? n : m`."""
        a, b = stripped(source.code, span)
        expr = source.code[a:b]
        if self.is_id(expr):
            edits.append((a, b, self.member(source, a, int(expr))))
            return True
        if zero_is_none and expr == "0":
            edits.append((a, b, "{}"))
            return True
        m = re.fullmatch(r"(.*\?\s*)(\d+)(\s*:\s*)(\d+)", expr, re.S)
        if m and self.is_id(m.group(2)) and self.is_id(m.group(4)):
            for group in (2, 4):
                edits.append((a + m.start(group), a + m.end(group), self.member(source, a, int(m.group(group)))))
            return True
        return False

    # -- step 1: the string table's rows ------------------------------------------------------

    def convert_table(self):
        source = self.table
        start = source.code.index("kEntries[]")
        edits = []
        for m in re.finditer(r"(?m)^\s*\{\s*(\d+)\s*,", source.code[start:]):
            number = int(m.group(1))
            a, b = start + m.start(1), start + m.end(1)
            if number in self.members:
                new = f"TextId::{self.members[number]}"
                line_start = source.text.rindex("\n", 0, a) + 1
                line_end = source.text.index("\n", b)
                if line_end - line_start - (b - a) + len(new) > COLUMNS:
                    # The row's texts go to the next line, as the long rows have them.
                    rest = re.match(r",[ \t]*", source.text[b:])
                    new += ",\n" + " " * (a - line_start)
                    b += rest.end()
                edits.append((a, b, new))
            else:
                self.report.append(f"{source.rel}:{line_of(source.text, a)}: id {number} has no member in "
                                   f"{TEXT_ID_HEADER} (run with --add-missing)")
        source.edit(edits)

    # -- step 2: constants of text ids --------------------------------------------------------

    CONSTANT = re.compile(r"(?m)^[ \t]*(?:inline\s+)?(?:static\s+)?constexpr\s+" + UINT16
                          + r"\s+(k\w+)\s*=\s*(\d+)\s*;[^\n]*\n")

    def convert_constants(self):
        shared, local = {}, {}
        for source in self.sources:
            edits = []
            for m in self.CONSTANT.finditer(source.code):
                name, number = m.group(1), int(m.group(2))
                if number not in self.members:
                    continue
                if number < 1000 and not re.search(r"Text|Id|Caption|Label", name):
                    continue
                edits.append((m.start(), m.end(), ""))
                (shared if source.rel.endswith(".h") else local.setdefault(source.rel, {}))[name] = number
            edits += self.attached_comments(source, edits)
            source.edit(self.with_emptied_paragraphs(source, edits))
            if edits:  # an anonymous namespace that held only the constants goes too
                source.edit([(m.start(), m.end(), "") for m in
                             re.finditer(r"(?m)^namespace \{\s*\}[ \t]*(?://[^\n]*)?\n", source.code)])
        for source in self.sources:
            names = dict(shared)
            names.update(local.get(source.rel, {}))
            if not names:
                continue
            pattern = re.compile(r"(?<![\w:])(?:\w+::)*(" + "|".join(map(re.escape, names)) + r")\b")
            edits = [(m.start(), m.end(), self.member(source, m.start(), names[m.group(1)]))
                     for m in pattern.finditer(source.code)]
            # A using-declaration of a removed constant goes with it.
            source.edit(edits)
            source.edit([(m.start(), m.end(), "") for m in
                         re.finditer(r"(?m)^[ \t]*using\s+(?:\w+::)*TextId::\w+\s*;[^\n]*\n", source.code)])

    # -- step 3: types ------------------------------------------------------------------------

    @staticmethod
    def attached_comments(source, edits):
        """The comment lines right above removed constants that speak of them alone: those up to
        the next comment or blank line are all removed."""
        removed = {a for a, _, _ in edits}
        lines, pos = [], 0
        for line in source.text.split("\n"):
            lines.append((pos, pos + len(line) + 1, line.strip()))
            pos += len(line) + 1
        extra = []
        for i, (a, b, line) in enumerate(lines):
            if not line.startswith("//") or (i > 0 and lines[i - 1][2].startswith("//")):
                continue
            k = i
            while k < len(lines) and lines[k][2].startswith("//"):
                k += 1
            following = []
            while k < len(lines) and lines[k][2] and not lines[k][2].startswith("//"):
                following.append(lines[k][0])
                k += 1
            if following and all(start in removed for start in following):
                extra += [(lines[j][0], lines[j][1], "") for j in range(i, k - len(following))]
        return extra

    @staticmethod
    def with_emptied_paragraphs(source, edits):
        """The removals, widened to paragraphs (blank-line separated) left with comments only."""
        removed = {(a, b) for a, b, _ in edits}
        result = list(edits)
        lines, pos = [], 0
        for line in source.text.split("\n"):
            lines.append((pos, pos + len(line) + 1, line))
            pos += len(line) + 1
        paragraph = []
        for entry in lines + [(pos, pos, "")]:
            if entry[2].strip():
                paragraph.append(entry)
                continue
            kinds = ["removed" if (a, b) in removed else "comment" if l.strip().startswith("//") else "code"
                     for a, b, l in paragraph]
            if paragraph and "removed" in kinds and "code" not in kinds:
                result.append((paragraph[0][0], min(entry[1], pos), ""))
            paragraph = []
        # A paragraph removed whole takes its blank line with it; the removals inside it go.
        wide = [(a, b) for a, b, new in result if (a, b) not in removed]
        return [(a, b, new) for a, b, new in result
                if (a, b) in wide or not any(wa <= a and b <= wb for wa, wb in wide)]

    def retype_named(self):
        """std::uint16_t NAME where NAME says it is a text id (and a `= 0` default)."""
        changed = 0
        for source in self.sources:
            edits = []
            for m in re.finditer(r"\b(?:const\s+)?" + UINT16 + r"(\s*&?\s*)(\w+)\b(\s*=\s*0\b)?", source.code):
                if not TEXT_ID_NAME.match(m.group(2)):
                    continue
                q = source.qualifier(m.start())
                const = "const " if source.code[m.start():].startswith("const") else ""
                tail = ""
                if m.group(3):  # `= 0`, no text: a member's `{}`, a parameter's `= {}`
                    tail = "{}" if source.code[m.end():].lstrip().startswith(";") else " = {}"
                edits.append((m.start(), m.end(), f"{const}{q}{m.group(1)}{m.group(2)}{tail}"))
                if m.group(3):  # a comment saying what 0 means now says it of {}
                    note = re.match(r"[^\n]*?//\s*0\b", source.text[m.end():])
                    if note:
                        zero = m.end() + note.end() - 1
                        edits.append((zero, zero + 1, "{}"))
            changed += source.edit(edits)
        return changed

    DEFINITION = re.compile(r"(?:\b(\w+)|\])\s*\(")

    def definitions(self, source):
        """(name or None for a lambda, params span, body span) of each function defined."""
        code = source.code
        for m in self.DEFINITION.finditer(code):
            name = m.group(1)
            if name in KEYWORDS:
                continue
            if name is None:  # a lambda: named when it is kept in `auto name = [...](...)`
                held = re.search(r"\bauto\s+(\w+)\s*=\s*\[[^\[\]]*\]$", code[max(0, m.start() - 200):m.start() + 1])
                name = held.group(1) if held else None
            open_paren = m.end() - 1
            close = matching(code, open_paren)
            after = re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[\w:<>, ]+?\s*)?(?:override\s*)?\{", code[close + 1:])
            if not after:
                continue
            body_open = close + after.end() + 1  # after the brace
            yield name, (open_paren + 1, close), (body_open, matching(code, body_open - 1))

    def text_use(self, code, body, name):
        """Whether the body hands `name` to something that takes a text id."""
        a, b = body
        segment = code[a:b]
        if not re.search(r"\b" + re.escape(name) + r"\b", segment):
            return False
        # A braced initializer of a struct with text-id fields, or a call of a function that takes
        # text ids: `name` in one of those places.
        for opener, places in ((r"\{", self.id_slots), (r"\(", self.text_functions)):
            for use in re.finditer(r"\b(\w+)\s*" + opener, segment):
                indexes = places.get(use.group(1))
                if not indexes:
                    continue
                open_at = a + use.end() - 1
                parts = split_top(code, open_at + 1, matching(code, open_at))
                for index in indexes:
                    if index < len(parts):
                        s, e = stripped(code, parts[index])
                        if code[s:e] == name:
                            return True
        return False

    def retype_containers(self):
        """A vector or set of std::uint16_t filled with text ids holds TextId; so does the variable
        of a loop over it, which a stream then shows by its number."""
        changed = 0
        for source in self.sources:
            edits = []
            code = source.code
            for m in re.finditer(r"\bstd::(?:vector|set)\s*<\s*(" + UINT16 + r")\s*>\s*(\w+)\b", code):
                name = m.group(2)
                fills = re.finditer(r"\b" + name + r"\s*\.\s*(?:push_back|emplace_back|insert)\s*\(([^;]*)\)\s*;", code)
                if any(TEXT_ID_NAME.match(re.findall(r"\w+", f.group(1))[-1] if re.findall(r"\w+", f.group(1)) else "")
                       for f in fills):
                    edits.append((m.start(1), m.end(1), source.qualifier(m.start())))
            for m in re.finditer(r"\bstd::(?:vector|set)\s*<\s*(?:(?:trimwerk::)?res::)?TextId\s*>\s*(\w+)\b", code):
                for loop in re.finditer(r"\bfor\s*\(\s*(?:const\s+)?(" + UINT16 + r")\s*&?\s*(\w+)\s*:\s*" + m.group(1)
                                        + r"\s*\)", code):
                    edits.append((loop.start(1), loop.end(1), source.qualifier(loop.start())))
                    body = loop.end()
                    block = re.match(r"\s*\{", code[body:])
                    end = matching(code, body + block.end() - 1) if block else code.index(";", body)
                    for shown in re.finditer(r"<<\s*(" + loop.group(2) + r")\b(?!\s*[.(\[])", code[body:end]):
                        a = body + shown.start(1)
                        edits.append((a, a + len(loop.group(2)), f"{source.qualifier(a).rsplit('::', 1)[0]}::number({loop.group(2)})".replace("TextId::number", "number")))
            changed += source.edit(edits)
        return changed

    def learn_text_parameters(self):
        """Parameters a function or lambda hands on as a text id: retyped, their function noted."""
        changed = 0
        for source in self.sources:
            edits = []
            for name, params, body in self.definitions(source):
                code = source.code
                for index, span in enumerate(split_top(code, *params)):
                    s, e = stripped(code, span)
                    param = re.fullmatch(r"(?:const\s+)?" + UINT16 + r"(?:\s+(\w+))?(\s*=.*)?", code[s:e], re.S)
                    if not param:
                        continue
                    pname = param.group(1)
                    unnamed_lookup = (pname is None and name is None and
                                      re.match(r"\s*return\s+std::u16string\b", code[body[0]:body[1]]))
                    if not (unnamed_lookup or (pname and self.text_use(code, body, pname))):
                        continue
                    t = re.search(UINT16, code[s:e])
                    edits.append((s + t.start(), s + t.end(), source.qualifier(s)))
                    if name:
                        self.text_functions.setdefault(name, set()).add(index)
            changed += source.edit(edits)
        return changed

    def retype_declarations(self):
        """Declarations (also in headers, without a body) of the functions noted as taking text ids."""
        changed = 0
        names = "|".join(map(re.escape, self.text_functions))
        for source in self.sources:
            edits = []
            code = source.code
            for m in re.finditer(r"\b(" + names + r")\s*\(", code):
                open_paren = m.end() - 1
                args = split_top(code, open_paren + 1, matching(code, open_paren))
                for index in self.text_functions[m.group(1)]:
                    if index >= len(args):
                        continue
                    s, e = stripped(code, args[index])
                    if re.fullmatch(r"(?:const\s+)?" + UINT16 + r"(?:\s+\w+)?(\s*=.*)?", code[s:e], re.S):
                        t = re.search(UINT16, code[s:e])
                        edits.append((s + t.start(), s + t.end(), source.qualifier(s)))
            changed += source.edit(edits)
        return changed

    def learn_typed_parameters(self):
        """Functions whose parameters are already TextId (a converted tree, or the seed)."""
        for source in self.sources + [self.table]:
            code = source.code
            for name, params, _ in self.definitions(source):
                if not name:
                    continue
                for index, span in enumerate(split_top(code, *params)):
                    s, e = stripped(code, span)
                    if re.match(r"(?:const\s+)?(?:(?:trimwerk::)?res::)?TextId\b(?!\s*::)", code[s:e]):
                        self.text_functions.setdefault(name, set()).add(index)
            for m in re.finditer(r"\b(\w+)\s*\(([^;{}]*)\)\s*(?:const\s*)?;", code):
                if m.group(1) in KEYWORDS:
                    continue
                for index, span in enumerate(split_top(code, m.start(2), m.end(2))):
                    s, e = stripped(code, span)
                    if re.match(r"(?:const\s+)?(?:(?:trimwerk::)?res::)?TextId\s+\w+", code[s:e]):
                        self.text_functions.setdefault(m.group(1), set()).add(index)

    def retype_returns(self):
        """Functions returning std::uint16_t whose every return is a text id: they return TextId."""
        changed = 0
        for source in self.sources:
            edits = []
            code = source.code
            for m in re.finditer(r"\b" + UINT16 + r"(\s+)(\w+)\s*\(", code):
                close = matching(code, m.end() - 1)
                after = re.match(r"\s*(?:const\s*)?\{", code[close + 1:])
                if not after:
                    continue
                body_open = close + after.end() + 1  # after the brace
                body = code[body_open:matching(code, body_open - 1)]
                returns = re.findall(r"\breturn\s+([^;]*);", body)
                if returns and all(self.is_id(r.strip()) for r in returns):
                    t = re.match(UINT16, code[m.start():])
                    edits.append((m.start(), m.start() + t.end(), source.qualifier(m.start())))
                    self.returning_functions.add(m.group(2))
            changed += source.edit(edits)
        return changed

    def retype_variables(self):
        """std::uint16_t x = <text ids only>; holds a text id."""
        changed = 0
        for source in self.sources:
            edits = []
            for m in re.finditer(r"\b" + UINT16 + r"(\s+\w+\s*=\s*)([^;{}]*);", source.code):
                expr = m.group(2).strip()
                numbers = re.findall(r"(?<![\w.])\d+(?![\w.])", expr)
                named = re.search(r"[Tt]ext|[Cc]aption|[Tt]itle|Id\b", m.group(1))
                plain = (named and re.fullmatch(r"\d+", expr)) or re.fullmatch(r"[^?]*\?\s*\d+\s*:\s*\d+", expr, re.S)
                if plain and numbers and all(self.is_id(n) and int(n) >= 1000 for n in numbers[-2:]) \
                        and len([n for n in numbers if self.is_id(n)]) == (1 if "?" not in expr else 2):
                    t = re.match(UINT16, source.code[m.start():])
                    edits.append((m.start(), m.start() + t.end(), source.qualifier(m.start())))
            changed += source.edit(edits)
        return changed

    # -- step 4: numbers where a TextId is expected -------------------------------------------

    def convert_calls(self):
        for source in self.sources:
            edits = []
            code = source.code
            names = "|".join(map(re.escape, self.text_functions))
            for m in re.finditer(r"\b(" + names + r")\s*\(", code):
                open_paren = m.end() - 1
                args = split_top(code, open_paren + 1, matching(code, open_paren))
                for index in self.text_functions[m.group(1)]:
                    if index < len(args):
                        self.convert_value(source, args[index], edits)
            source.edit(edits)

    def convert_returns_and_variables(self):
        for source in self.sources:
            edits = []
            code = source.code
            for m in re.finditer(r"\b(?:(?:trimwerk::)?res::)?TextId(\s+)(\w+)\s*\(", code):
                close = matching(code, m.end() - 1)
                after = re.match(r"\s*(?:const\s*)?\{", code[close + 1:])
                if not after:
                    continue
                body_open = close + after.end() + 1  # after the brace
                body_close = matching(code, body_open - 1)
                for r in re.finditer(r"\breturn\s+([^;]*);", code[body_open:body_close]):
                    self.convert_value(source, (body_open + r.start(1), body_open + r.end(1)), edits)
            for m in re.finditer(r"\b(?:(?:trimwerk::)?res::)?TextId\s+\w+\s*=\s*([^;{}]*);", code):
                self.convert_value(source, (m.start(1), m.end(1)), edits)
            source.edit(edits)

    # Structs, their members, and where a braced list of one is written.

    def structs(self):
        """name -> member types, in order, of every struct (anonymous ones keyed by position)."""
        found = {}
        for source in self.sources + [self.table]:
            code = source.code
            for m in re.finditer(r"\bstruct\s+(\w+)?\s*(?:final\s*)?\{", code):
                open_brace = m.end() - 1
                close = matching(code, open_brace)
                found[m.group(1) or (source.rel, open_brace)] = self.member_types(code, open_brace + 1, close)
        return found

    @staticmethod
    def member_types(code, start, end):
        types, depth, begin = [], 0, start
        statements = []
        for k in range(start, end):
            ch = code[k]
            if ch in "([{":
                depth += 1
            elif ch in ")]}":
                depth -= 1
                if depth == 0 and ch == "}" and code[begin:k].lstrip().startswith(("struct", "enum", "union", "class")) is False:
                    # The end of a member function's body ends its statement too.
                    inner = code[begin:k + 1]
                    if re.search(r"\)\s*(?:const\s*)?(?:noexcept\s*)?\{", inner):
                        statements.append(None)
                        begin = k + 1
            elif ch == ";" and depth == 0:
                statements.append(code[begin:k])
                begin = k + 1
        for statement in statements:
            if statement is None:
                continue
            s = re.sub(r"\b(?:public|private|protected)\s*:", " ", statement).strip()
            if not s or re.match(r"(?:static|using|friend|enum|struct|class|union|typedef|template)\b", s):
                continue
            s = re.sub(r"\s*(?:=[^,]*|\{[^{}]*\})\s*$", "", s)  # a default value
            flat = s
            while re.search(r"<[^<>]*>", flat):
                flat = re.sub(r"<[^<>]*>", lambda t: "_" * len(t.group(0)), flat)
            if "(" in flat and "(*" not in flat.replace(" ", ""):
                continue  # a member function or constructor
            declarators = split_top(flat, 0, len(flat)) if "(" not in flat else [(0, len(flat))]
            first = s[declarators[0][0]:declarators[0][1]].strip()
            type_text = re.sub(r"\s*\b\w+\s*(?:\[[^\]]*\])?\s*$", "", first)
            for _ in declarators:
                types.append(type_text)
        return types

    def convert_tables(self):
        structs = self.structs()

        def slot(type_text):
            t = re.sub(r"\b(?:const|constexpr|mutable)\b|&", "", type_text).strip()
            if re.fullmatch(r"(?:(?:trimwerk::)?res::)?TextId", t):
                return "id"
            base = t.split("::")[-1]
            return base if base in structs and has_slots(base, set()) else None

        def has_slots(name, seen):
            if name in seen:
                return False
            seen.add(name)
            for t in structs[name]:
                u = re.sub(r"\b(?:const|constexpr|mutable)\b|&", "", t).strip()
                if re.fullmatch(r"(?:(?:trimwerk::)?res::)?TextId", u):
                    return True
                base = u.split("::")[-1]
                if base in structs and has_slots(base, seen):
                    return True
            return False

        slotted = {name for name in structs if has_slots(name, set())}
        if not slotted:
            return

        # Functions taking a slotted struct by value or reference: name -> {index: struct}.
        takers = {}
        for source in self.sources:
            code = source.code
            for name, params, _ in self.definitions(source):
                if not name:
                    continue
                for index, span in enumerate(split_top(code, *params)):
                    s, e = stripped(code, span)
                    p = re.fullmatch(r"(?:const\s+)?(?:\w+::)*(\w+)\s*&?\s*\w+(?:\s*=.*)?", code[s:e], re.S)
                    if p and p.group(1) in slotted:
                        takers.setdefault(name, {})[index] = p.group(1)

        def fill(source, open_brace, struct, edits):
            """A braced list of `struct` at open_brace."""
            code = source.code
            close = matching(code, open_brace)
            types = structs[struct]
            for index, span in enumerate(split_top(code, open_brace + 1, close)):
                if index >= len(types):
                    break
                kind = slot(types[index])
                if kind == "id":
                    if not self.convert_value(source, span, edits, zero_is_none=True):
                        self.note_number(source, span)
                elif kind:
                    s, e = stripped(code, span)
                    if s < e and code[s] == "{":
                        fill(source, s, kind, edits)
                    elif re.match(re.escape(kind) + r"\s*\{", code[s:e]):
                        fill(source, code.index("{", s), kind, edits)

        def fill_elements(source, open_brace, struct, edits):
            """A braced list of elements each a braced `struct` (an array, a vector)."""
            code = source.code
            close = matching(code, open_brace)
            inner = open_brace + 1
            # std::array<T, N> x{{ ... }}: the extra braces.
            s, e = stripped(code, (inner, close))
            parts = split_top(code, inner, close)
            if len(parts) == 1 and s < e and code[s] == "{" and matching(code, s) == e - 1:
                m = re.match(r"\{\s*\{", code[s:e])
                if m:
                    return fill_elements(source, s, struct, edits)
            for span in parts:
                a, b = stripped(code, span)
                if a < b and code[a] == "{":
                    fill(source, a, struct, edits)
                elif isinstance(struct, str):
                    m = re.match(r"(?:\w+::)*" + re.escape(struct) + r"\s*\{", code[a:b])
                    if m:
                        fill(source, a + m.end() - 1, struct, edits)

        for source in self.sources:
            edits = []
            code = source.code
            names = "|".join(map(re.escape, sorted(n for n in slotted if isinstance(n, str))))
            if names:
                # T{...}, T x{...}, T x = {...}
                for m in re.finditer(r"(?<![\w:<])(?:\w+::)*(" + names + r")(\s+\w+)?\s*=?\s*\{", code):
                    if not re.search(r"\b(?:struct|class|enum)\s*$", code[max(0, m.start() - 20):m.start()]):
                        fill(source, m.end() - 1, m.group(1), edits)
                # T x[] = {...}, std::array<T, N> x{{...}}, std::vector<T> x = {...}
                for m in re.finditer(r"\b(?:\w+::)*(" + names + r")\s+\w+\s*\[[^\]]*\]\s*=?\s*\{", code):
                    fill_elements(source, m.end() - 1, m.group(1), edits)
                for m in re.finditer(r"\b(?:std::)?(?:array|vector|initializer_list)\s*<\s*(?:\w+::)*(" + names
                                     + r")\s*(?:,[^>]*)?>\s*(?:\w+\s*)?(?:=\s*)?\{", code):
                    fill_elements(source, m.end() - 1, m.group(1), edits)
            # struct { ... } rows[] = {...}
            for key in slotted:
                if isinstance(key, tuple) and key[0] == source.rel:
                    close = matching(code, key[1])
                    m = re.match(r"\s*\w+\s*(\[[^\]]*\])?\s*=?\s*\{", code[close + 1:])
                    if m:
                        at = close + m.end()
                        (fill_elements if m.group(1) else fill)(source, at, key, edits)
            # f(..., {...}, ...) where f takes a slotted struct there.
            if takers:
                for m in re.finditer(r"\b(" + "|".join(map(re.escape, takers)) + r")\s*\(", code):
                    open_paren = m.end() - 1
                    args = split_top(code, open_paren + 1, matching(code, open_paren))
                    for index, struct in takers[m.group(1)].items():
                        if index < len(args):
                            a, b = stripped(code, args[index])
                            if a < b and code[a] == "{":
                                fill(source, a, struct, edits)
            source.edit(edits)

    def note_number(self, source, span):
        pass

    def convert_comparisons(self):
        """x.stringId == 0 (no text): compared with TextId{}."""
        for source in self.sources:
            edits = []
            for m in re.finditer(r"\b(\w+)(\s*[!=]=\s*)0\b(?!\.)", source.code):
                if TEXT_ID_NAME.match(m.group(1)):
                    a = m.end() - 1
                    edits.append((a, m.end(), source.qualifier(a) + "{}"))
            source.edit(edits)

    def add_includes(self):
        for source in self.sources:
            if "TextId" not in source.code or re.search(r'#include "res/(?:text_id|string_table)\.h"', source.text):
                continue
            lines = source.text.split("\n")
            includes = [i for i, l in enumerate(lines) if l.startswith('#include "')]
            # The file's own header (or, in a test, the tested one) comes first, on its own.
            own_line = None
            first = next((i for i, l in enumerate(lines) if l.startswith("#include")), None)
            if (includes and source.rel.endswith(".cpp") and first == includes[0]
                    and includes[0] + 1 < len(lines) and not lines[includes[0] + 1].strip()):
                own_line = includes[0]
                includes = includes[1:]
            new = '#include "res/text_id.h"'
            if includes:
                at = next((i for i in includes if lines[i] > new), includes[-1] + 1)
                lines.insert(at, new)
            else:
                system = [i for i, l in enumerate(lines) if l.startswith("#include <")]
                if system:
                    lines[system[-1] + 1:system[-1] + 1] = ["", new]
                elif own_line is not None:
                    lines[own_line + 1:own_line + 1] = ["", new]
                elif any(l.startswith("#pragma once") for l in lines):
                    pragma = next(i for i, l in enumerate(lines) if l.startswith("#pragma once"))
                    lines[pragma + 1:pragma + 1] = ["", new]
                else:
                    lines[0:0] = [new, ""]
            source.text = "\n".join(lines)
            source._code = None

    # -- what is left ---------------------------------------------------------------------------

    def leftovers(self):
        """Numbers that look like text ids where text is handled, and their lines."""
        found = []
        context = re.compile(r"load|lookupString|tell|[Tt]ext|[Ll]abel|[Ss]tring|[Cc]aption|[Tt]itle|Message|\bstr\(")
        for source in self.sources:
            code = source.code
            lines = code.split("\n")
            original = source.text.split("\n")
            for number, line in enumerate(lines, 1):
                for m in re.finditer(r"(?<![\w.'])(\d{5})(?![\w.'])", line):
                    if int(m.group(1)) not in self.members:
                        continue
                    if source.rel.startswith("src/") or context.search(line):
                        found.append(f"{source.rel}:{number}: {original[number - 1].strip()}")
                        break
            for m in re.finditer(r"\b" + UINT16 + r"\s+(\w+)", code):
                if TEXT_ID_NAME.match(m.group(1)):
                    found.append(f"{source.rel}:{line_of(code, m.start())}: {m.group(1)} is still a number")
        return found

    # -- running -------------------------------------------------------------------------------

    def convert(self):
        self.convert_table()
        self.convert_constants()
        self.learn_typed_parameters()
        self.retype_named()
        self.retype_returns()
        self.retype_variables()
        while True:
            self.learn_typed_parameters()
            self.id_slots = {}
            for name, types in self.structs().items():
                slots = {i for i, t in enumerate(types) if re.fullmatch(
                    r"(?:const\s+)?(?:(?:trimwerk::)?res::)?TextId", t.strip())}
                if slots and isinstance(name, str):
                    self.id_slots[name] = slots
            changed = self.learn_text_parameters() + self.retype_declarations() + self.retype_containers()
            if not changed:
                break
        self.convert_calls()
        self.convert_returns_and_variables()
        self.convert_tables()
        self.convert_comparisons()
        self.add_includes()
        self.report.extend(self.leftovers())

    def write(self, reformat):
        written = []
        for source in self.sources + [self.table]:
            if source.text != source.original:
                source.path.write_text(source.text, encoding="utf-8")
                written.append(source.rel)
                if reformat:
                    format_changed_lines(source)
        return written


def format_changed_lines(source):
    """clang-format on the lines the conversion changed, when clang-format is installed."""
    clang_format = shutil.which("clang-format")
    if not clang_format:
        return
    matcher = difflib.SequenceMatcher(None, source.original.split("\n"), source.text.split("\n"), autojunk=False)
    # A line or two around each change: aligned trailing comments move with a changed neighbour.
    ranges = [f"--lines={max(1, j1 - 1)}:{j2 + 2}" for tag, _, _, j1, j2 in matcher.get_opcodes()
              if tag in ("replace", "insert")]
    if ranges:
        subprocess.run([clang_format, "-i", "--style=file", *ranges, str(source.path)], check=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    parser.add_argument("--no-format", action="store_true",
                        help="leave the changed lines as they are (else clang-format formats them)")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--add-missing", action="store_true",
                      help="first add members for ids of the string table that text_id.h lacks")
    mode.add_argument("--check", action="store_true",
                      help="change nothing; exit 1 when bare text ids are left")
    args = parser.parse_args()
    root = args.root.resolve()

    if args.check:
        converter = Converter(root)
        converter.convert()
        changed = [s.rel for s in converter.sources + [converter.table] if s.text != s.original]
        problems = [f"{rel}: holds text ids as numbers (run scripts/dev/convert-text-ids.py)" for rel in changed]
        problems += [] if changed else converter.report
        members = read_members(root)
        missing = sorted(set(read_numbered_rows(root)) - set(members))
        problems += [f"{STRING_TABLE}: id {n} has no member in {TEXT_ID_HEADER}" for n in missing]
        table = (root / STRING_TABLE).read_text(encoding="utf-8")
        rows = set(re.findall(r"\{\s*TextId::(\w+)\s*,", table[table.index("kEntries[]"):]))
        problems += [f"{TEXT_ID_HEADER}: {name} = {n} has no text in {STRING_TABLE}"
                     for n, name in sorted(members.items()) if name not in rows and n not in read_numbered_rows(root)]
        for line in problems:
            print(line)
        return 1 if problems else 0

    if args.add_missing:
        for number, name in add_missing_members(root):
            print(f"{TEXT_ID_HEADER}: added {name} = {number}")
    converter = Converter(root)
    converter.convert()
    for rel in converter.write(not args.no_format):
        print(f"converted {rel}")
    if converter.report:
        print("\nLeft for a human (the build finds any other):")
        for line in converter.report:
            print(f"  {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
