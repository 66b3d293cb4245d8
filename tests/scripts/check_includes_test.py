#!/usr/bin/env python3
"""The include-direction check on small made-up trees: it passes includes that
run down the ranks and names the file, the line and the rule of one that runs up."""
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
    "src/formats/io/Reader.h": '#include "formats/pict/Pict.h"\n',
    "src/script/Engine.h": '#include "formats/pict/Pict.h"\n',
    "src/files/FileSlots.h": '#include "platform/Window.h"\n',
    "src/presentation/GameWindow.h": '#include "script/Engine.h"\n#include "files/FileSlots.h"\n',
    "src/shell/About.h": '#include "presentation/GameWindow.h"\n',
    "src/media/Sound.h": '#include "presentation/GameWindow.h"\n',
    "src/net/Socket.h": '#include "presentation/GameWindow.h"\n',
    "src/events/Menu.h": '#include "shell/About.h"\n',
    "src/commands/A.h": '#include "events/Menu.h"\n#include "media/Sound.h"\n#include "net/Socket.h"\n',
    "src/app/App.h": '#include "commands/A.h"\n#include <vector>\n#include "moc_generated.cpp"\n',
    "src/automation/Transcript.h": '#include "app/App.h"\n',
    "src/backends/std/StdFileSystem.h": '#include "platform/Window.h"\n',
    "src/backends/headless/Headless.h": '#include "automation/Transcript.h"\n#include "backends/std/StdFileSystem.h"\n',
    "src/backends/qt/Qt.h": '#include "automation/Transcript.h"\n#include "backends/std/StdFileSystem.h"\n',
    "src/player/Main.h": '#include "backends/qt/Qt.h"\n#include "backends/headless/Headless.h"\n',
    "src/main.cpp": '#include "player/Main.h"\n',
    "src/formats/gamesource/GameSource.h": '#include "formats/pict/Pict.h"\n',
    "tools/golden/Golden.h": '#include "formats/pict/Pict.h"\n',
    "tools/check/GameCheck.h": '#include "commands/A.h"\n#include "formats/gamesource/GameSource.h"\n',
    "tools/main.cpp": '#include "tools/Info.h"\n#include "tools/check/GameCheck.h"\n#include "backends/headless/Headless.h"\n',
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
            # Inside the middle layer: the model includes a subsystem above it.
            ("src/presentation/Bad.cpp", '#include <string>\n#include "commands/A.h"\n', None,
             'src/presentation/Bad.cpp:2: includes "commands/A.h": '
             'src/presentation (rank 7) may not include src/commands (rank 12)'),
            # Two subsystems of the middle layer: only one may include the other.
            ("src/shell/Bad.h", '#include "events/Menu.h"\n', None,
             'src/shell/Bad.h:1: includes "events/Menu.h": src/shell (rank 8) may not include src/events (rank 11)'),
            ("src/script/Bad.cpp", '#include "presentation/Window.h"\n', "src/presentation/Window.h",
             'src/script/Bad.cpp:1: includes "presentation/Window.h": '
             'src/script (rank 5) may not include src/presentation (rank 7)'),
            ("src/platform/Bad.h", '#include "backends/qt/Qt.h"\n', None,
             'src/platform/Bad.h:1: includes "backends/qt/Qt.h": '
             'src/platform (rank 2) may not include src/backends/qt (rank 18)'),
            # Two backends: each is a folder of its own.
            ("src/backends/std/Bad.cpp", '#include "backends/headless/Headless.h"\n', None,
             'src/backends/std/Bad.cpp:1: includes "backends/headless/Headless.h": '
             'src/backends/std (rank 16) may not include src/backends/headless (rank 17)'),
            ("src/base/Bad.h", '#include "graphics/Picture.h"\n', None,
             'src/base/Bad.h:1: includes "graphics/Picture.h": src/base (rank 0) may not include src/graphics (rank 1)'),
            ("src/app/Bad.cpp", '#include "automation/Transcript.h"\n', None,
             'src/app/Bad.cpp:1: includes "automation/Transcript.h": '
             'src/app (rank 14) may not include src/automation (rank 15)'),
            # The tool's folders take no more of the player than they need.
            ("tools/golden/Bad.cpp", '#include "script/Engine.h"\n', None,
             'tools/golden/Bad.cpp:1: includes "script/Engine.h": '
             'tools/golden (rank 4) may not include src/script (rank 5)'),
            ("tools/check/Bad.cpp", '#include "tools/Info.h"\n', None,
             'tools/check/Bad.cpp:1: includes "tools/Info.h": tools/check (rank 13) may not include tools (rank 21)'),
            ("src/formats/Bad.cpp", '#include "tools/Info.h"\n', None,
             'src/formats/Bad.cpp:1: includes "tools/Info.h": src/ may not include tools/'),
            ("src/app/Bad2.cpp", '#include "tests/app/AppTest.cpp"\n', None,
             'src/app/Bad2.cpp:1: includes "tests/app/AppTest.cpp": only headers of src/ and tools/ may be included'),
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
        self.assertIn("src/gadgets/G.cpp:1: src/gadgets has no rank", out)


if __name__ == "__main__":
    unittest.main()
