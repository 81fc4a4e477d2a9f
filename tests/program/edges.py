#!/usr/bin/env python3
"""Every screen reaches every edge of the window, from 4:3 to 21:9.

Headless runs walk each scene and the overlays that cover a whole screen (the loading
screen, the story, the mini-games, the level's panels) at four shapes, writing
screenshots as they go. A frame fails when its outermost column or row is one flat
colour: that is the camera's plain background or a picture that stops short of the edge,
never the sea. Where the art itself means an edge to be one colour, the case says so.

The windows are small (300 pixels high): the layout depends only on the shape, and a strip
a few pixels wide on a phone is still a pixel or two here.

Usage: edges.py PROGRAM ASSET_DIR [OUT_DIR [CASE ...]]   (exits 77 when the assets are not
built; with OUT_DIR the screenshots are kept there; with CASEs, only the cases of those
names run, e.g. GamePlay1 story)
"""

import concurrent.futures
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import seabot  # noqa: E402

program = sys.argv[1]
assets = sys.argv[2]
keep = sys.argv[3] if len(sys.argv) > 3 else None
only = set(sys.argv[4:])
if not os.path.exists(os.path.join(assets, "index.json")):
    print("edges: the assets are not built")
    sys.exit(77)

# An edge that the art means to be one colour (open water, whose rows are one colour
# wherever nothing swims across them) may be so this far in, as a part of the height; a
# plain strip deeper than that is bare whatever the case says.
MEANT_DEPTH = 0.05

SHAPES = {"4x3": (400, 300), "16x9": (533, 300), "19.5x9": (650, 300), "21x9": (700, 300)}


def read_png(path):
    """Width, height and rows of RGB(A) bytes of an 8-bit, non-interlaced PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat = 8, []
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace or colour not in (2, 6):
                raise ValueError("an 8-bit RGB or RGBA image expected")
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + n
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    prev, rows = bytearray(stride), []
    for y in range(h):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                c = prev[x - bpp] if x >= bpp else 0
                b = prev[x]
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def flat_edges(path):
    """The edges ("left", "right", "top", "bottom") that are one colour, each with how many
    lines deep the colour goes and the colour."""
    w, h, bpp, rows = read_png(path)

    def column(x):
        return {bytes(r[x * bpp:x * bpp + 3]) for r in rows}

    def row(y):
        r = rows[y]
        return {bytes(r[i:i + 3]) for i in range(0, w * bpp, bpp)}

    found = {}
    for name, line, count in (("left", column, w), ("right", lambda i: column(w - 1 - i), w),
                              ("top", row, h), ("bottom", lambda i: row(h - 1 - i), h)):
        first = line(0)
        if len(first) != 1:
            continue
        depth = 1
        while depth < count // 2 and line(depth) == first:
            depth += 1
        found[name] = (depth, next(iter(first)).hex())
    return found


# The rows at the top and the bottom of a view of the sea.
OPEN_WATER = ("top", "bottom")

# Progress for a run, restored into its fresh data folder (the game's own keys only).
MINI = {"GamePlay1_Mini": 1, "GamePlay2_Mini": 1, "GamePlay3_Mini": 1, "GamePlay4_Mini": 1}


SETTLE = 2.5  # seconds for the camera to come to rest once the diver has arrived


def level_walk(w, h, scene, cave_side=0):
    """Taps that swim the diver to both sides of each band of a level, top to bottom, and
    the times to take a screenshot: at each side and on the way down. Beside a cave the
    diver swims on into the room, across it and back out. The taps are grown from short
    runs of the level (seabot.py), so they follow wherever the diver really is."""
    game = seabot.Game(program, size=(w, h), seed=2, scene=scene)
    t, shots = 0.5, []
    try:
        for band in range(3):
            y = -seabot.BAND * band
            for side in (1, -1):
                at_cave = band == 1 and side == cave_side
                # Beside a cave, short of its mouth, which takes in a diver near the edge.
                t = seabot.swim_to(game, t, (side * (9.0 if at_cave else 12.0), y), limit=12) + SETTLE
                shots.append(t)
                if at_cave:
                    # Along the band's middle into the mouth, then across the room.
                    t = seabot.swim_to(game, t, (side * 30.0, y), limit=8) + SETTLE
                    shots.append(t)
                    t = seabot.swim_to(game, t, (side * 9.0, y), limit=12) + SETTLE
                    shots.append(t)
            if band < 2:
                down = seabot.swim_to(game, t, (0, y - seabot.BAND), limit=12)
                shots.append((t + down) / 2)
                t = down + SETTLE
        return [line for line in game.script_text().splitlines() if line], shots, t + 0.2
    finally:
        game.close()


def cases(w, h):
    """(name, scene or None, progress, taps, screenshot times, seconds, edges the art means
    to be flat) for a window of w x h pixels."""
    out = []
    out.append(("splash", None, None, [], [0.3, 1.2, 2.2], 2.3, ()))
    out.append(("loading", "Menu", None, ["at 0.5 tap-object PlayButton"], [0.9, 2.0], 2.1, ()))
    for scene in ("Menu", "CharacterChooser", "LevelChooser", "Aquarium", "FishBook", "ParentsCorner", "SeeYouLater"):
        out.append((scene, scene, None, [], [1.5], 1.6, ()))
    # The level chooser flicked page by page to its last page.
    flicks = []
    for i in range(3):
        t = 0.5 + 1.5 * i
        flicks += ["at %.1f down %d %d" % (t, w * 4 // 5, h // 2), "at %.1f move %d %d" % (t + 0.1, w // 2, h // 2),
                   "at %.1f up %d %d" % (t + 0.2, w // 5, h // 2)]
    out.append(("LevelChooserPages", "LevelChooser", None, flicks, [1.3, 2.8, 4.3, 5.0], 5.1, ()))
    # The picture story, page by page, as the first area's page opens it. Its pages slide
    # up through the sea, whose rows are one colour where nothing is drawn across them.
    story = ["at 0.5 tap-object AreaPage1"] + ["at %.1f tap-object StoryTap" % t
                                                for t in (1.0, 1.5, 2.0, 5.5, 8.0, 10.7)]
    out.append(("story", "LevelChooser", None, story, [0.9, 1.4, 1.9, 3.0, 5.0, 7.5, 10.0], 10.5, OPEN_WATER))
    # The level's pause panel, then each mini-game as its chest opens it; the endless swim
    # runs between the surface and the sea floor.
    out.append(("pause", "GamePlay1", None, ["at 0.8 tap-object PauseButton"], [1.5], 1.6, OPEN_WATER))
    for area, game, meant in ((1, "cards", ()), (2, "sort", ()), (3, "endless", OPEN_WATER), (4, "cards4", ())):
        out.append((game, "GamePlay%d" % area, MINI, ["at 1.0 tap-object PlayGame"], [2.0, 4.0], 4.1, meant))
    return out


def level_case(w, h, area):
    """A walk through an area; the first and the last have a cave, on the right and on the
    left."""
    cave = {1: 1, 4: -1}.get(area, 0)
    taps, shots, secs = level_walk(w, h, "GamePlay%d" % area, cave)
    return ("GamePlay%d" % area, "GamePlay%d" % area, None, taps, shots, secs, OPEN_WATER)


def job(shape, name):
    w, h = SHAPES[shape]
    if name.startswith("GamePlay") and len(name) == 9:
        case = level_case(w, h, int(name[8]))
    else:
        case = next(c for c in cases(w, h) if c[0] == name)
    work = tempfile.mkdtemp()
    try:
        return run_case(work, shape, w, h, case)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_case(work, shape, w, h, case):
    name, scene, progress, taps, shots, seconds, meant = case
    data = tempfile.mkdtemp(dir=work)
    if progress:
        p = os.path.join(work, "progress.json")
        with open(p, "w") as f:
            json.dump({"prefs": dict(progress, Music=1, Sound=1), "hiddenObjects": None}, f)
        subprocess.run([program, "--data-dir", data, "--restore-progress", p], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("".join(line + "\n" for line in taps))
    cmd = [program, "--headless", "--data-dir", data, "--seed", "2", "--size", "%dx%d" % (w, h),
           "--script", script, "--seconds", "%.2f" % seconds]
    if scene:
        cmd += ["--scene", scene]
    files = []
    for i, at in enumerate(shots):
        files.append(os.path.join(work, "%s_%s_%02d_%.1f.png" % (name, shape, i, at)))
        cmd += ["--screenshot-at", "%.2f" % at, files[-1]]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    problems = []
    for f in files:
        if not os.path.exists(f):
            problems.append("%s: no screenshot" % os.path.basename(f))
            continue
        for edge, (depth, colour) in flat_edges(f).items():
            if edge not in meant or depth > MEANT_DEPTH * h:
                problems.append("%s: the %s edge is plain #%s, %d pixels deep"
                                % (os.path.basename(f), edge, colour, depth))
        if keep:
            shutil.copy(f, keep)
        os.remove(f)
    shutil.rmtree(data, ignore_errors=True)
    return problems


def main():
    if keep:
        os.makedirs(keep, exist_ok=True)
    names = [c[0] for c in cases(*SHAPES["16x9"])] + ["GamePlay%d" % a for a in range(1, 5)]
    jobs = [(shape, n) for shape in SHAPES for n in names if not only or n in only]
    # Each job is a few headless runs and the decoding of their screenshots, which is
    # what takes the time.
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        failures = [f for found in pool.map(job, *zip(*jobs)) for f in found]
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("every frame reaches every edge")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
