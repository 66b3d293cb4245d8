#!/usr/bin/env python3
"""docs/architecture.md names every file that holds a builtin table, and only
those: a table added in a file the page does not name, or a name left on the
page after its table went, fails here with the file to add or remove."""
import pathlib
import re
import sys
import unittest

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
PAGE = ROOT / "docs" / "architecture.md"
MARK = "<!-- builtin tables: one file a row -->"
# A table of rows: `const KeywordRow kRows[] = {`, or a std::array of them.
TABLE = re.compile(r"\b(?:KeywordRow|NumberRow|TextRow|BuiltinRow\s*<[^;{}]*>)\s+\w+\s*\[|"
                   r"std::array\s*<\s*(?:KeywordRow|NumberRow|TextRow|BuiltinRow\s*<)")


def files_with_tables(root):
    return {p.relative_to(root).as_posix() for p in (root / "src").rglob("*")
            if p.suffix in (".cpp", ".h") and TABLE.search(p.read_text(encoding="utf-8", errors="replace"))}


def files_on_page(text):
    """The first column of the table that follows the mark."""
    lines = text[text.index(MARK) + len(MARK):].strip().splitlines()
    named = set()
    for line in lines:
        if not line.startswith("|"):
            break
        cell = line.strip("|").split("|")[0].strip()
        if cell.startswith("src/"):
            named.add(cell)
    return named


class BuiltinTables(unittest.TestCase):
    def test_the_page_names_every_file_with_a_table_and_no_other(self):
        text = PAGE.read_text(encoding="utf-8")
        self.assertIn(MARK, text, "the list of builtin-table files is gone from docs/architecture.md")
        found, named = files_with_tables(ROOT), files_on_page(text)
        self.assertTrue(found, "no builtin table found in src/: has the row type been renamed?")
        self.assertEqual(sorted(found - named), [], "files that hold a builtin table: name them in docs/architecture.md")
        self.assertEqual(sorted(named - found), [], "files docs/architecture.md names that hold no builtin table")

    def test_a_table_is_found_in_each_form_it_is_written(self):
        for text in ("const KeywordRow kRows[] = {", "static constexpr TextRow kTexts[]{",
                     "const BuiltinRow<NumberFn> kNumbers[] = {", "constexpr std::array<KeywordRow, 3> kRows{"):
            with self.subTest(text=text):
                self.assertTrue(TABLE.search(text))
        for text in ("std::span<const KeywordRow> EngineKeywords();", "for (const TextRow& row : rows)"):
            with self.subTest(text=text):
                self.assertFalse(TABLE.search(text))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
