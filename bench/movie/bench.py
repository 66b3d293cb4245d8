#!/usr/bin/env python3
"""bench/movie: the window player's memory around movies (offscreen Qt).
- the demo: resident memory at its start, before its sounds and its door
  film, and back at the film's card after the film has been killed (the
  walkthrough's way), and whether FFmpeg's libraries are mapped then; the
  same walk with the film left out (the game's own growth), and so the
  film's share;
- a one-card game that loads, plays and kills a 640 x 480 H.264 + AAC movie
  three times (each load replaces the last): the same two figures.
The moments are marked by `state` lines of the events file, which the player
writes to its transcript as it reaches them; the memory is read from /proc
while the next `wait` lets the player idle (after a kill, longer than the
time the libraries are kept for a next movie). Medians of a few runs."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kbench  # noqa: E402

RUNS = int(os.environ.get("KL_BENCH_MOVIE_RUNS", "3"))
BUILD = os.path.dirname(os.path.abspath(kbench.PLAYER))
DEMO = os.path.join(BUILD, "examples", "Demo.app", "Contents", "Resources", "kestrelite.dat")
GOAL_MIB = 5

# The walkthrough to the door (examples/demo/tests/walkthrough.events).
TO_THE_DOOR = """button 2
wait 10
answer text Robin
button 1
wait 30
button 1
click 140 175
click 50 230
click 220 170
menu Hint
"""
# At the start; then the door opens (the film plays to its end), the view
# (where the film is killed) and back to the door's card, without the film.
DEMO_EVENTS = "state\nwait 150\n" + TO_THE_DOOR + """click 140 175
wait 200
button 2
wait 60
click 300 150
state
wait 400
"""


def status(pid):
    """VmRSS and RssAnon of a process (KiB), and whether libavformat is mapped."""
    out = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                out[key] = int(value.split()[0])
    with open("/proc/%d/maps" % pid) as f:
        out["libav"] = any("libavformat" in line for line in f)
    return out


def marks(argv, events_text, count, work):
    """Runs the window player with the events; at each of the first count
    `state` records, the process's status one second after it appears."""
    events = os.path.join(work, "run.events")
    with open(events, "w") as f:
        f.write(events_text)
    trans = os.path.join(work, "run.jsonl")
    open(trans, "w").close()
    env = dict(kbench.ENV, QT_QPA_PLATFORM="offscreen")
    p = subprocess.Popen(argv + ["--events", events, "--transcript", trans], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen, found, deadline = 0, [], time.time() + 120
    try:
        while len(found) < count and p.poll() is None and time.time() < deadline:
            with open(trans) as f:
                states = sum(1 for line in f if line.strip() and json.loads(line).get("type") == "state")
            if states > seen:
                seen += 1
                time.sleep(1.0 if seen < count else 4.5)  # after a kill: past the libraries' keeping time
                found.append(status(p.pid))
            else:
                time.sleep(0.05)
    finally:
        p.kill()
        p.wait()
    if len(found) < count:
        kbench.fail("%s: reached %d of %d marks" % (" ".join(argv), len(found), count))
    return found


def movie_game(work):
    """A one-card game playing an H.264 + AAC movie three times, killed each time."""
    folder = os.path.join(work, "films")
    os.makedirs(folder, exist_ok=True)
    movie = os.path.join(folder, "film.mov")
    r = subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x480:rate=25:duration=4",
                        "-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                        "-c:a", "aac", "-shortest", movie], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    # Every half second a tick: the movie is loaded and played at 3 s, replaced at 5 s and 7 s, killed at 9 s.
    script = "\n".join(["LETN t = 0", "ON TIMER(30)", "LETN t = t + 1"] +
                       ['IFL t = %d THEN LOADMOVIE 1 | "film.mov" | 10 | 10 | 0\nIFL t = %d THEN PLAYMOVIE 1' % (k, k)
                        for k in (6, 10, 14)] + ["IFL t = 18 THEN KILLMOVIE 1", "END TIMER"])
    game = {"settings": {"name": "Films"}, "cards": [{"text": "", "scripts": {"open": "open.txt"}}]}
    kbench.write_game(folder, game, {"open.txt": script})
    out = kbench.pack(folder, os.path.join(folder, "films.dat"))
    return out


def mib(kib):
    return kib / 1024


def report(name, runs):
    before = kbench.median([r[0]["VmRSS"] for r in runs])
    after = kbench.median([r[-1]["VmRSS"] for r in runs])
    anon_b = kbench.median([r[0]["RssAnon"] for r in runs])
    anon_a = kbench.median([r[-1]["RssAnon"] for r in runs])
    mapped_b = sum(1 for r in runs if r[0]["libav"])
    mapped = sum(1 for r in runs if r[-1]["libav"])
    print("%s: at the start %.1f MiB (anonymous %.1f), after the film %.1f MiB (anonymous %.1f), %+.1f MiB; "
          "FFmpeg mapped at the start in %d, after the film in %d of %d runs" %
          (name, mib(before), mib(anon_b), mib(after), mib(anon_a), mib(after - before), mapped_b, mapped, len(runs)))


def demo_without_film(work):
    """The demo's application copied without door.mov beside it (the game
    then skips its film): the same walk, for the game's own growth."""
    apps = os.path.join(work, "nofilm")
    if os.path.isdir(apps):
        return os.path.join(apps, "Demo.app", "Contents", "Resources", "kestrelite.dat")
    os.makedirs(apps)
    shutil.copytree(os.path.dirname(os.path.dirname(os.path.dirname(DEMO))), os.path.join(apps, "Demo.app"))
    return os.path.join(apps, "Demo.app", "Contents", "Resources", "kestrelite.dat")


def main():
    if not os.path.exists(DEMO):
        kbench.fail("needs %s (bench/run.sh builds it)" % DEMO)
    work = tempfile.mkdtemp(prefix="kl-bench-movie-")
    try:
        film = [marks([kbench.PLAYER, DEMO], DEMO_EVENTS, 2, work) for _ in range(RUNS)]
        report("demo, door film", film)
        bare_demo = demo_without_film(work)
        bare = [marks([kbench.PLAYER, bare_demo], DEMO_EVENTS, 2, work) for _ in range(RUNS)]
        report("demo, the same walk without the film", bare)
        growth = [r[-1]["VmRSS"] - r[0]["VmRSS"] for r in film]
        plain = [r[-1]["VmRSS"] - r[0]["VmRSS"] for r in bare]
        print("the film's share: %+.1f MiB (goal within %d)" % (mib(kbench.median(growth) - kbench.median(plain)),
                                                              GOAL_MIB))
        game = movie_game(work) if shutil.which("ffmpeg") else None
        if not game:
            print("H.264 + AAC movie: not measured (no ffmpeg with libx264)")
            return
        events = "state\nwait 600\nstate\nwait 400\n"
        report("640x480 H.264 + AAC movie", [marks([kbench.PLAYER, game], events, 2, work) for _ in range(RUNS)])
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
