#!/usr/bin/env python3
"""Puts the six body parts of a diver together into one SVG, using the same layout the
game uses to assemble them.

usage: compose_diver.py layout.json boy|girl <folder of the part SVGs> <output.svg>

All parts are drawn in one shared coordinate system (the diver's centre at 0,0, 200 px
per world unit, y down), so each part only has to be placed at its own viewBox.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgbox  # noqa: E402


def part_body(text, prefix):
    """The inside of the root element with ids made unique for this part."""
    tag = svgbox.root_tag(text)
    inner = text[tag.end():text.rindex("</svg>")]
    inner = re.sub(r'\bid="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (prefix, m.group(1)), inner)
    inner = re.sub(r'href="#([^"]+)"', lambda m: 'href="#%s%s"' % (prefix, m.group(1)), inner)
    return inner


def main():
    layout_path, who, folder, out_path = sys.argv[1:5]
    with open(layout_path, encoding="utf-8") as f:
        layout = json.load(f)
    ppu = layout["ppu"]
    parts = sorted(layout["parts"], key=lambda p: p["order"])
    boxes = []
    pieces = []
    for p in parts:
        path = os.path.join(folder, "%s_%s.svg" % (who, p["part"]))
        with open(path, encoding="utf-8") as f:
            text = f.read()
        minx, miny, w, h, _ = svgbox.read(path)
        # Place the part where the layout says, not where its viewBox happens to be,
        # so the preview shows exactly what the game will show.
        cx, cy = p["centre"][0] * ppu, -p["centre"][1] * ppu
        x, y = cx - p["w"] * ppu / 2, cy - p["h"] * ppu / 2
        boxes.append((x, y, x + w, y + h))
        pieces.append('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g">%s</svg>'
                      % (x, y, w, h, minx, miny, w, h, part_body(text, p["part"] + "_")))
    x0 = min(b[0] for b in boxes)
    y0 = min(b[1] for b in boxes)
    x1 = max(b[2] for b in boxes)
    y1 = max(b[3] for b in boxes)
    w, h = round(x1 - x0), round(y1 - y0)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %d %d">\n%s\n</svg>\n'
           % (w, h, x0, y0, w, h, "\n".join(pieces)))
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(svg)


if __name__ == "__main__":
    main()
