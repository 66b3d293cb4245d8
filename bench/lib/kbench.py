"""Shared helpers of the script benches: packing a game source folder,
running a process with its time and peak memory, medians of paired runs."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

PLAYER = os.environ.get("KL_PLAYER", "kestrelite")
TOOL = os.environ.get("KL_TOOL", "kestrelite-tool")
# A fresh HOME: the player's preferences folder must not leak between runs.
HOME = tempfile.mkdtemp(prefix="kl-bench-home-")
ENV = dict(os.environ, HOME=HOME, XDG_CONFIG_HOME=os.path.join(HOME, ".config"))


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def write_game(folder, game, files):
    """Writes game.json and the named text files of a game source folder."""
    os.makedirs(folder, exist_ok=True)
    for name, text in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        mode = "wb" if isinstance(text, bytes) else "w"
        with open(path, mode) as f:
            f.write(text)
    game.setdefault("format", "kestrelite-game-source 1")
    with open(os.path.join(folder, "game.json"), "w") as f:
        json.dump(game, f)


def pack(folder, out):
    r = subprocess.run([TOOL, "pack", folder, "-o", out], capture_output=True, text=True)
    if r.returncode != 0:
        fail("pack %s: %s" % (folder, r.stderr.strip()))
    return out


def run(argv, stdout=None):
    """Runs argv to its end: (wall seconds, peak resident KiB, exit status).
    stdout: a path that receives the standard output, else /dev/null."""
    out = os.open(stdout or os.devnull, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    null = os.open(os.devnull, os.O_RDWR)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, out, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
        t0 = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, ENV, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        t1 = time.perf_counter()
    finally:
        os.close(out)
        os.close(null)
    return t1 - t0, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def play(game, events=None, extra=()):
    """Plays a game headless with --dump-state: (seconds, peak KiB, records)."""
    fd, trans = tempfile.mkstemp(suffix=".jsonl")
    os.close(fd)
    argv = [PLAYER, "--headless", game, "--transcript", trans, "--dump-state"]
    if events:
        argv += ["--events", events]
    argv += list(extra)
    t, rss, rc = run(argv)
    with open(trans) as f:
        records = [json.loads(line) for line in f if line.strip()]
    os.unlink(trans)
    for r in records:
        if r["type"] in ("error", "alert"):
            fail("%s: %s" % (game, json.dumps(r)))
    if rc != 0:
        fail("%s: exit status %d" % (game, rc))
    return t, rss, records


def state(records):
    for r in records:
        if r["type"] == "state":
            return r
    fail("no state record")


def paired_ratios(ours, peer, pairs):
    """Runs ours() and peer() alternately (each gives seconds): the per-pair
    ratios ours / peer, with the times of both."""
    ratios, a, b = [], [], []
    for _ in range(pairs):
        x = ours()
        y = peer()
        a.append(x)
        b.append(y)
        ratios.append(x / y)
    return ratios, a, b


median = statistics.median
