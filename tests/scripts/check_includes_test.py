#!/usr/bin/env python3
"""The include-direction check on small made-up trees: it passes includes that
run down the layers and names the file, the line and the rule of one that runs up."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes.py"

GOOD_TREE = {
    "src/base/Types.h": "#pragma once\n",
    "src/graphics/Picture.h": '#include "base/Types.h"\n',
    "src/platform/Window.h": '#include "graphics/Picture.h"\n',
    "src/formats/pict/Pict.h": '#include "graphics/Picture.h"\n#include "platform/Window.h"\n',
    "src/script/Engine.h": '#include "formats/pict/Pict.h"\n',
    "src/commands/A.h": '#include "script/Engine.h"\n#include "events/B.h"\n',
    "src/events/B.h": '#include "commands/A.h"\n',
    "src/app/App.h": '#include "commands/A.h"\n#include <vector>\n#include "moc_generated.cpp"\n',
    "src/automation/Transcript.h": '#include "app/App.h"\n',
    "src/backends/std/StdFileSystem.h": '#include "platform/Window.h"\n',
    "src/backends/headless/Headless.h": '#include "automation/Transcript.h"\n#include "backends/qt/Qt.h"\n',
    "src/backends/qt/Qt.h": '#include "automation/Transcript.h"\n#include "backends/std/StdFileSystem.h"\n',
    "src/main.cpp": '#include "backends/qt/Qt.h"\n',
    "tools/main.cpp": '#include "tools/Info.h"\n#include "formats/pict/Pict.h"\n#include "backends/std/StdFileSystem.h"\n',
    "tools/Info.h": "#pragma once\n",
    "tests/app/AppTest.cpp": '#include "backends/qt/Qt.h"\n',
}


def run_checker(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(CHECKER), root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludes(unittest.TestCase):
    def test_includes_down_the_layers_pass(self):
        status, out = run_checker(GOOD_TREE)
        self.assertEqual(status, 0, out)
        self.assertEqual(out, "")

    def test_an_include_up_the_layers_fails_with_file_line_and_rule(self):
        cases = [
            ("src/script/Bad.cpp", '#include <string>\n#include "presentation/Window.h"\n',
             "src/presentation/Window.h",
             'src/script/Bad.cpp:2: includes "presentation/Window.h": script (layer 4) may not include presentation (layer 5)'),
            ("src/platform/Bad.h", '#include "backends/qt/Qt.h"\n', None,
             'src/platform/Bad.h:1: includes "backends/qt/Qt.h": platform (layer 2) may not include backends (layer 8)'),
            ("src/base/Bad.h", '#include "graphics/Picture.h"\n', None,
             'src/base/Bad.h:1: includes "graphics/Picture.h": base (layer 0) may not include graphics (layer 1)'),
            ("src/app/Bad.cpp", '#include "automation/Transcript.h"\n', None,
             'src/app/Bad.cpp:1: includes "automation/Transcript.h": app (layer 6) may not include automation (layer 7)'),
            ("tools/Bad.cpp", '#include "script/Engine.h"\n', None,
             'tools/Bad.cpp:1: includes "script/Engine.h": tools/ may include formats and platform only, not script (layer 4)'),
            ("src/formats/Bad.cpp", '#include "tools/Info.h"\n', None,
             'src/formats/Bad.cpp:1: includes "tools/Info.h": src/ may not include tools/'),
        ]
        for name, text, extra, expected in cases:
            with self.subTest(name=name):
                files = dict(GOOD_TREE, **{name: text})
                if extra:
                    files[extra] = "#pragma once\n"
                status, out = run_checker(files)
                self.assertEqual(status, 1, out)
                self.assertEqual(out.splitlines(), [expected])

    def test_a_folder_outside_the_layers_fails(self):
        status, out = run_checker(dict(GOOD_TREE, **{"src/gadgets/G.cpp": "\n"}))
        self.assertEqual(status, 1, out)
        self.assertIn("src/gadgets/G.cpp:1: src/gadgets is in no layer", out)


if __name__ == "__main__":
    unittest.main()
