"""Shared helpers of the script benches: packing a game source folder,
running a process with its time and peak memory, medians of paired runs."""
import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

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


def png(width, height, rows, alpha=False):
    """A PNG of the given rows (bytes of RGB or RGBA pixels)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\0" + r for r in rows)
    head = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")


def pack(folder, out):
    r = subprocess.run([TOOL, "pack", folder, "-o", out], capture_output=True, text=True)
    if r.returncode != 0:
        fail("pack %s: %s" % (folder, r.stderr.strip()))
    return out


def spawn(argv, stdout=None, env=None):
    """Runs argv to its end: (wall seconds, resource usage, exit status).
    stdout: a path that receives the standard output, else /dev/null;
    env: variables set on top of the benches' own."""
    out = os.open(stdout or os.devnull, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    null = os.open(os.devnull, os.O_RDWR)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, out, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
        t0 = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, dict(ENV, **(env or {})), file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        t1 = time.perf_counter()
    finally:
        os.close(out)
        os.close(null)
    return t1 - t0, usage, os.waitstatus_to_exitcode(status)


def run(argv, stdout=None, env=None):
    """Runs argv to its end: (wall seconds, peak resident KiB, exit status)."""
    t, usage, rc = spawn(argv, stdout, env)
    return t, usage.ru_maxrss, rc


def cpu(usage):
    """The CPU seconds of a finished child, user and system, all its threads."""
    return usage.ru_utime + usage.ru_stime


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
