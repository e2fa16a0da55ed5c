#!/usr/bin/env bash
# Fails on any include that goes against the layers declared in
# cmake/layers.txt: an #include "folder/..." in code or tests from a folder
# the including folder may not use, a source file in a folder the list does
# not know, and a Qt header included anywhere but platform/ and its tests.
#
# Usage: scripts/check-layering.sh [source root]
set -euo pipefail
root=$(cd "${1:-.}" && pwd)
list=$root/cmake/layers.txt
[ -r "$list" ] || { echo "no layer list at $list"; exit 2; }

# Every source file of the tree but the build directories.
cd "$root"
mapfile -t files < <(find . \( -path './build*' -o -path './.*' \) -prune -o -type f \
                       \( -name '*.h' -o -name '*.cpp' -o -name '*.def' -o -name '*.inc' \) -print |
                     sed 's|^\./||' | sort)
tops=$(printf '%s\n' "${files[@]}" | sed -n 's|/.*||p' | sort -u)

status=0
# Input to the checker: the list, then "F <file>" per file, then "I <file>:<line>:<target>" per include.
{
  cat "$list"
  echo "%%"
  printf 'F %s\n' "${files[@]}"
  grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/[^"]*"' "${files[@]}" |
    sed -E 's/^([^:]+):([0-9]+):[^"]*"([^"]+)".*/I \1:\2:\3/' || true
} | awk -v tops=" $(echo $tops tests) " '
  function isFolder(f) { return (f in arrows) }
  # The longest declared folder a path lies in; test folders are tests/<name>
  # whether declared or not.
  function folderOf(path,    f, best, parts) {
    best = ""
    for (f in arrows)
      if (index(path, f "/") == 1 && length(f) > length(best))
        best = f
    if (best == "" && path ~ /^tests\/[^\/]+\//) {
      split(path, parts, "/")
      best = "tests/" parts[2]
    }
    return best
  }
  function reach(f, out,    n, i, g, names) {
    if (f in out) return
    if (!isFolder(f)) { printf "cmake/layers.txt: %s is named but not declared\n", f; bad = 2; exit 2 }
    out[f] = 1
    n = split(arrows[f], names, " ")
    for (i = 1; i <= n; ++i) reach(names[i], out)
  }
  # " a b c " of everything folder f may include from.
  function allowed(f,    out, tested, n, i, names, g, s) {
    if (f in cache) return cache[f]
    split("", out)
    if (f ~ /^tests\//) {
      tested = substr(f, 7)
      if (isFolder(tested)) reach(tested, out)
      if (isFolder(f)) { n = split(arrows[f], names, " "); for (i = 1; i <= n; ++i) reach(names[i], out) }
      s = " "
      for (g in out) s = s g " tests/" g " "
      s = s f " tests/support "
    } else {
      reach(f, out)
      s = " "
      for (g in out) s = s g " "
    }
    cache[f] = s
    return s
  }
  BEGIN { phase = 0; bad = 0 }
  phase == 0 && /^%%$/ {
    phase = 1
    for (f in arrows) {
      n = split(arrows[f], names, " ")
      for (i = 1; i <= n; ++i)
        if (!isFolder(names[i])) { printf "cmake/layers.txt: %s names %s, which it does not declare\n", f, names[i]; bad = 2 }
    }
    if (bad) exit bad
    next
  }
  phase == 0 {
    sub(/#.*/, "")
    if ($0 ~ /^[ \t]*$/) next
    if ($0 !~ /^[ \t]*[A-Za-z0-9_\/]+[ \t]*:/) { print "cmake/layers.txt: not a layer line: " $0; bad = 2; exit 2 }
    name = $0; sub(/:.*/, "", name); gsub(/[ \t]/, "", name)
    rest = $0; sub(/^[^:]*:/, "", rest)
    if (name in arrows) { print "cmake/layers.txt: " name " is declared twice"; bad = 2; exit 2 }
    arrows[name] = rest
    next
  }
  $1 == "F" {
    from = folderOf($2)
    if (from == "" || (from !~ /^tests\// && !isFolder(from))) {
      print $2 ": its folder is not in cmake/layers.txt"; bad = 1
    }
    next
  }
  $1 == "I" {
    line = substr($0, 3)
    file = line; sub(/:.*/, "", file)
    rest = substr(line, length(file) + 2)
    lineno = rest; sub(/:.*/, "", lineno)
    target = substr(rest, length(lineno) + 2)
    top = target; sub(/\/.*/, "", top)
    if (index(tops, " " top " ") == 0) next   # not a folder of this tree
    from = folderOf(file)
    if (from == "") next                      # reported above
    to = folderOf(target)
    if (to == "" || index(allowed(from), " " to " ") == 0) {
      printf "%s:%s: %s may not include \"%s\"\n", file, lineno, from, target; bad = 1
    }
  }
  END { exit bad }
' || status=$?
[ "$status" -eq 2 ] && exit 2

# Qt belongs to platform/ (and its tests) alone.
qt=$(grep -nHE '^\s*#\s*include\s*[<"]Q[A-Za-z]*[>"/]|^\s*#\s*include\s*[<"]Qt[A-Za-z]*/' "${files[@]}" |
     grep -vE '^(platform|tests/platform)/' || true)
if [ -n "$qt" ]; then
  echo "Qt included above platform/:"
  echo "$qt"
  status=1
fi

# The header of every resource file's ids changes whenever a resource file
# is added; a source includes the files whose names it uses (res/ids/<File>.h),
# so that a new dialog's ids rebuild only that dialog's users.
all_ids=$(grep -nHE '^\s*#\s*include\s*"res/ResourceIds\.h"' "${files[@]}" || true)
if [ -n "$all_ids" ]; then
  echo "res/ResourceIds.h included (include res/ids/<File>.h instead):"
  echo "$all_ids"
  status=1
fi

[ "$status" -eq 0 ] && echo "every include follows cmake/layers.txt; no Qt above platform/"
exit "$status"
