"""Reads the root of a hand-written SVG: its viewBox, size and pixels per world unit.

Sprites are drawn in their final pixel size, so the viewBox is also the PNG's size; the
root may carry data-ppu (pixels per world unit, 200 when absent).
"""
import re

DEFAULT_PPU = 200.0

_ROOT = re.compile(r"<svg\b[^>]*>", re.S)


def root_tag(text):
    m = _ROOT.search(text)
    if not m:
        raise ValueError("no <svg> root")
    return m


def attr(tag, name):
    m = re.search(r'\s%s\s*=\s*"([^"]*)"' % re.escape(name), tag)
    return m.group(1) if m else None


def read(path):
    """Returns (minx, miny, w, h, ppu) of the SVG at path."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    tag = root_tag(text).group(0)
    vb = attr(tag, "viewBox")
    if vb is None:
        raise ValueError("%s: the root has no viewBox" % path)
    minx, miny, w, h = (float(v) for v in vb.replace(",", " ").split())
    ppu = float(attr(tag, "data-ppu") or DEFAULT_PPU)
    return minx, miny, w, h, ppu
