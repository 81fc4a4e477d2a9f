#!/usr/bin/env python3
"""Replays of the sea areas 2 to 4 and of their sea life, grown tap by tap (seabot.py).

- From progress that opens area N (the area before it completed), the level chooser is
  flicked to page N and the page tapped; in the area the diver finds three objects and
  five fish, and "Well done!" (the level-complete panel) shows, with "GamePlay" + N
  stored. The deep sea opens no next area: there all ten fish and the three objects open
  its mini-game chest instead.
- In the open ocean: a tapped school turns back and rises; the balloon fish puffs up at
  a tap, ignores a second tap during its long animation, and plays again at a tap after
  it; a starfish and an oyster go through two rounds. All of it read from --dump-tree.

Usage: areas.py PROGRAM ASSET_DIR [OUT_DIR]   (exits 77 when the assets are not built; with
OUT_DIR, each finished replay is written there as a script)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import seabot  # noqa: E402
from seabot import BAND  # noqa: E402

program = sys.argv[1]
assets = sys.argv[2]
out_dir = sys.argv[3] if len(sys.argv) > 3 else None
if not os.path.exists(os.path.join(assets, "index.json")):
    print("areas: the assets are not built")
    sys.exit(77)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)
    return ok


def save(game, name):
    if out_dir:
        os.makedirs(out_dir, exist_ok=True)
        with open(os.path.join(out_dir, name), "w") as f:
            f.write(game.script_text())


def start_progress(area):
    prefs = {"GameCharacter": 1, "Sound": 1, "Music": 1}
    if area > 1:
        prefs["GamePlay%d" % (area - 1)] = 1
    return {"prefs": prefs, "hiddenObjects": []}


def into_area(game, area):
    """Flicks the chooser to the area's page and taps it; the time the area is loaded."""
    w, h = game.size
    t = 1.0
    for _ in range(area - 1):
        # A quick short flick: one page on.
        game.add(t, "down %d %d" % (w * 5 // 8, h // 2))
        game.add(t + 0.017, "move %d %d" % (w // 2, h // 2))
        game.add(t + 0.034, "up %d %d" % (w // 2, h // 2))
        t += 1.5
    game.add(t, "tap-object AreaPage%d" % area)
    return t + 2.5


def fish_key(node):
    return "fish" + node.name[4:].replace("(Clone)", "")


def hidden_objects(tree):
    """The filled hiding places not yet collected: the ones that carry a sprite."""
    return [n for side in ("HiddenObjects/Left", "HiddenObjects/Right") for n in tree.under(side) if n.rect]


def touchable_fish(game, tree, known):
    """Undiscovered fish shown well inside the window."""
    out = []
    for n in tree.nodes:
        if n.tag not in ("BigFish", "StaticItem") or not n.rect or not tree.shown(n.path):
            continue
        if fish_key(n) in known:
            continue
        c = n.centre()
        if game.in_window(c, margin=60) and n.rect[2] > 10:
            out.append(n)
    return out


def panel_shown(tree, name):
    return tree.shown("Canvas/Panels/" + name)


def complete_area(area, seed=4, fish_goal=5, limit=260.0):
    scene = "GamePlay%d" % area
    game = seabot.Game(program, seed=seed, scene="LevelChooser", progress=start_progress(area))
    t = into_area(game, area)
    tree = game.run(t)
    check(tree.scene == scene, "%s: the chooser's page leads into the area (got %s)" % (scene, tree.scene))
    panel = "miniGameReadyPanel" if fish_goal == 10 else "levelCompletePanel"
    explore = [(8.0, 0.0), (-8.0, -BAND), (8.0, -2 * BAND), (-8.0, -2 * BAND), (8.0, -BAND), (-8.0, 0.0)]
    explored = 0
    prefs = {}
    while t < limit:
        tree, progress = game.run(t, progress=True)
        prefs = progress["prefs"]
        if panel_shown(tree, panel):
            break
        known = {k for k, v in prefs.items() if v == "OK"}
        objects = prefs.get("objectCount_" + scene, 0)
        fish = prefs.get("fishCount_" + scene, 0)
        diver = game.diver(tree)
        places = hidden_objects(tree) if objects < 3 else []
        if places:
            # The nearest object: swim onto it; it shows itself when the diver comes near.
            near = min(places, key=lambda n: (n.pos[0] - diver[0]) ** 2 + (n.pos[1] - diver[1]) ** 2)
            seabot.step_towards(game, tree, t, near.pos)
            t += 1.5
            continue
        if fish < fish_goal:
            fish_here = touchable_fish(game, tree, known)
            if fish_here:
                game.tap(t, *fish_here[0].centre())
                t += 1.0
                continue
            target = explore[explored % len(explore)]
            if abs(diver[0] - target[0]) < 1.5 and abs(diver[1] - target[1]) < 1.5:
                explored += 1
                target = explore[explored % len(explore)]
            seabot.step_towards(game, tree, t, target)
            t += 2.0
            continue
        t += 1.0  # the last finds are being counted, or the last fish is still talking
    check(panel_shown(tree, panel), "%s: the %s shows (after %.1f s)" % (scene, panel, t))
    check(prefs.get("objectCount_" + scene) == 3, "%s: three objects stored: %s" % (scene, prefs))
    check(prefs.get("fishCount_" + scene, 0) >= fish_goal, "%s: %d fish stored: %s" % (scene, fish_goal, prefs))
    check(prefs.get(scene) == 1, "%s: the area's key is stored: %s" % (scene, prefs))
    if fish_goal == 10:
        check(prefs.get(scene + "_Mini") == 1, "%s: its mini-game is open: %s" % (scene, prefs))
        check(tree.shown("AquaCanvas/MiniGame"), "%s: the chest shows open" % scene)
        check(not panel_shown(tree, "levelCompletePanel"), "%s: no level-complete panel" % scene)
    else:
        check(prefs.get("GamePlay%d" % (area + 1), 0) == 0, "%s: the area after it is not touched" % scene)
    save(game, "%s.txt" % scene)
    print("%s: finished at %.1f s with %d runs" % (scene, t, game.runs))
    game.close()


def sea_life(seed=2):
    """The open ocean's school, balloon fish, starfish and oyster."""
    game = seabot.Game(program, seed=seed, scene="GamePlay3", progress=start_progress(3))

    # A school comes at once at the diver's height; tap it once it is well in view.
    t = 0.5
    school = None
    while t < 12:
        tree = game.run(t)
        school = tree.find("Group0")
        # Half way across, so that it has a long way back.
        if school and abs(school.pos[0] - game.camera(tree)[0]) < 2.0:
            break
        t += 0.25
    if not check(school is not None, "a school came into view"):
        return
    before = game.run(t - 0.25).find("Group0").pos
    game.tap(t, *game.to_window(tree, school.pos))
    a = game.run(t + 0.25)
    b = game.run(t + 1.5)
    s1, s2 = a.find("Group0"), b.find("Group0")
    heading = school.pos[0] - before[0]
    check(s1 and s2, "the tapped school is still there")
    check(a.shown("FishGroupController/Group0/Startle"), "the tapped school shows its startle mark")
    check((s2.pos[0] - s1.pos[0]) * heading < 0, "the school turned back: %s -> %s, heading %.3f" % (s1.pos, s2.pos, heading))
    check(s2.pos[1] > s1.pos[1] + 0.2, "the school rises as it flees: %s -> %s" % (s1.pos, s2.pos))

    # The balloon fish: swim up to it, tap, tap again inside its animation, then after.
    t = seabot.swim_to(game, t + 3.0, (3.5, -13.5), close=1.0)
    tree = game.run(t)
    fish = tree.find("Fish30")
    if not check(fish and fish.rect and game.in_window(fish.centre()), "the balloon fish is in view"):
        return
    puffed = "FishController/Fish30/Puffed"
    check(not tree.shown(puffed), "the balloon fish starts in its own shape")
    game.tap(t, *fish.centre())
    check(game.run(t + 0.3).shown(puffed), "a tap puffs it up")
    t2 = t + 2.0
    # Blown up, the fish shows as its round drawing: tap where the fish is.
    tree2 = game.run(t2)
    game.tap(t2, *game.to_window(tree2, tree2.find("Fish30").pos))
    check(game.run(t2 + 0.3).shown(puffed), "still puffed after the second tap")
    # Let out 5 s after the first tap, in shape again 1.2 s later; a second tap that had
    # been taken would keep it round until 7.2 s.
    check(not game.run(t + 6.7).shown(puffed), "the second tap was ignored: the air is out on time")
    t3 = t + 7.0
    tree3 = game.run(t3)
    game.tap(t3, *game.to_window(tree3, tree3.find("Fish30").pos))
    check(game.run(t3 + 0.3).shown(puffed), "a tap after the animation plays it again")

    # Down to the floor, where the starfish and an oyster are in view; watch two rounds.
    tree = game.run(t3 + 1.0)
    star = tree.find("Star0")
    t = seabot.swim_to(game, t3 + 1.0, (star.pos[0], -2 * BAND), close=1.5)
    samples = []
    for k in range(64):
        tree = game.run(t + 0.25 * k)
        samples.append((tree.find("Star0"), tree.find("Lid")))
    if not check(all(s and l and s.rect and l.rect for s, l in samples), "the starfish and the oyster are in view"):
        return
    xs = [s.pos[0] for s, _ in samples]
    lids = [l.pos[1] for _, l in samples]
    bursts = sum(1 for i in range(1, len(xs)) if abs(xs[i] - xs[i - 1]) > 0.01 and abs(xs[i - 1] - xs[i - 2 if i > 1 else 0]) <= 0.01)
    closed = min(lids)
    opened = sum(1 for i in range(1, len(lids)) if lids[i] > closed + 0.05 and lids[i - 1] <= closed + 0.05)
    check(bursts >= 2, "the starfish crawled twice in 16 s (%d bursts)" % bursts)
    check(opened >= 2, "the oyster opened twice in 16 s (%d)" % opened)
    save(game, "sea_life.txt")
    print("sea life: %d runs" % game.runs)
    game.close()


for area in (2, 3):
    complete_area(area)
complete_area(4, fish_goal=10)
sea_life()

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all area replays passed")
