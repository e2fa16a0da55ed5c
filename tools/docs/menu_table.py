#!/usr/bin/env python3
"""Writes the developers' guide's table from menu captions to dialogs.

A newcomer looks a dialog up by the caption an operator clicks: the table
gives, for every item of the main menus and of the tree, map and equipment
context menus (res/*.rsc), its command id, the dialog class the main
frame's command table (app/CommandTable.cpp) opens for it in each mode, and
the header that declares that class. A command the table has no row for is
one the frame or a folder handles itself: the table names the files that
name it. The list context menus are left out: their items (Add, Delete,
Export...) act on the list they pop up in.

Run:  python3 tools/docs/menu_table.py           (prints the table)
      python3 tools/docs/menu_table.py --write   (puts it into docs/DEVELOPERS.md)
      python3 tools/docs/menu_table.py --check   (fails when the guide's table is stale)
"""

import glob
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GUIDE = os.path.join(ROOT, "docs", "DEVELOPERS.md")
BEGIN = "<!-- menu table: made by tools/docs/menu_table.py --write; do not edit by hand -->"
END = "<!-- end of the menu table -->"

# The menus the table covers, in the order they are read, with the short
# name the table's last column gives them.
MENUS = {
    "IDR_MAIN_SERVER": ("S", "server mode, no NE selected"),
    "IDR_MENU_NE": ("N", "server mode, an NE in service as planned"),
    "IDR_MENU_NE_OFFLINE": ("O", "server mode, an NE off line or not as planned"),
    "IDR_MENU_NE_PLANNED": ("P", "server mode, an NE only planned"),
    "IDR_MENU_DIRECT_NE": ("DN", "direct control, the NE selected"),
    "IDR_MENU_DIRECT": ("D", "direct control, no NE selected"),
    "IDR_CONTEXT_NE": ("cN", "context menu, server mode"),
    "IDR_MODEL_CONTEXT_NO_NE": ("cX", "context menu, server mode, no NE"),
    "IDR_CONTEXT_NE_PLANNED": ("cP", "context menu, server mode, an NE only planned"),
    "IDR_MODEL_CONTEXT_DIRECT": ("cD", "context menu, direct control"),
}


def caption(text):
    text = text.split("\\t")[0]
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


def read_menus():
    """[(menu, path, command)] in the order of the resource files."""
    items = []
    for path in sorted(glob.glob(os.path.join(ROOT, "res", "*.rsc"))):
        menu = None
        popups = []
        for line in open(path, encoding="utf-8"):
            s = line.strip()
            m = re.match(r"MENU (\w+)", s)
            if m:
                menu, popups = m.group(1), []
                continue
            if menu is None:
                continue
            m = re.match(r'POPUP "(.*)"$', s)
            if m:
                popups.append(caption(m.group(1)))
                continue
            m = re.match(r'ITEM (\w+) "(.*)"$', s)
            if m:
                if menu in MENUS:
                    items.append((menu, popups + [caption(m.group(2))], m.group(1)))
                continue
            if s == "END":
                if popups:
                    popups.pop()
                else:
                    menu = None
    return items


def read_command_rows():
    """{command id: (dialog, direct-control dialog or None)}"""
    text = open(os.path.join(ROOT, "app", "CommandTable.cpp"), encoding="utf-8").read()
    rows = {}
    for m in re.finditer(r'^\s*\{(ID_\w+),\s*[^,"]+,\s*"(\w+)"(?:,\s*(?:nullptr|"(\w+)"))?', text, re.M):
        rows[m.group(1)] = (m.group(2), m.group(3))
    return rows


def source_files():
    for folder, _dirs, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT)
        top = rel.split(os.sep)[0]
        if top in ("build", "tests", "res", ".git", "tools", "docs", "data"):
            continue
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                yield os.path.join(rel, f).replace(os.sep, "/")


def class_headers(files):
    """{class name: the header that declares it}"""
    found = {}
    for f in files:
        if not f.endswith(".h"):
            continue
        for m in re.finditer(r"^\s*class (C\w+)\b[^;]*$", open(os.path.join(ROOT, f), encoding="utf-8").read(), re.M):
            found.setdefault(m.group(1), f)
    return found


def handlers(texts, command):
    """The sources, other than the command table, that name the command."""
    pattern = re.compile(r"\b%s\b" % command)
    return [f for f, text in texts.items() if f != "app/CommandTable.cpp" and pattern.search(text)]


def table():
    items = read_menus()
    rows = read_command_rows()
    files = list(source_files())
    headers = class_headers(files)
    texts = {f: open(os.path.join(ROOT, f), encoding="utf-8").read() for f in files if f.endswith(".cpp")}
    order = []
    menus_of = {}
    for menu, path, command in items:
        key = (" › ".join(path), command)
        if key not in menus_of:
            order.append(key)
            menus_of[key] = []
        code = MENUS[menu][0]
        if code not in menus_of[key]:
            menus_of[key].append(code)

    def dialog_cell(name):
        return "`%s` (`%s`)" % (name, headers.get(name, "?"))

    out = ["The menus: " + "; ".join("%s %s" % (code, what) for code, what in MENUS.values()) + ".", "",
           "| menu caption | command | dialog (server mode) | dialog (direct control) | menus |",
           "|---|---|---|---|---|"]
    handled = {}
    for path, command in order:
        if command in rows:
            dialog, direct = rows[command]
            server_cell = dialog_cell(dialog)
            direct_cell = dialog_cell(direct) if direct else "the same"
        else:
            if command not in handled:
                handled[command] = handlers(texts, command)
            where = ", ".join("`%s`" % f for f in handled[command][:3]) or "no file (greyed)"
            server_cell = "no row in the command table; named in " + where
            direct_cell = ""
        out.append("| %s | `%s` | %s | %s | %s |" % (path, command, server_cell, direct_cell,
                                                  " ".join(menus_of[(path, command)])))
    return "\n".join(out) + "\n"


def main():
    wanted = table()
    args = sys.argv[1:]
    if not args:
        sys.stdout.write(wanted)
        return 0
    guide = open(GUIDE, encoding="utf-8").read()
    if BEGIN not in guide or END not in guide:
        sys.stderr.write("%s has no menu table between its markers\n" % GUIDE)
        return 1
    head, rest = guide.split(BEGIN, 1)
    have, tail = rest.split(END, 1)
    if "--check" in args:
        if have != "\n" + wanted:
            sys.stderr.write("The menu table in %s differs from the menus and the command table: "
                             "run python3 tools/docs/menu_table.py --write\n" % GUIDE)
            return 1
        return 0
    with open(GUIDE, "w", encoding="utf-8") as f:
        f.write(head + BEGIN + "\n" + wanted + END + tail)
    return 0


if __name__ == "__main__":
    sys.exit(main())
