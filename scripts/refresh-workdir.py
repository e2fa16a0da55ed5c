#!/usr/bin/env python3
"""Brings a working directory of the client up to date with the sample in data/
without losing what the person changed there.

    refresh-workdir.py SAMPLE WORKDIR

WORKDIR/.sample keeps the sample as it was when it was last copied. For each
file of the sample:
  - missing in WORKDIR: copied;
  - unchanged in WORKDIR since the last copy: replaced by the new sample;
  - changed in WORKDIR: kept, and named on the output.
Ovram.ini is merged key by key in the same way: a key the person (or the
client at login) changed keeps its value, a key still at the old sample value
takes the new one, a key new in the sample is added. Nothing is deleted.
"""
import filecmp
import os
import shutil
import sys

SNAPSHOT = ".sample"
INI = "Ovram.ini"


def read_ini(path):
    """Sections and keys of an ini file as {(section, KEY): value}, with the
    file's lines; section and key names match without regard to case."""
    values = {}
    lines = []
    section = ""
    if os.path.exists(path):
        with open(path, encoding="latin-1", newline="") as f:
            lines = f.read().splitlines()
    for line in lines:
        text = line.strip()
        if text.startswith("[") and text.endswith("]"):
            section = text[1:-1].strip().upper()
        elif "=" in text and not text.startswith(";"):
            key, value = text.split("=", 1)
            values.setdefault((section, key.strip().upper()), value.strip())
    return values, lines


def merge_ini(sample, snapshot, work):
    new, new_lines = read_ini(sample)
    old, _ = read_ini(snapshot)
    have, lines = read_ini(work)
    kept = []
    # Where each key and section of the working file lies.
    out = list(lines)
    section = ""
    where = {}
    section_end = {}
    for i, line in enumerate(out):
        text = line.strip()
        if text.startswith("[") and text.endswith("]"):
            section = text[1:-1].strip().upper()
            section_end[section] = i + 1
        elif "=" in text and not text.startswith(";"):
            where.setdefault((section, text.split("=", 1)[0].strip().upper()), i)
            section_end[section] = i + 1
    # The sample's own spelling of each key and section.
    spelling = {}
    section = ""
    for line in new_lines:
        text = line.strip()
        if text.startswith("[") and text.endswith("]"):
            section = text[1:-1].strip()
        elif "=" in text and not text.startswith(";"):
            spelling[(section.upper(), text.split("=", 1)[0].strip().upper())] = (section, text.split("=", 1)[0].strip())
    additions = {}
    for item, value in new.items():
        if item in have:
            if have[item] == value:
                continue
            if item in old and have[item] == old[item]:
                i = where[item]
                out[i] = out[i].split("=", 1)[0].rstrip() + "=" + value
            else:
                kept.append("%s [%s] %s" % (INI, item[0], item[1]))
        else:
            additions.setdefault(item[0], []).append((spelling[item][1], value))
    # New keys go after the last key of their section; new sections at the end.
    for sec in sorted(additions, key=lambda s: -section_end.get(s, len(out) + 1)):
        new_text = ["%s=%s" % kv for kv in additions[sec]]
        if sec in section_end:
            at = section_end[sec]
            out[at:at] = new_text
        else:
            name = next(spelling[k][0] for k in spelling if k[0] == sec)
            if out and out[-1].strip():
                out.append("")
            out += ["[%s]" % name] + new_text
    with open(work, "w", encoding="latin-1", newline="") as f:
        f.write("\n".join(out) + "\n")
    return kept


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sample, work = sys.argv[1], sys.argv[2]
    snapshot = os.path.join(work, SNAPSHOT)
    os.makedirs(work, exist_ok=True)
    kept = []
    for folder, _, files in os.walk(sample):
        rel = os.path.relpath(folder, sample)
        for name in files:
            path = os.path.normpath(os.path.join(rel, name))
            src = os.path.join(sample, path)
            dst = os.path.join(work, path)
            old = os.path.join(snapshot, path)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if not os.path.exists(dst):
                shutil.copy2(src, dst)
            elif path == INI:
                kept += merge_ini(src, old, dst)
            elif os.path.exists(old) and filecmp.cmp(old, dst, shallow=False):
                shutil.copy2(src, dst)
            elif not filecmp.cmp(src, dst, shallow=False):
                kept.append(path)
    shutil.rmtree(snapshot, ignore_errors=True)
    shutil.copytree(sample, snapshot)
    for item in kept:
        print("kept the working copy's own: %s" % item)


if __name__ == "__main__":
    main()
