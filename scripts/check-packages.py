#!/usr/bin/python3
"""check-packages.py [--deps FILE] BUILD_DIR...

Fails when a configured build uses something from a Debian package that
scripts/deps.sh does not bring onto a fresh machine. Every package
configuration, program and library CMake found (the *_DIR and FILEPATH
entries of each build's CMakeCache.txt) is mapped to the installed package
that owns it; that package must be named in deps.sh, or be a hard dependency
(Depends or Pre-Depends, followed recursively) of one that is. A Recommends
does not count: deps.sh installs without them.

Tools the build uses only when the machine has them are listed below; they
are reported, not required.
"""

import os
import re
import subprocess
import sys

# Cache entries (patterns) of things the build works without, and why.
OPTIONAL = [
    (r"OVRAM_CCACHE", "a compiler cache only speeds up rebuilds"),
    (r"CMAKE_(C_COMPILER_|CXX_COMPILER_)?(AR|RANLIB|NM|OBJCOPY|OBJDUMP|READELF|STRIP|ADDR2LINE|DLLTOOL|LINKER)",
     "CMake takes the compiler's own binary tools where the machine has them, else binutils"),
    (r"OPENGL_(egl|glu)_LIBRARY", "FindOpenGL looks for them too; Qt needs only OpenGL and GLX"),
]

# Entries that name directories shared by many packages, not something found.
SKIP = re.compile(r"(_INCLUDE_DIR[A-Z_]*|_BINARY_DIR|_SOURCE_DIR|CMAKE_.*_DIR|_CACHEFILE_DIR)$")


def optional_reason(keys):
    """The reason when every entry naming a path is optional, else None."""
    reasons = [next((why for pat, why in OPTIONAL if re.fullmatch(pat, k)), None) for k in keys]
    return reasons[0] if all(reasons) else None


def deps_packages(deps_script):
    out = subprocess.run(["bash", deps_script, "--list"], check=True, capture_output=True, text=True).stdout
    return set(out.split())


def installed_dependencies():
    """Installed package -> list of dependency groups (alternatives), and virtual name -> providers."""
    fmt = "${Package}\t${db:Status-Abbrev}\t${Depends}\t${Pre-Depends}\t${Provides}\n"
    out = subprocess.run(["dpkg-query", "-W", "-f", fmt], check=True, capture_output=True, text=True).stdout
    deps, providers = {}, {}
    for line in out.splitlines():
        name, status, depends, predepends, provides = (line.split("\t") + [""] * 5)[:5]
        if not status.startswith("ii"):
            continue
        groups = []
        for field in (depends, predepends):
            for group in filter(None, (g.strip() for g in field.split(","))):
                groups.append([bare(alt) for alt in group.split("|")])
        deps.setdefault(name, []).extend(groups)
        for p in filter(None, (p.strip() for p in provides.split(","))):
            providers.setdefault(bare(p), set()).add(name)
    return deps, providers


def bare(relation):
    """"libc6:any (>= 2.34)" -> "libc6"."""
    return relation.strip().split(" ")[0].split(":")[0]


def closure(roots, deps, providers):
    """Every installed package a fresh install of `roots` brings along. Of the
    alternatives of a dependency, apt takes the first it can; here that is the
    first one installed (or provided by an installed package)."""
    seen, todo = set(), [r for r in roots if r in deps]
    while todo:
        p = todo.pop()
        if p in seen:
            continue
        seen.add(p)
        for group in deps.get(p, []):
            for alt in group:
                chosen = [alt] if alt in deps else sorted(providers.get(alt, ()))
                if chosen:
                    todo.append(chosen[0])
                    break
    return seen


def found_paths(build_dir):
    """(cache entry, path) of every package configuration, program and library the build found."""
    cache = os.path.join(build_dir, "CMakeCache.txt")
    src = bin_ = None
    entries = []
    with open(cache, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"^([A-Za-z0-9_.+-]+):(PATH|FILEPATH|STATIC|INTERNAL)=(.*)$", line.rstrip("\n"))
            if not m:
                continue
            key, kind, value = m.groups()
            if key == "CMAKE_HOME_DIRECTORY":
                src = value
            elif key == "CMAKE_CACHEFILE_DIR":
                bin_ = value
            if kind == "PATH" and key.endswith("_DIR") and not SKIP.search(key):
                entries.append((key, config_file(key[:-4], value)))
            elif kind == "FILEPATH" and not SKIP.search(key):
                entries.append((key, value))
    own = [d for d in (src, bin_) if d]
    return [(k, v) for k, v in entries
            if os.path.isabs(v) and os.path.exists(v) and not any(v.startswith(d + "/") for d in own)]


def config_file(name, directory):
    for candidate in (f"{name}Config.cmake", f"{name.lower()}-config.cmake"):
        path = os.path.join(directory, candidate)
        if os.path.exists(path):
            return path
    return directory


def candidates(path):
    """The path as dpkg may have recorded it: as written, resolved, and with
    or without the /usr prefix of a merged-/usr system."""
    out = []
    for p in (path, os.path.realpath(path)):
        out.append(p)
        for a, b in (("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/"), ("/usr/lib/", "/lib/")):
            if p.startswith(a):
                out.append(b + p[len(a):])
            elif p.startswith(b):
                out.append(a + p[len(b):])
    return list(dict.fromkeys(out))


def owners(paths):
    """path -> owning packages, asking dpkg once for every spelling."""
    spellings = {p: candidates(p) for p in paths}
    everything = sorted({s for c in spellings.values() for s in c})
    res = subprocess.run(["dpkg", "-S", *everything], capture_output=True, text=True)
    by_file = {}
    for line in res.stdout.splitlines():
        if line.startswith("diversion ") or ": " not in line:
            continue
        pkgs, file = line.split(": ", 1)
        by_file.setdefault(file, set()).update(bare(p) for p in pkgs.split(", "))
    result = {}
    for p, spelled in spellings.items():
        for s in spelled:
            if s in by_file:
                result[p] = by_file[s]
                break
    return result


def main(argv):
    deps_script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "deps.sh")
    if len(argv) > 2 and argv[1] == "--deps":
        deps_script, argv = argv[2], argv[2:]
    build_dirs = argv[1:]
    if not build_dirs:
        print(__doc__, file=sys.stderr)
        return 2
    named = deps_packages(deps_script)
    deps, providers = installed_dependencies()
    brought = closure(named, deps, providers)

    found = {}
    for b in build_dirs:
        for key, path in found_paths(b):
            found.setdefault(path, set()).add(key)
    owned = owners(found)

    problems, optional = [], {}
    for path in sorted(found):
        keys = ", ".join(sorted(found[path]))
        pkgs = owned.get(path)
        if pkgs and pkgs & brought:
            continue
        why = optional_reason(found[path])
        if why:
            optional.setdefault(why, set()).update(pkgs or {path})
            continue
        if not pkgs:
            problems.append(f"{keys}: {path} belongs to no Debian package")
        else:
            problems.append(f"{keys}: {path} comes from {', '.join(sorted(pkgs))}, "
                            f"which {os.path.basename(deps_script)} neither names nor depends on")
    for why, pkgs in optional.items():
        print(f"packages: optional, not from deps.sh: {', '.join(sorted(pkgs))} ({why})")
    if problems:
        print("packages: a fresh machine would miss what the build found here:", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    print(f"packages: every package, program and library CMake found ({len(found)}) comes from deps.sh or is optional")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
