#!/usr/bin/env python3
"""Refreshes the measured numbers of a layout file from the SVGs after art has changed.

usage: update_layout.py art/Diver/layout.json
       (or art/Fish/layout.json, art/Ambient/layout.json)

Authored by hand: each part's joint (world units from the centre of the diver, the fish's
body or the oyster's shell, y up), draw order and, for the diver, the child index.
Measured here from the SVGs' viewBoxes: centre, w, h and pivot. The build checks that
they still agree.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgbox  # noqa: E402


def measure(entry, svg):
    minx, miny, w, h, ppu = svgbox.read(svg)
    entry["centre"] = [round((minx + w / 2) / ppu, 4) + 0.0, round(-(miny + h / 2) / ppu, 4) + 0.0]
    entry["w"] = round(w / ppu, 4)
    entry["h"] = round(h / ppu, 4)
    if "joint" in entry:
        jx, jy = entry["joint"][0] * ppu, -entry["joint"][1] * ppu
        entry["pivot"] = [round((jx - minx) / w, 4), round((miny + h - jy) / h, 4)]


def main():
    path = sys.argv[1]
    art = os.path.dirname(os.path.dirname(os.path.abspath(path)))
    with open(path, encoding="utf-8") as f:
        layout = json.load(f)
    if "parts" in layout:
        prefix = next(iter(layout["characters"].values()))
        for p in layout["parts"]:
            measure(p, os.path.join(art, prefix + p["part"] + ".svg"))
        # The whole diver's bounding size, for sizing its trigger area and the chooser.
        x0 = min(p["centre"][0] - p["w"] / 2 for p in layout["parts"])
        x1 = max(p["centre"][0] + p["w"] / 2 for p in layout["parts"])
        y0 = min(p["centre"][1] - p["h"] / 2 for p in layout["parts"])
        y1 = max(p["centre"][1] + p["h"] / 2 for p in layout["parts"])
        layout["size"] = [round(x1 - x0, 4), round(y1 - y0, 4)]
    # Every other entry that names a sprite: the fish's bodies and tails (and the balloon
    # fish puffed up), the oyster's shell and lid.
    def walk(node):
        if isinstance(node, dict):
            if "sprite" in node:
                measure(node, os.path.join(art, node["sprite"] + ".svg"))
            for key, value in node.items():
                if key != "parts":
                    walk(value)

    walk(layout)
    text = json.dumps(layout, indent=2)
    # Keep number pairs such as [0.5, -0.2] on one line.
    text = re.sub(r"\[\s*(-?[\d.]+),\s*(-?[\d.]+)\s*\]", r"[\1, \2]", text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
