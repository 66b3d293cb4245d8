#!/usr/bin/env python3
"""Compiler-specific attributes and builtins appear in src/ only where each has
its fallback for other compilers: base/Compiler.h (the inlining hints) and
base/cpu/ (one file per instruction set and its probe). Anywhere else this
fails with the file and line; use the macros those files give."""
import pathlib
import re
import sys
import unittest

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
HOMES = ("src/base/Compiler.h", "src/base/cpu/")
SPECIFIC = re.compile(r"__attribute__|__builtin_|__declspec|\[\[\s*(?:gnu|clang|msvc)::")


class CompilerHints(unittest.TestCase):
    def test_only_their_homes_use_compiler_specific_hints(self):
        found = []
        for path in sorted((ROOT / "src").rglob("*")):
            rel = path.relative_to(ROOT).as_posix()
            if path.suffix not in (".h", ".cpp") or rel.startswith(HOMES):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                if SPECIFIC.search(line.split("//")[0]):
                    found.append(f"{rel}:{number}: {line.strip()}")
        self.assertEqual(found, [], "use KL_ALWAYS_INLINE, KL_NOINLINE, KL_FLATTEN (base/Compiler.h) "
                                    "or base/cpu/ instead")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
