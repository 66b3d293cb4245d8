#!/usr/bin/env python3
"""bench/scripts: eight script workloads in our game language, in yabasic,
in Lua 5.4 and in Python 3, each as a whole process. Each workload's printed
result (ours: the variable R of the state record) must be the same in all
four before anything is timed. Then ours and each peer run alternately; the
median of the per-pair ratios ours / peer is printed per workload and peer.

A workload is workloads/NAME.{kl,yab,lua,py}, with @N@ for its size. In
NAME.kl the lines before the first "#function NAME PARAMS" are the open
script of the game's one card (the game's opening script runs twice at start); each such line starts a numeric function of the game,
each "#method NAME PARAMS" line a method (called as a statement).
Script parameters are game-wide variables, so fib.kl restores N itself.
Lua runs each program twice: as written (locals) and with every "local"
dropped (globals, the closer match to the game's variables).
The probe_* workloads time one statement kind each (IFL, an IF block, a
function call, a method call) in a loop. KL_BENCH_ONLY=name,name runs only
those workloads."""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kbench  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# The peer: Debian's Python 3 where there is one.
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else "python3"
PAIRS = int(os.environ.get("KL_BENCH_PAIRS", "7"))

# Sizes: ours takes about 0.1 to 0.5 s (start-up is about 6 ms).
WORKLOADS = [
    ("count", 750000),
    ("strings", 150000),
    ("arrays", 350000),
    ("select", 600000),
    ("ifs", 450000),
    ("calls", 350000),
    ("fib", 15),
    ("vars", 20000),
    ("probe_ifl", 5000000),
    ("probe_if", 5000000),
    ("probe_call", 1500000),
    ("probe_method", 1500000),
]
if os.environ.get("KL_BENCH_ONLY"):
    WORKLOADS = [w for w in WORKLOADS if w[0] in os.environ["KL_BENCH_ONLY"].split(",")]

PEERS = [("yabasic", ["yabasic"], "yab"), ("lua5.4", ["lua5.4"], "lua"), ("luaglob", ["lua5.4"], "glob.lua"),
         ("python3", [PYTHON], "py")]


def source(name, ext, n):
    globals_only = ext == "glob.lua"
    with open(os.path.join(HERE, "workloads", name + "." + ("lua" if globals_only else ext))) as f:
        text = f.read().replace("@N@", str(n))
    if not globals_only:
        return text
    # A declaration alone ("local r") becomes an assignment of nil: "r" alone is no statement.
    text = re.sub(r"^(\s*)local\s+(\w+(?:\s*,\s*\w+)*)\s*$", r"\1\2 = nil", text, flags=re.M)
    return re.sub(r"\blocal\s+", "", text)


def our_game(name, n, work):
    """Packs the workload as a one-card game; gives the data file's path."""
    text = source(name, "kl", n)
    parts = re.split(r"\n#(function|method) ", text)
    files = {"card-open.txt": parts[0].rstrip("\n")}
    methods = []
    for k in range(1, len(parts) // 2 + 1):
        kind, part = parts[2 * k - 1], parts[2 * k]
        head, _, body = part.partition("\n")
        fname, _, params = head.partition(" ")
        path = "methods/%d.txt" % k
        files[path] = body.rstrip("\n")
        methods.append({"name": fname, "parameters": params.strip(), "returnType": 1 if kind == "function" else 0,
                        "script": path})
    game = {"settings": {"name": name}, "cards": [{"text": "", "scripts": {"open": "card-open.txt"}}],
            "methods": methods}
    folder = os.path.join(work, name)
    kbench.write_game(folder, game, files)
    return kbench.pack(folder, os.path.join(work, name + ".dat"))


def our_result(game):
    _, _, records = kbench.play(game)
    value = kbench.state(records).get("numvars", {}).get("R")
    if value is None:
        kbench.fail("%s: no variable R in the state record" % game)
    return "%d" % value if float(value).is_integer() else str(value)


def peer_result(argv, path):
    out = path + ".out"
    _, _, rc = kbench.run(argv + [path], stdout=out)
    with open(out) as f:
        text = f.read().strip()
    if rc != 0:
        kbench.fail("%s %s: exit status %d" % (argv[0], path, rc))
    return text


def main():
    work = tempfile.mkdtemp(prefix="kl-bench-scripts-")
    print("%-8s %-8s %9s %9s %8s" % ("workload", "peer", "ours s", "peer s", "ours/peer"))
    for name, n in WORKLOADS:
        game = our_game(name, n, work)
        expected = our_result(game)
        peers = []
        for peer, argv, ext in PEERS:
            path = os.path.join(work, name + "." + ext)
            with open(path, "w") as f:
                f.write(source(name, ext, n))
            got = peer_result(argv, path)
            if got != expected:
                kbench.fail("%s: ours printed %s, %s printed %s" % (name, expected, peer, got))
            peers.append((peer, argv + [path]))
        ours_argv = [kbench.PLAYER, "--headless", game]
        for peer, argv in peers:
            ratios, a, b = kbench.paired_ratios(lambda: kbench.run(ours_argv)[0], lambda: kbench.run(argv)[0], PAIRS)
            print("%-8s %-8s %9.3f %9.3f %8.2f" % (name, peer, kbench.median(a), kbench.median(b),
                                                   kbench.median(ratios)), flush=True)


if __name__ == "__main__":
    main()
