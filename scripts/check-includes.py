#!/usr/bin/env python3
"""Checks that #include "..." lines run one way through the folders.

    check-includes.py [ROOT]

ROOT is the checkout (default: the folder above this script). Every folder
of src/ and tools/ has a rank of its own, its place in FOLDERS below, lowest
first. A file belongs to the deepest listed folder that holds it and may
include headers of its own folder or of folders of a lower rank; nothing
else. Two folders never share a rank, so no two may include each other and
no include can run back up unseen.

Every `#include "x/..."` in src/ and tools/ is resolved against src/, the
checkout and the including file's own folder; includes that resolve to no
file (system and generated headers) are not checked. Beside the ranks one
rule holds: src/ includes nothing of tools/, because the player is built
and installed without the tool. The tool's folders are ranked among the
player's just above what they need, so each links no more than it must:
tools/golden (the golden tests) nothing but the codecs' level, tools/check
(the script checker) the engine and the game model, the tool's own command
line everything up to the headless player. tests/, bench/ and fuzz/ are not
checked. Prints file:line and the rule broken for every wrong include;
exits 1 when there is one, 0 otherwise.
"""
import pathlib
import re
import sys

# Lowest first: what each folder holds is in docs/architecture.md.
FOLDERS = [
    "src/base",
    "src/graphics",
    "src/platform",
    "src/formats",
    "tools/golden",
    "src/script",
    "src/files",
    "src/presentation",
    "src/shell",
    "src/media",
    "src/net",
    "src/events",
    "src/commands",
    "tools/check",
    "src/app",
    "src/automation",
    "src/backends/std",
    "src/backends/headless",
    "src/backends/qt",
    "src/player",
    "src/main.cpp",
    "tools",
]
RANK = {folder: rank for rank, folder in enumerate(FOLDERS)}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(relative):
    """The deepest listed folder holding a path relative to the checkout, or None."""
    best = None
    for folder in FOLDERS:
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def describe(folder):
    return f"{folder} (rank {RANK[folder]})"


def resolve(root, including, name):
    """The included file relative to the checkout, or None (generated or system headers)."""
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
    own = folder_of(rel)
    if own is None:
        where = "/".join(rel.split("/")[:2])
        return [f"{rel}:1: {where} has no rank; add it to {pathlib.Path(__file__).name}"]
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
        theirs = folder_of(target)
        if theirs is None:
            problems.append(f"{where}: only headers of src/ and tools/ may be included")
        elif rel.startswith("src/") and target.startswith("tools/"):
            problems.append(f"{where}: src/ may not include tools/")
        elif RANK[theirs] > RANK[own]:
            problems.append(f"{where}: {describe(own)} may not include {describe(theirs)}")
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
