#!/usr/bin/env python3
"""Prints a short plain-text account of a player transcript (JSON lines on
standard input): the cards visited, what the player was told, how it ended."""
import json
import sys


def main():
    cards, told, ending = [], [], None
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            r = json.loads(line)
        except ValueError:
            continue
        kind = r.get("type")
        if kind == "card":
            cards.append(str(r.get("card")))
        elif kind == "alert":
            told.append("alert: " + r.get("message", "").replace("\n\n", ": ").replace("\n", " "))
        elif kind == "error":
            told.append("script error at %s: %s" % (r.get("location", ""), r.get("message", "")))
        elif kind == "textwindow":
            told.append("text window: " + r.get("title", ""))
        elif kind == "speak":
            told.append("spoken: " + r.get("text", ""))
        elif kind == "quit":
            ending = r.get("status")
    print("Cards visited: " + (" -> ".join(cards) if cards else "none"))
    for t in told:
        print("  " + t)
    if ending is None:
        print("The game did not end.")
    elif ending == 0:
        print("The game ended normally.")
    else:
        print("The game ended with status %s (a script error or a fatal alert)." % ending)


if __name__ == "__main__":
    main()
