"""A player for the sea areas, made of headless runs of the built program.

A run of the program is the same frame for frame for one seed, size and script, so a
replay can be grown a step at a time: play the script so far to time t, read the tree
that the run prints (--dump-tree), choose the next tap from what is on screen at t, add
it at t and go on. Taps are made only inside the window, where a child's finger can be:
a target off screen is swum towards first.

Used by the program tests (areas.py) and by scripts/area-shots.
"""

import json
import os
import re
import shutil
import subprocess
import tempfile

BAND = 15.36          # a band's height, world units; the view is one band high
HALF_W = 13.66        # half the level's width
LINE = re.compile(r"^( *)(.*?) \[(.*?)\] (on|off) \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)(?: rect (-?\d+) (-?\d+) (\d+) (\d+))?$")


class Node:
    def __init__(self, name, tag, on, pos, rect, path):
        self.name, self.tag, self.on, self.pos, self.rect, self.path = name, tag, on, pos, rect, path

    def centre(self):
        x, y, w, h = self.rect
        return (x + w / 2, y + h / 2)


def parse_tree(text):
    """The tree of a --dump-tree as a list of nodes in order, each with its path."""
    nodes, stack = [], []
    scene = None
    for line in text.splitlines():
        if line.startswith("scene "):
            scene = line[6:]
            continue
        if line == "persistent":
            break
        m = LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        stack[depth:] = [m.group(2)]
        rect = tuple(int(m.group(i)) for i in range(8, 12)) if m.group(8) is not None else None
        pos = (float(m.group(5)), float(m.group(6)), float(m.group(7)))
        nodes.append(Node(m.group(2), m.group(3), m.group(4) == "on", pos, rect, "/".join(stack)))
    return scene, nodes


class Tree:
    def __init__(self, text):
        self.scene, self.nodes = parse_tree(text)
        self.by_path = {n.path: n for n in self.nodes}

    def find(self, name):
        for n in self.nodes:
            if n.name == name:
                return n
        return None

    def under(self, path):
        prefix = path + "/"
        return [n for n in self.nodes if n.path.startswith(prefix) and n.path.count("/") == path.count("/") + 1]

    def shown(self, path):
        """True when the object and everything above it are on."""
        parts = path.split("/")
        return all(self.by_path.get("/".join(parts[:i + 1])) and self.by_path["/".join(parts[:i + 1])].on
                   for i in range(len(parts)))


class Game:
    """One replay being grown: the program, the start, and the taps so far."""

    def __init__(self, program, size=(1366, 768), seed=0, scene=None, progress=None, extra=()):
        self.program, self.size, self.seed, self.scene = program, size, seed, scene
        self.progress = progress  # a --dump-progress document to start from, or None
        self.extra = list(extra)
        self.lines = []           # "at T ..." commands in time order
        self.work = tempfile.mkdtemp(prefix="seabot")
        self.runs = 0

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def add(self, t, command):
        self.lines.append("at %.3f %s" % (t, command))

    def tap(self, t, x, y):
        w, h = self.size
        x = min(max(int(round(x)), 0), w - 1)
        y = min(max(int(round(y)), 0), h - 1)
        self.add(t, "tap %d %d" % (x, y))

    def script_text(self):
        return "\n".join(self.lines) + "\n"

    def _data(self, name):
        data = os.path.join(self.work, name)
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        if self.progress is not None:
            doc = os.path.join(self.work, "start.json")
            with open(doc, "w") as f:
                json.dump(self.progress, f)
            subprocess.run([self.program, "--data-dir", data, "--restore-progress", doc], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return data

    def command(self, data, seconds, script):
        w, h = self.size
        cmd = [self.program, "--headless", "--data-dir", data, "--seed", str(self.seed), "--size", "%dx%d" % (w, h),
               "--seconds", "%.3f" % seconds, "--script", script]
        if self.scene:
            cmd += ["--scene", self.scene]
        return cmd + self.extra

    def run(self, seconds, extra=(), progress=False):
        """Plays the script so far for `seconds`; the tree at the end (and the progress)."""
        self.runs += 1
        data = self._data("run")
        script = os.path.join(self.work, "script.txt")
        with open(script, "w") as f:
            f.write(self.script_text())
        out = subprocess.run(self.command(data, seconds, script) + ["--dump-tree"] + list(extra),
                             check=True, capture_output=True, text=True).stdout
        tree = Tree(out)
        if not progress:
            return tree
        dump = subprocess.run([self.program, "--data-dir", data, "--dump-progress"], check=True,
                              capture_output=True, text=True).stdout
        return tree, json.loads(dump)

    # ---- where things are on screen ---------------------------------------------

    def camera(self, tree):
        cam = tree.find("Main Camera")
        return cam.pos if cam else (0.0, 0.0, -10.0)

    def to_window(self, tree, world):
        w, h = self.size
        cx, cy, _ = self.camera(tree)
        k = h / BAND
        return (w / 2 + (world[0] - cx) * k, h / 2 - (world[1] - cy) * k)

    def in_window(self, p, margin=4):
        w, h = self.size
        return margin <= p[0] <= w - margin and margin <= p[1] <= h - margin

    def towards(self, tree, world, margin=30):
        """The window point nearest to a world point, kept off the screen's very edge."""
        w, h = self.size
        x, y = self.to_window(tree, world)
        return (min(max(x, margin), w - margin), min(max(y, margin), h - margin))

    def diver(self, tree):
        d = tree.find("Player")
        return d.pos if d else (0.0, 0.0, 0.0)


def region(x):
    """The main level, or the cave on one side."""
    if x > HALF_W:
        return "right"
    if x < -HALF_W:
        return "left"
    return "main"


def goal_for(diver, target):
    """Where to swim for a target: the target itself, or first the cave's way in or out
    when the target lies on the other side of a cave's mouth."""
    if region(diver[0]) == region(target[0]):
        return target
    if region(diver[0]) == "main":
        side = 1 if target[0] > 0 else -1
        return (side * (HALF_W + 1), -BAND)   # into the mouth, at the cave's height
    side = 1 if diver[0] > 0 else -1
    return (side * (HALF_W + 1), diver[1])    # onto the way out


def step_towards(game, tree, t, target):
    """One tap at t towards a world point, inside the window."""
    game.tap(t, *game.towards(tree, goal_for(game.diver(tree), target)))


def swim_to(game, t, target, step=2.5, limit=40, close=0.7):
    """Taps towards a world point until the diver is within `close` of it. Returns the
    time after the last step."""
    for _ in range(limit):
        tree = game.run(t)
        d = game.diver(tree)
        if abs(d[0] - target[0]) < close and abs(d[1] - target[1]) < close:
            return t
        step_towards(game, tree, t, target)
        t += step
    return t
