#!/usr/bin/env python3
"""The window classes that write, found in the sources of the dialog folders.

Prints one line per class: NAME FILE ADD, ADD being 1 when the class serves
add mode. tests/support/WritingClasses.h runs it once a test process and
reads the lines; the rules are the ones that header states.

A class writes when one of its member functions (defined in its class or
out of line) sends a write through the dialog base (Write, WriteRecords,
WriteRequest, a page's Write) or through a helper that does, or when its
contract names a table it writes; a class derived from one that writes
writes too. A class that writes and is only ever a base of others is left
out (the rows of the classes made from it cover it). A class serves add
mode when its code, or that of a base of its own folders, compares its mode
with add mode.

Usage: writing_classes.py SOURCE_ROOT
"""
import os
import re
import sys

FOLDERS = ("app", "bridge", "fault_pm", "ne", "server", "xdsl")


def without_comments(text):
    """The text with its line comments blanked (a "//" inside a string stays)."""
    out = list(text)
    in_string = False
    i = 0
    n = len(out)
    while i < n:
        c = out[i]
        if c == '"' and (i == 0 or out[i - 1] != "\\"):
            in_string = not in_string
        if c == "\n":
            in_string = False
        if not in_string and c == "/" and i + 1 < n and out[i + 1] == "/":
            while i < n and out[i] != "\n":
                out[i] = " "
                i += 1
            continue
        i += 1
    return "".join(out)


def block(text, open_at):
    """The block of braces that opens at open_at, whole."""
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at:i + 1]
    return text[open_at:]


def sources(root):
    found = []
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    found.append((os.path.relpath(path, root).replace(os.sep, "/"), without_comments(f.read())))
    found.sort()
    return found


CLASS_DEF = re.compile(r"\bclass\s+(C\w+)\s*(?:final\s*)?:\s*([^{;]*)\{")
BASE_NAME = re.compile(r"\b(C\w+)")
# A definition starts at the beginning of its line (calls are indented).
MEMBER_DEF = re.compile(r"(?:^|\n)(?:template\s*<[^\n]*>\s*\n)?[^\s#][^\n;{}()]*?\b(C\w+)(?:<[^\n<>()]*>)?::~?\w+\s*\(")
FREE_DEF = re.compile(
    r"(?:^|\n)(?:template\s*<[^\n]*>\s*\n)?(?:inline\s+|static\s+)?[A-Za-z_][\w:<>,\s\*&]*?\s\*?&?(\w+)\s*\([^;{]*\)\s*(?:const\s*)?\{")
ADD_MODE = re.compile(r"[!=]=\s*kAccessAdd\b|\bkAccessAdd\s*[!=]=")


def writing_classes(root):
    srcs = sources(root)
    bodies = {}
    bases = {}
    files = {}
    helpers = {}
    for file, text in srcs:
        for m in CLASS_DEF.finditer(text):
            name, bases_text = m.group(1), m.group(2)
            bases.setdefault(name, set()).update(BASE_NAME.findall(bases_text))
            files.setdefault(name, file)
            bodies.setdefault(name, []).append(block(text, m.end() - 1))
        for m in MEMBER_DEF.finditer(text):
            after = m.end()
            open_at = text.find("{", after)
            semi = text.find(";", after)
            # A declaration, or a call at the start of a line: no body follows.
            if open_at < 0 or (0 <= semi < open_at and ")" in text[after:semi] and ":" not in text[after:open_at]):
                continue
            bodies.setdefault(m.group(1), []).append(block(text, open_at))
        for m in FREE_DEF.finditer(text):
            name = m.group(1)
            if not name or name[0] == "C" or name in ("if", "for", "while", "switch"):
                continue
            helpers[name] = helpers.get(name, "") + block(text, m.end() - 1)

    # The roads to a write: the base's, then every helper that takes one.
    roads = {"Write", "WriteRecords", "WriteRequest"}

    def road_pattern():
        names = "|".join(sorted(roads))
        return re.compile(r"(?:[^\w]|^)(?:" + names + r")\s*(?:<[^()]*>)?\s*\(|\.writes\s*=")

    grew = True
    while grew:
        grew = False
        road = road_pattern()
        for name, body in sorted(helpers.items()):
            if name not in roads and road.search(body):
                roads.add(name)
                grew = True
    road = road_pattern()
    writing = {name for name, texts in bodies.items()
               if not name.startswith("CK") and any(road.search(t) for t in texts)}
    grew = True
    while grew:
        grew = False
        for name, of in bases.items():
            if name not in writing and any(b in writing for b in of):
                writing.add(name)
                grew = True

    # Made only as a base: no window of its own.
    derived_from = set()
    for of in bases.values():
        derived_from.update(of)

    def made_itself(name):
        made = re.compile(r"(\b" + name + r"\s+[a-z_]\w*\s*[;({]|<" + name + r">|new\s+" + name + r"\b)")
        return any(made.search(text) for _, text in srcs)

    classes = {}
    for name in sorted(writing):
        if name not in files or (name in derived_from and not made_itself(name)):
            continue
        line = [name]
        i = 0
        while i < len(line):
            for b in sorted(bases.get(line[i], ())):
                if not b.startswith("CK") and b not in line:
                    line.append(b)
            i += 1
        serves_add = any(ADD_MODE.search(t) for n in line for t in bodies.get(n, []))
        classes[name] = (files[name], serves_add)
    return classes


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for name, (file, serves_add) in sorted(writing_classes(argv[1]).items()):
        print(name, file, 1 if serves_add else 0)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
