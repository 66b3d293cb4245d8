#!/usr/bin/env python3
"""Checks that #include "..." lines run one way through the layers.

    check-includes.py [ROOT]

ROOT is the source tree (default: the folder above this script). Every
`#include "x/..."` in src/ and tools/ is resolved against src/, the tree root
and the including file's own folder; a file of one layer may include headers
of its own layer or of lower layers only:

    0  src/base (value types)
    1  src/graphics (pictures and their pixel operations)
    2  src/platform (the interfaces the core calls)
    3  src/formats
    4  src/script
    5  src/presentation, commands, events, media, net, shell (each other too)
    6  src/app
    7  src/automation
    8  src/backends/std, backends/headless, backends/qt, src/player, src/main.cpp

tools/ may include tools/ itself and layers 0 and 1 only, but for the script
checker (tools/check/) and the tool's main.cpp, which load a game on the
headless platform to walk its scripts with the engine's own rules. tests/ and bench/
are not checked. Prints file:line and the rule broken for every wrong
include; exits 1 when there is one, 0 otherwise.
"""
import pathlib
import re
import sys

# The parts of the tool that load a game into the engine.
CORE_TOOLS = ("tools/check/", "tools/main.cpp")

LAYERS = [
    ("backends", 8), ("player", 8), ("main.cpp", 8),
    ("automation", 7),
    ("app", 6),
    ("presentation", 5), ("commands", 5), ("events", 5), ("media", 5), ("net", 5), ("shell", 5),
    ("script", 4),
    ("formats", 3),
    ("platform", 2),
    ("graphics", 1),
    ("base", 0),
]
TOOLS_MAX = 3
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(src_relative):
    """The layer of a path relative to src/, or None when it is in no layer."""
    for prefix, rank in LAYERS:
        if src_relative == prefix or src_relative.startswith(prefix + "/"):
            return prefix, rank
    return None


def describe(src_relative):
    found = layer_of(src_relative)
    return f"{found[0]} (layer {found[1]})" if found else "no layer"


def resolve(root, including, name):
    """The included file as a path relative to the root, or None (generated or system headers)."""
    for base in (root / "src", root, including.parent):
        candidate = (base / name).resolve()
        if candidate.is_file():
            try:
                return candidate.relative_to(root.resolve()).as_posix()
            except ValueError:
                return None
    return None


def check_file(root, path):
    """The problems of one file, as printable lines."""
    rel = path.relative_to(root).as_posix()
    in_tools = rel.startswith("tools/")
    own = None if in_tools else layer_of(rel[len("src/"):])
    if not in_tools and own is None:
        return [f"{rel}:1: src/{rel[len('src/'):].split('/')[0]} is in no layer; add it to {pathlib.Path(__file__).name}"]
    problems = []
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        target = resolve(root, path, m.group(1))
        if target is None:
            continue
        where = f"{rel}:{number}: includes \"{m.group(1)}\""
        if target.startswith("tools/"):
            if not in_tools:
                problems.append(f"{where}: src/ may not include tools/")
            continue
        if not target.startswith("src/"):
            problems.append(f"{where}: only headers of src/ and tools/ may be included")
            continue
        theirs = layer_of(target[len("src/"):])
        if theirs is None:
            problems.append(f"{where}: {target} is in no layer")
        elif in_tools and theirs[1] > TOOLS_MAX and not rel.startswith(CORE_TOOLS):
            problems.append(f"{where}: tools/ may include formats and platform only, not {describe(target[4:])}")
        elif not in_tools and theirs[1] > own[1]:
            problems.append(f"{where}: {describe(rel[4:])} may not include {describe(target[4:])}")
    return problems


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    if not (root / "src").is_dir():
        print(f"{root}: no src/ folder", file=sys.stderr)
        return 2
    files = [p for top in ("src", "tools") if (root / top).is_dir()
             for p in sorted((root / top).rglob("*")) if p.is_file() and p.suffix in SOURCE_SUFFIXES]
    problems = [p for f in files for p in check_file(root, f)]
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) run the wrong way", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
