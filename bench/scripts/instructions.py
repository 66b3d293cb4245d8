#!/usr/bin/env python3
"""Instruction counts (valgrind's callgrind, "Collected") of the whole
headless player on each bench/scripts workload, for one or more builds side
by side: the figure to compare for a change of the engine, steadier than
time on a loaded machine. The probe workloads run at a tenth of bench.py's
size (callgrind is about fifty times slower than the player).

Usage: bench/scripts/instructions.py BUILD [BUILD...]
(each BUILD a folder holding kestrelite and kestrelite-tool; games are
packed with the first). KL_BENCH_ONLY=name,name runs only those workloads."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "lib"))


def main():
    builds = sys.argv[1:]
    if not builds:
        sys.exit(__doc__)
    os.environ["KL_TOOL"] = os.path.join(builds[0], "kestrelite-tool")
    import bench  # noqa: E402 (reads KL_TOOL through kbench)
    work = tempfile.mkdtemp(prefix="kl-instructions-")
    out = os.path.join(work, "callgrind.out")
    for k, b in enumerate(builds):
        print("build %d: %s" % (k + 1, b))
    print("%-14s" % "workload" + "".join("%16s" % ("build %d" % (k + 1)) for k in range(len(builds))))
    for name, n in bench.WORKLOADS:
        game = bench.our_game(name, n // 10 if name.startswith("probe") else n, work)
        counts = []
        for b in builds:
            p = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                                os.path.join(b, "kestrelite"), "--headless", game], capture_output=True, text=True)
            m = re.search(r"Collected : (\d+)", p.stderr)
            counts.append("{:,}".format(int(m.group(1))) if m else "?")
            if os.path.exists(out):
                os.remove(out)
        print("%-14s" % name + "".join("%16s" % c for c in counts), flush=True)
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
