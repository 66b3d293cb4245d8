#!/usr/bin/env python3
"""Runs random block-structured scripts (IF, SELECT CASE, FOR, EXIT, RETURN,
IFL, a method and a function, empty lines, unclosed blocks, RESET, arrays and
their elements, a variable hiding a system value) on two players
and compares what they give: exit status, transcript and final state record.
For a change of the script engine: OLD is a build of the engine as it was,
NEW the build with the change; any difference is printed with its script.

Usage: scripts/compare-players.py OLD_BUILD NEW_BUILD [COUNT [SEED]]
(each BUILD a folder holding kestrelite and kestrelite-tool)."""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

LINES = ["IF X > {n} THEN", "IF X = {n} THEN", "IF A$ = \"a\" THEN", "ELSE", "END IF", "SELECT CASE X", "CASE {n}",
         "CASE \"a\"", "END SELECT", "FOR I = 1 to {n}", "NEXT", "EXIT", "IFL X > {n} THEN RETURN",
         "IFL X = {n} THEN EXIT", "RETURN", "RETURN {n}", "LETN X = X + 1", "PRINT X", "BEEP", "",
         "LETN Y = Y + I", "M X", "LETS A$ = A$ + \"a\"", "IFL X < {n} THEN M X", "LETN Z = F(X)", "ON TIMER 5",
         "END TIMER", "SELECT CASE A$", "ELSE IF", "IF X > 1 THEN", "LETN X = X - 1",
         "RESET", "DIM B({n})", "LETN B(X) = B(X) + 1", "LETN Y = B(2) * X", "APPENDARRAY B | {n}",
         "LETN PI = {n}", "IFL PI > 3 THEN LETN Y = Y + 1", "FOR B(1) = 1 to {n}", "LETN X = B(1) + Y",
         "LETN Y = COUNTARRAY(B) + F(Y)", "LETS A$ = A$ + \"b\"", "LETN x = y - X"]


def script(r, n):
    """n random lines; most blocks opened are closed, some are not."""
    out, open_blocks = [], []
    for _ in range(n):
        line = r.choice(LINES).replace("{n}", str(r.randint(0, 4)))
        out.append(line)
        if r.random() < 0.3 and open_blocks:
            out.append(open_blocks.pop())
        if line.startswith("IF ") and line.endswith("THEN"):
            open_blocks.append("END IF")
        elif line.startswith("SELECT CASE"):
            out.append("CASE %d" % r.randint(0, 3))
            open_blocks.append("END SELECT")
        elif line.startswith("FOR"):
            open_blocks.append("NEXT")
    while open_blocks and r.random() < 0.9:
        out.append(open_blocks.pop())
    return "\n".join(out)


def play(build, dat, work):
    transcript = os.path.join(work, "transcript.json")
    if os.path.exists(transcript):
        os.remove(transcript)
    p = subprocess.run([os.path.join(build, "kestrelite"), "--headless", dat, "--transcript", transcript,
                        "--dump-state"], capture_output=True, timeout=60)
    with open(transcript) as f:
        return p.returncode, f.read()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old, new = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    r = random.Random(seed)
    work = tempfile.mkdtemp(prefix="kl-compare-")
    differences = 0
    for k in range(count):
        scripts = {"open.txt": script(r, r.randint(3, 25)), "m.txt": script(r, r.randint(1, 8)),
                   "f.txt": script(r, r.randint(1, 6))}
        for name, text in scripts.items():
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        game = {"format": "kestrelite-game-source 1", "settings": {"name": "compare"},
                "cards": [{"text": "", "scripts": {"open": "open.txt"}}],
                "methods": [{"name": "M", "parameters": "X", "returnType": 0, "script": "m.txt"},
                            {"name": "F", "parameters": "X", "returnType": 1, "script": "f.txt"}]}
        with open(os.path.join(work, "game.json"), "w") as f:
            json.dump(game, f)
        dat = os.path.join(work, "game.dat")
        subprocess.run([os.path.join(old, "kestrelite-tool"), "pack", work, "-o", dat], check=True,
                       capture_output=True)
        a, b = play(old, dat, work), play(new, dat, work)
        if a != b:
            differences += 1
            print("difference %d (exit %d / %d):" % (k, a[0], b[0]))
            for name, text in scripts.items():
                print("== %s\n%s" % (name, text))
            print("== old\n%s== new\n%s" % (a[1], b[1]))
    shutil.rmtree(work)
    print("%d games compared, %d differences" % (count, differences))
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
