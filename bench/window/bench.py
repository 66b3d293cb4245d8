#!/usr/bin/env python3
"""bench/window: the window player (kestrelite without --headless) against
its references, all as ratios of paired runs made in this one run:
- start to the first painted frame of the demo, on the offscreen platform
  and under Xvfb, against bench_qt_minimal (a Qt Widgets program of the same
  Qt that shows one window of the game window's size); both end right after
  their first frame (KL_BENCH_FIRST_FRAME);
- a sprite animation (20 sprites moved on every timer tick): CPU per tick,
  all threads, against the headless player playing the same game;
- PRINT of 10,000, 20,000 and 40,000 lines into the field: time less that
  of the same game printing nothing, and the cost of each further line;
- memory of the demo left idle, against the minimal program left idle.
The machine may be loaded: every figure is a median of paired runs."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kbench  # noqa: E402

PAIRS = int(os.environ.get("KL_BENCH_WINDOW_PAIRS", "11"))
BUILD = os.path.dirname(os.path.abspath(kbench.PLAYER))
MINIMAL = os.environ.get("KL_QT_MINIMAL", os.path.join(BUILD, "bench", "bench_qt_minimal"))
DEMO = os.path.join(BUILD, "examples", "Demo.app", "Contents", "Resources", "kestrelite.dat")
OFFSCREEN = {"QT_QPA_PLATFORM": "offscreen"}
FIRST = {"KL_BENCH_FIRST_FRAME": "1"}
SPRITES = 20


def window(game, env=None, extra=()):
    """The window player on game, to its end: (wall seconds, usage)."""
    t, usage, rc = kbench.spawn([kbench.PLAYER, game] + list(extra), env=dict(OFFSCREEN, **(env or {})))
    if rc != 0:
        kbench.fail("%s: exit status %d" % (game, rc))
    return t, usage


def headless(game, events=None):
    """The headless player on game; events: an events file (its timers run
    in virtual time only while the events wait)."""
    t, usage, rc = kbench.spawn([kbench.PLAYER, "--headless", game] + (["--events", events] if events else []))
    if rc != 0:
        kbench.fail("%s headless: exit status %d" % (game, rc))
    return t, usage


def one_card(work, name, script, extra=None):
    """A one-card game whose open script is script: its data file."""
    game = {"settings": {"name": name}, "cards": [{"text": "", "scripts": {"open": "open.txt"}}]}
    files = {"open.txt": script}
    if extra:
        extra(game, files)
    folder = os.path.join(work, name)
    kbench.write_game(folder, game, files)
    return kbench.pack(folder, os.path.join(work, name + ".dat"))


def first_frame(env):
    """Medians of start to first frame: (ours, minimal, ratio)."""
    e = dict(FIRST, **env)

    def ours():
        t, _, rc = kbench.spawn([kbench.PLAYER, DEMO], env=e)
        if rc != 0:
            kbench.fail("first frame: exit status %d" % rc)
        return t

    def minimal():
        return kbench.spawn([MINIMAL], env=e)[0]

    ours(), minimal()  # warm the caches
    ratios, a, b = kbench.paired_ratios(ours, minimal, PAIRS)
    return kbench.median(a), kbench.median(b), kbench.median(ratios)


class Xvfb:
    """An X server of its own: `Xvfb -displayfd`, never a fixed number."""

    def __enter__(self):
        r, w = os.pipe()
        self.p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                  pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()
        return self

    def __exit__(self, *_):
        self.p.terminate()
        self.p.wait()


def sprite_game(work, ticks):
    lines = ["LETN t = 0"]
    lines += ['CREATESPRITE %d | "S%d"' % (k, k) for k in range(1, SPRITES + 1)]
    lines += ["ON TIMER(1)", "LETN t = t + 1"]
    lines += ["MOVESPRITE %d | t | %d" % (k, 4 + k * 12) for k in range(1, SPRITES + 1)]
    lines += ["IFL t > %d THEN QUIT" % ticks, "END TIMER"]

    def extra(game, files):
        rows = [b"".join(bytes((200, 40, 40, 255 if 2 < x < 14 and 2 < y < 14 else 0)) for x in range(16))
                for y in range(16)]
        files["ball.png"] = kbench.png(16, 16, rows, alpha=True)
        game["sprites"] = [{"name": "S%d" % k, "image": "ball.png"} for k in range(1, SPRITES + 1)]

    return one_card(work, "sprites%d" % ticks, "\n".join(lines), extra)


def per_tick(work):
    """CPU per tick of the animation, window and headless (seconds)."""
    few, many = 10, 130
    small, large = sprite_game(work, few), sprite_game(work, many)
    events = os.path.join(work, "wait.events")
    with open(events, "w") as f:
        f.write("wait 100000\n")  # the game quits long before
    out = {}
    for name, play in (("window", window), ("headless", lambda g: headless(g, events))):
        costs = []
        for _ in range(3):
            costs.append((kbench.cpu(play(large)[1]) - kbench.cpu(play(small)[1])) / (many - few))
        out[name] = kbench.median(costs)
    return out["window"], out["headless"]


def print_game(work, lines):
    # The lines are shown (a wait yields to the window) before the game quits.
    script = ("FOR i = 1 TO %d\nPRINT \"line \" + STR$(i)\nNEXT\n" % lines if lines else "") + "WAIT 2\nQUIT"
    return one_card(work, "print%d" % lines, script)


def prints(work):
    """Net seconds of PRINT of 10k, 20k and 40k lines in the window, and the
    headless player's for 40k."""
    games = {n: print_game(work, n) for n in (0, 10000, 20000, 40000)}
    times = {n: [] for n in games}
    for _ in range(5):
        for n, g in games.items():
            times[n].append(window(g)[0])
    base = kbench.median(times[0])
    net = {n: kbench.median(times[n]) - base for n in (10000, 20000, 40000)}
    hl = kbench.median([headless(games[40000])[0] for _ in range(3)]) - kbench.median(
        [headless(games[0])[0] for _ in range(3)])
    return net, hl


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def idle_memory(argv, settle=2.0):
    p = subprocess.Popen(argv, env=dict(kbench.ENV, **OFFSCREEN), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    time.sleep(settle)
    kib = rss_kib(p.pid)
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    return kib


def main():
    if not os.path.exists(MINIMAL) or not os.path.exists(DEMO):
        kbench.fail("needs %s and %s (bench/run.sh builds them)" % (MINIMAL, DEMO))
    work = tempfile.mkdtemp(prefix="kl-bench-window-")
    a, b, r = first_frame(OFFSCREEN)
    print("first frame, offscreen: %.1f ms; minimal Qt program: %.1f ms; ratio %.2f (goal at most 1.5)" %
          (a * 1e3, b * 1e3, r))
    if shutil.which("Xvfb"):
        with Xvfb() as x:
            a, b, r = first_frame({"QT_QPA_PLATFORM": "xcb", "DISPLAY": x.display})
        print("first frame, Xvfb: %.1f ms; minimal Qt program: %.1f ms; ratio %.2f (goal at most 1.5)" %
              (a * 1e3, b * 1e3, r))
    else:
        print("first frame, Xvfb: not measured (no Xvfb)")
    win, hl = per_tick(work)
    print("sprite animation (%d sprites a tick): %.3f ms CPU a tick; headless %.3f ms; ratio %.1f (goal at most 3)" %
          (SPRITES, win * 1e3, hl * 1e3, win / hl if hl > 0 else float("inf")))
    net, hl40 = prints(work)
    further = (net[40000] - net[20000]) / 20000
    print("PRINT into the field: 10k lines %.0f ms, 20k %.0f ms, 40k %.0f ms; 40k / 20k = %.2f (goal at most 2.2); "
          "each further line %.2f us (goal at most 10); headless 40k %.0f ms" %
          (net[10000] * 1e3, net[20000] * 1e3, net[40000] * 1e3, net[40000] / net[20000], further * 1e6, hl40 * 1e3))
    ours = kbench.median([idle_memory([kbench.PLAYER, DEMO]) for _ in range(3)])
    ref = kbench.median([idle_memory([MINIMAL]) for _ in range(3)])
    print("idle memory, the demo: %.1f MiB; minimal Qt program: %.1f MiB; ratio %.2f (goal at most 1.5)" %
          (ours / 1024, ref / 1024, ours / ref))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
