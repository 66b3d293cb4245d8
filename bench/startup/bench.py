#!/usr/bin/env python3
"""bench/startup: the empty game (one blank card, no scripts), headless,
loaded and quit, against `true` run the same way: medians of 30 pairs."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kbench  # noqa: E402

PAIRS = int(os.environ.get("KL_BENCH_STARTUP_PAIRS", "30"))


def main():
    work = tempfile.mkdtemp(prefix="kl-bench-startup-")
    kbench.write_game(os.path.join(work, "src"), {"cards": [{"text": ""}]}, {})
    data = kbench.pack(os.path.join(work, "src"), os.path.join(work, "kestrelite.dat"))
    kbench.play(data)  # fails loudly on an error
    player = [kbench.PLAYER, "--headless", data]
    ratios, a, b = kbench.paired_ratios(lambda: kbench.run(player)[0], lambda: kbench.run(["true"])[0], PAIRS)
    print("empty game, load and quit: %.1f ms; true: %.2f ms; ratio %.1f (medians of %d pairs)" %
          (kbench.median(a) * 1e3, kbench.median(b) * 1e3, kbench.median(ratios), PAIRS))


if __name__ == "__main__":
    main()
