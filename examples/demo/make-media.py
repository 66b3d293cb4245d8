#!/usr/bin/env python3
"""Makes the demo game's pictures (PNG) and its chime (WAV) with nothing but
the standard library. The results are committed; run this again after changing
it: python3 examples/demo/make-media.py

With --movie OUT it makes only the door film instead (a QuickTime movie in
Motion JPEG, drawn here and encoded by ffmpeg); the build does this, the
movie is never committed: python3 examples/demo/make-media.py --movie door.mov"""
import math
import os
import struct
import subprocess
import sys
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(path, width, height, pixel, alpha=False):
    """pixel(x, y) gives (r, g, b) or (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            p = pixel(x, y)
            rows.extend(p if alpha else p[:3])
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def meadow(x, y, w, h):
    horizon = h * 2 // 3
    if (x - w * 0.72) ** 2 + (y - h * 0.22) ** 2 < (h * 0.09) ** 2:
        return (250, 210, 60)
    if y < horizon:
        return mix((90, 150, 230), (200, 225, 250), y / horizon)
    return mix((70, 160, 70), (30, 100, 40), (y - horizon) / (h - horizon))


def room(x, y):
    if 95 <= x < 175 and 90 <= y < 250:  # the door
        return (120, 70, 30) if not (158 <= x < 166 and 165 <= y < 173) else (230, 200, 80)
    if 15 <= x < 80 and 195 <= y < 250:  # the chest of drawers, with a knob
        if 44 <= x < 52 and 218 <= y < 226:
            return (230, 200, 80)
        return (95, 55, 25) if (y - 195) % 27 else (60, 35, 15)
    if 208 <= x < 222 and 150 <= y < 195:  # the candle
        return (245, 240, 225)
    if (x - 215) ** 2 / 16 + (y - 140) ** 2 / 64 < 1:  # its flame
        return (255, 190, 40)
    glow = max(0.0, 1 - math.hypot(x - 215, y - 150) / 120)
    base = (205, 190, 160) if y < 250 else (140, 110, 80)
    return mix(mix(base, (60, 50, 40), 0.45), base, glow)


def dark(x, y):
    # A candle's last smoke in the dark.
    if 208 <= x < 222 and 150 <= y < 195:
        return (70, 68, 62)
    if abs(x - 215 - 4 * math.sin(y / 9)) < 1.5 and 90 <= y < 148:
        return (90, 90, 95)
    return (18, 16, 20)


def ball(x, y):
    d = math.hypot(x - 11.5, y - 11.5)
    a = 255 if d < 11 else 0
    shade = max(0, 1 - math.hypot(x - 8, y - 8) / 16)
    return (int(200 + 55 * shade), int(40 + 120 * shade), 40, a)


def panorama(x, y):
    """The wide view from the door: hills, a path, a cottage, trees."""
    w, h = 540, 291
    if (x - 430) ** 2 + (y - 60) ** 2 < 22 ** 2:  # the sun
        return (250, 215, 70)
    far = 150 + 18 * math.sin(x / 47) + 9 * math.sin(x / 13 + 1)
    near = 205 + 22 * math.sin(x / 90 + 2)
    if 300 <= x < 360 and 140 <= y < 185:  # the cottage, with a window and a door
        if 312 <= x < 326 and 150 <= y < 162:
            return (250, 230, 140)
        if 338 <= x < 350 and 162 <= y < 185:
            return (90, 50, 30)
        return (215, 200, 170)
    if 292 <= x < 368 and 110 <= y < 140 and abs(x - 330) < (y - 110) * 38 / 30 + 1:  # its roof
        return (150, 50, 40)
    for tx in (60, 110, 480):  # trees
        if (x - tx) ** 2 + (y - (near - 40)) ** 2 < 20 ** 2:
            return (40, 110, 50)
        if tx - 3 <= x < tx + 3 and near - 25 <= y < near + 5:
            return (90, 60, 30)
    if y >= near and abs(x - 270 - (y - near) * 1.6) < 8 + (y - near) * 0.4:  # the path
        return (200, 180, 130)
    if y >= near:
        return mix((80, 170, 70), (40, 110, 45), (y - near) / (h - near))
    if y >= far:
        return mix((120, 170, 110), (90, 150, 90), min(1, (y - far) / 60))
    return mix((100, 160, 235), (210, 230, 250), min(1, y / 165))


def moth(x, y):
    """A pale moth seen from the side, facing right: wings raised behind, the
    head and feelers on the right."""
    def ellipse(cx, cy, rx, ry, turn=0.0):
        u = (x - cx) * math.cos(turn) + (y - cy) * math.sin(turn)
        v = -(x - cx) * math.sin(turn) + (y - cy) * math.cos(turn)
        return (u / rx) ** 2 + (v / ry) ** 2
    c = None
    if ellipse(10, 17, 6, 4) < 1:  # the hind wing
        c = (185, 160, 120)
    e = ellipse(12, 8, 10, 5.5, 0.6)
    if e < 1:  # the fore wing, with a dark rim and an eye spot
        c = (150, 120, 85) if e > 0.72 else (215, 195, 155)
        if math.hypot(x - 10, y - 6) < 2.2:
            c = (90, 60, 40)
    if ellipse(16, 15, 8, 2.4) < 1:  # the body
        c = (105, 80, 55)
    if math.hypot(x - 25, y - 14) < 2.6:  # the head
        c = (85, 65, 45)
    for base, tip in ((26, 29.5), (24.5, 27)):  # the feelers, swept forward
        if 2 <= y <= 12 and abs(x - (tip + (base - tip) * (y - 2) / 10)) < 0.6:
            c = (85, 65, 45)
    return (c or (0, 0, 0)) + ((255,) if c else (0,))


def bird(x, y):
    """A gull seen from afar: two arcs."""
    for cx in (5.5, 16.5):
        d = math.hypot(x - cx, (y - 7) * 1.4)
        if 4 <= d < 6 and y <= 7:
            return (40, 40, 50, 255)
    return (0, 0, 0, 0)


def tone(path, hz, seconds):
    """An 8-bit mono WAV of a fading tone."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(11025)
        n = int(11025 * seconds)
        w.writeframes(bytes(int(128 + 90 * math.exp(-4 * i / n) * math.sin(2 * math.pi * hz * i / 11025)) for i in range(n)))


# The door film, a framed inset over card 3's picture: the room's wall with
# the closed door, which swings open onto the meadow while the light from
# outside floods the wall. It ends on the open door.
FILM_LEFT, FILM_TOP, FILM_W, FILM_H = 74, 72, 120, 184  # in the picture
FILM_FPS, FILM_FRAMES = 12, 36
DOOR = (22, 18, 98, 178)  # the doorway in the film: left, top, right, bottom
FILM_BORDER = 2


def film_frame(k):
    t = k / (FILM_FRAMES - 1)
    swing = min(1.0, max(0.0, (t - 0.15) / 0.6))  # the door opens after a moment
    angle = swing * math.pi / 2 * 0.92
    dl, dt, dr, db = DOOR
    edge = dl + (dr - dl) * math.cos(angle)  # the door's free edge, seen from inside
    grow = (dr - dl) * math.sin(angle) * 0.12  # which comes nearer and looks taller
    wall = mix(mix((205, 190, 160), (60, 50, 40), 0.35), (250, 240, 210), 0.45 * swing)
    rows = bytearray()
    for y in range(FILM_H):
        for x in range(FILM_W):
            in_door = dl <= x < dr and dt <= y < db
            if min(x, y, FILM_W - 1 - x, FILM_H - 1 - y) < FILM_BORDER:
                c = (40, 30, 25)
            elif in_door and x < edge and dt - grow * (x - dl) / (dr - dl) <= y < db + grow * (x - dl) / (dr - dl):
                knob = abs(x - (edge - 9)) < 4 and abs(y - 100) < 4
                c = (230, 200, 80) if knob else mix((120, 70, 30), (70, 40, 18), 1 - math.cos(angle))
            elif in_door:
                c = meadow(x + FILM_LEFT, y + FILM_TOP, 267, 291)
            else:
                c = wall
            rows.extend(c)
    return bytes(rows)


def movie(path):
    frames = b"".join(film_frame(k) for k in range(FILM_FRAMES))
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                    "-s", f"{FILM_W}x{FILM_H}", "-r", str(FILM_FPS), "-i", "-",
                    "-c:v", "mjpeg", "-q:v", "6", "-pix_fmt", "yuvj420p", "-f", "mov", path],
                   input=frames, check=True)


def pictures_and_sounds():
    png(os.path.join(HERE, "cards/1.png"), 267, 291, lambda x, y: mix(room(x, y), (20, 18, 24), 0.6))  # waking up in the dark
    png(os.path.join(HERE, "cards/2.png"), 267, 291, room)
    png(os.path.join(HERE, "cards/3.png"), 267, 291, lambda x, y: meadow(x, y, 267, 291))
    png(os.path.join(HERE, "cards/4.png"), 267, 291, dark)
    png(os.path.join(HERE, "sprites/ball.png"), 24, 24, ball, alpha=True)
    png(os.path.join(HERE, "cards/5.png"), 540, 291, panorama)
    png(os.path.join(HERE, "sprites/moth.png"), 30, 22, moth, alpha=True)
    png(os.path.join(HERE, "sprites/bird.png"), 22, 10, bird, alpha=True)
    tone(os.path.join(HERE, "beside/chime.wav"), 880, 0.3)  # played from its own file
    tone(os.path.join(HERE, "sounds/knock.wav"), 220, 0.15)  # stored in the data file


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--movie":
        movie(sys.argv[2])
    else:
        pictures_and_sounds()
