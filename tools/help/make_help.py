#!/usr/bin/python3
"""Writes the help file the sample working directory ships (data/Help).

Help Contents (F1) opens the file [SYSTEM] HELPFILE names with the desktop's
viewer. README.md is written for the person who runs the client; its part
from "Set-up and running" up to "For developers" (a pointer to the
developers' guide) is what they need, so the help file is that part as one
HTML page. The markdown here is the README's own small
subset: headings, paragraphs, indented code, lists, pipe tables, `code` and
**bold**.

Run:  /usr/bin/python3 tools/help/make_help.py           (writes the file)
      /usr/bin/python3 tools/help/make_help.py --check   (fails when it is stale)
"""

import html
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "Help", "OvramClient.html")
FIRST = "## Set-up and running"
END = "## For developers"


def inline(text):
    text = html.escape(text, quote=False)
    text = re.sub(r"`([^`]+)`", r"<code>\1</code>", text)
    return re.sub(r"\*\*([^*]+)\*\*", r"<b>\1</b>", text)


def convert(lines):
    out = []
    para = []
    i = 0

    def flush():
        if para:
            out.append("<p>" + inline(" ".join(para)) + "</p>")
            para.clear()

    while i < len(lines):
        line = lines[i]
        if line.startswith("#"):
            flush()
            level = len(line) - len(line.lstrip("#"))
            out.append("<h%d>%s</h%d>" % (level, inline(line[level:].strip()), level))
        elif line.startswith("    ") and not para:
            code = []
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                code.append(lines[i][4:])
                i += 1
            while code and not code[-1].strip():
                code.pop()
            out.append("<pre>" + html.escape("\n".join(code), quote=False) + "</pre>")
            continue
        elif line.startswith("|"):
            flush()
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
                if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                    rows.append(cells)
                i += 1
            out.append("<table border=\"1\" cellpadding=\"3\">")
            for n, cells in enumerate(rows):
                tag = "th" if n == 0 else "td"
                out.append("<tr>" + "".join("<%s>%s</%s>" % (tag, inline(c), tag) for c in cells) + "</tr>")
            out.append("</table>")
            continue
        elif re.match(r"^(- |\d+\. )", line):
            flush()
            items = []
            while i < len(lines) and lines[i].strip():
                if re.match(r"^(- |\d+\. )", lines[i]):
                    items.append(re.sub(r"^(- |\d+\. )", "", lines[i]))
                else:
                    items[-1] += " " + lines[i].strip()
                i += 1
            out.append("<ul>" + "".join("<li>%s</li>" % inline(t) for t in items) + "</ul>")
            continue
        elif not line.strip():
            flush()
        else:
            para.append(line.strip())
        i += 1
    flush()
    return out


def page():
    text = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read().split("\n")
    start = text.index(FIRST)
    end = text.index(END)
    body = convert(text[start:end])
    return ("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Ovram client help</title></head>\n"
            "<body>\n<h1>Ovram client</h1>\n" + "\n".join(body) + "\n</body></html>\n")


def main():
    wanted = page()
    if "--check" in sys.argv[1:]:
        have = open(OUT, encoding="utf-8").read() if os.path.exists(OUT) else ""
        if have != wanted:
            sys.stderr.write("%s is not made from README.md as it stands: run %s\n" % (OUT, sys.argv[0]))
            return 1
        return 0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
