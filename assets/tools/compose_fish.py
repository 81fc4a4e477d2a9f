#!/usr/bin/env python3
"""Puts a fish's tail and body together into one picture, placed by the same layout the
game uses to assemble the swimming fish: the memory cards and the sort game show the
whole creature at a glance.

usage: compose_fish.py layout.json fishN <folder of the fish SVGs> <output.svg>

The parts share the fish's coordinate system (its body's centre at 0,0, y down in the
SVG), so each only has to be placed at its own viewBox; the tail is drawn first, behind
the body, as in the game.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compose_diver  # noqa: E402
import svgbox  # noqa: E402

MARGIN = 8  # pixels round the fish, so its outline is never cut


def main():
    layout_path, fish, folder, out_path = sys.argv[1:5]
    with open(layout_path, encoding="utf-8") as f:
        layout = json.load(f)
    ppu = layout["ppu"]
    entry = layout["fish"][fish]
    parts = [("tail", entry["tail"]), ("body", entry["body"])]
    boxes = []
    pieces = []
    for label, part in parts:
        name = part["sprite"].split("/")[-1]
        path = os.path.join(folder, name + ".svg")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        minx, miny, w, h, _ = svgbox.read(path)
        cx, cy = part["centre"][0] * ppu, -part["centre"][1] * ppu
        x, y = cx - w / 2, cy - h / 2
        boxes.append((x, y, x + w, y + h))
        pieces.append('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g">%s</svg>'
                      % (x, y, w, h, minx, miny, w, h, compose_diver.part_body(text, label + "_")))
    x0 = min(b[0] for b in boxes) - MARGIN
    y0 = min(b[1] for b in boxes) - MARGIN
    x1 = max(b[2] for b in boxes) + MARGIN
    y1 = max(b[3] for b in boxes) + MARGIN
    w, h = round(x1 - x0), round(y1 - y0)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %d %d">\n%s\n</svg>\n'
           % (w, h, x0, y0, w, h, "\n".join(pieces)))
    os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(svg)


if __name__ == "__main__":
    main()
