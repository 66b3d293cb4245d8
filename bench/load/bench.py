#!/usr/bin/env python3
"""bench/load: a generated game of 500 cards (about 45 MiB: card pictures
of realistic sizes stored as PICT, buttons, scripts, 200 sprites with masks,
50 sounds), packed by kestrelite-tool. Prints:
- load and quit (headless, whole process) against `cat FILE > /dev/null`
  run the same way: medians of paired runs and the median ratio;
- peak memory of the player (ru_maxrss of the child) against the file size;
- one card change: 1000 GOTOCARD lines (a button's script) less the same
  run without them, per change."""
import os
import random
import struct
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import kbench  # noqa: E402

CARDS = 500
SPRITES = 200
SOUNDS = 50
PAIRS = int(os.environ.get("KL_BENCH_PAIRS", "7"))


def card_picture(rng, width=440, height=300):
    """A scanned-looking picture: flat areas broken by noisy strokes, so that
    the PICT run-length packing keeps roughly a tenth of the pixels as they are."""
    rows = []
    base = [rng.randrange(256) for _ in range(3)]
    for y in range(height):
        row = bytearray()
        x = 0
        while x < width:
            run = rng.randrange(1, 24)
            if rng.random() < 0.12:
                for _ in range(run):
                    row += bytes(rng.randrange(256) for _ in range(3))
            else:
                c = bytes((base[k] + y + rng.randrange(8)) & 255 for k in range(3))
                row += c * run
            x += run
        rows.append(bytes(row[:width * 3]))
    return kbench.png(width, height, rows)


def sprite(rng, size=64):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            inside = (x - size / 2) ** 2 + (y - size / 2) ** 2 < (size / 2 - 1) ** 2
            row += bytes((rng.randrange(256), (x * 4) & 255, (y * 4) & 255, 255 if inside else 0))
        rows.append(bytes(row))
    return kbench.png(size, size, rows, alpha=True)


def wav(rng, samples=22050):
    data = bytes(128 + int(60 * ((k // 20) % 2 * 2 - 1)) + rng.randrange(8) for k in range(samples))
    fmt = struct.pack("<HHIIHH", 1, 1, 22050, 22050, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def make_game(work):
    rng = random.Random(15)
    files, cards, sprites, sounds = {}, [], [], []
    pictures = [card_picture(rng) for _ in range(40)]  # distinct content, reused with variations
    for k in range(1, SPRITES + 1):
        files["sprites/%d.png" % k] = sprite(rng)
        sprites.append({"name": "S%d" % k, "image": "sprites/%d.png" % k})
    for k in range(1, SOUNDS + 1):
        files["sounds/%d.wav" % k] = wav(rng)
        sounds.append({"name": "Sound%d" % k, "wav": "sounds/%d.wav" % k})
    for n in range(1, CARDS + 1):
        pic = "cards/%d.png" % n
        files[pic] = pictures[n % len(pictures)] if n > len(pictures) else pictures[n - 1]
        files["cards/%d-open.txt" % n] = "LETN VISITS = VISITS + 1\nLETS WHERE$ = \"card %d\"" % n
        files["cards/%d-b1.txt" % n] = "IFL VISITS > 3 THEN LETS NOTE${RS}\"again\""
        card = {"text": ["Card %d" % n, "A room of the generated game."], "picture": pic,
                "scripts": {"open": "cards/%d-open.txt" % n},
                "buttons": [{"caption": "Next", "goToCard": n % CARDS + 1, "script": "cards/%d-b1.txt" % n},
                            {"caption": "Back", "goToCard": (n - 2) % CARDS + 1}],
                "clickAreas": [{"left": 10, "top": 10, "width": 40, "height": 40, "goToCard": 1}]}
        if n % 50 == 0:
            card["sound"] = "Sound%d" % (n // 50 % SOUNDS + 1)
        cards.append(card)
    # Button 3 of card 1: the card changes that are timed.
    changes = "\n".join("GOTOCARD %d" % (k % CARDS + 1) for k in range(1, 1001)) + "\nGOTOCARD 1"
    files["changes.txt"] = changes
    cards[0]["buttons"].append({"caption": "Changes", "script": "changes.txt"})
    game = {"settings": {"name": "Load bench", "windowSize": 1}, "sprites": sprites, "sounds": sounds,
            "cards": cards}
    folder = os.path.join(work, "src")
    kbench.write_game(folder, game, files)
    return kbench.pack(folder, os.path.join(work, "kestrelite.dat"))


def main():
    work = tempfile.mkdtemp(prefix="kl-bench-load-")
    data = make_game(work)
    size = os.path.getsize(data)
    events = os.path.join(work, "changes.events")
    with open(events, "w") as f:
        f.write("button 3\n")
    empty = os.path.join(work, "none.events")
    open(empty, "w").close()
    _, _, records = kbench.play(data, events)
    changes = sum(1 for r in records if r["type"] == "card")
    if changes < 1001:
        kbench.fail("the card changes did not run: %d card records" % changes)

    player = [kbench.PLAYER, "--headless", data]
    cat = ["sh", "-c", 'cat "$0" > /dev/null', data]
    ratios, a, b = kbench.paired_ratios(lambda: kbench.run(player)[0], lambda: kbench.run(cat)[0], PAIRS)
    peak = max(kbench.run(player)[1] for _ in range(3)) * 1024
    with_changes, without = [], []
    for _ in range(PAIRS):
        with_changes.append(kbench.run(player + ["--events", events])[0])
        without.append(kbench.run(player + ["--events", empty])[0])
    per_change = (kbench.median(with_changes) - kbench.median(without)) / 1001
    print("game: %d cards, %d sprites, %d sounds, %.1f MiB" % (CARDS, SPRITES, SOUNDS, size / 2 ** 20))
    print("load and quit: %.1f ms; cat of the file: %.2f ms; load / cat = %.2f (goal at most 1.5)" %
          (kbench.median(a) * 1e3, kbench.median(b) * 1e3, kbench.median(ratios)))
    print("peak memory: %.1f MiB; peak / file size = %.2f (goal at most 1.2)" % (peak / 2 ** 20, peak / size))
    print("card change: %.3f ms per change (1001 GOTOCARD lines)" % (per_change * 1e3))


if __name__ == "__main__":
    main()
