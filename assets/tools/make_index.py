#!/usr/bin/env python3
"""Writes index.json, the table through which the game finds its resources by path.

usage: make_index.py [--soxi soxi] [--require required.txt --kinds sprite,sound,voice,font]
                     manifest.tsv <asset dir> <index.json>

The manifest (written by CMake) has one line per resource:
    sprite <TAB> resource path <TAB> file under the asset dir <TAB> source SVG
    clip   <TAB> resource path <TAB> file <TAB> source [<TAB> voice record <TAB> language]
    texts  <TAB> language <TAB> file <TAB> source json
    font   <TAB> main <TAB> file <TAB> source
    layout <TAB> name <TAB> file <TAB> source json
Sprite sizes come from the PNG itself, pixels per unit from the source SVG, clip lengths
from soxi. Layouts are checked against the SVGs of the sprites they name.

A spoken line's voice record (written by speak.py) names the voice that made it and its
measured loudness; both go into the clip's entry, and a spoken line longer than
--max-voice-seconds stops the index. A line spoken in a language other than English is
listed inside the English clip of the same path, under "languages":

    "Sounds_Intro/map1_0": {"file": "Sounds_Intro/map1_0.ogg", ..., "languages":
                            {"tr": {"file": "tr/Sounds_Intro/map1_0.ogg", ...}}}

A language's texts (what the screens show, by id) must be a JSON object of strings, and
name only ids that English has.
"""
import argparse
import json
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svgbox  # noqa: E402


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def clip_length(soxi, path):
    out = subprocess.run([soxi, "-D", path], check=True, capture_output=True, text=True).stdout
    length = float(out.strip())
    if not length > 0:
        raise ValueError("%s has no length" % path)
    return length


def voice_record(path, res, length, max_seconds, errors):
    """The index fields of a spoken line: which voice made it and how loud it is."""
    try:
        with open(path, encoding="utf-8") as f:
            record = json.load(f)
        fields = {"voice": str(record["voice"]), "loudness": float(record["loudness"])}
    except (OSError, ValueError, KeyError, TypeError) as e:
        errors.append("%s: no usable voice record (%s)" % (res, e))
        return {}
    if max_seconds is not None and length > max_seconds:
        errors.append("%s lasts %.2f s, longer than %g s" % (res, length, max_seconds))
    return fields


def read_texts(path, errors):
    """A language's texts: a JSON object from id to text."""
    try:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
    except (OSError, ValueError) as e:
        errors.append("%s: %s" % (path, e))
        return None
    if not isinstance(table, dict) or not all(isinstance(v, str) for v in table.values()):
        errors.append("%s is not an object of texts" % path)
        return None
    for text_id, text in table.items():
        if text.count("*") % 2:
            errors.append("%s: %s opens capitals with * and does not close them" % (path, text_id))
    return table


def check_layout(layout_path, art_dir, errors):
    """Every entry that names a sprite and gives its centre and size must match the SVG."""
    with open(layout_path, encoding="utf-8") as f:
        layout = json.load(f)

    def walk(node):
        if isinstance(node, dict):
            if "sprite" in node and not os.path.exists(os.path.join(art_dir, node["sprite"] + ".svg")):
                errors.append("%s: no art for %s" % (layout_path, node["sprite"]))
                return
            if "sprite" in node and "centre" in node:
                svg = os.path.join(art_dir, node["sprite"] + ".svg")
                minx, miny, w, h, ppu = svgbox.read(svg)
                want = ((minx + w / 2) / ppu, -(miny + h / 2) / ppu, w / ppu, h / ppu)
                have = (node["centre"][0], node["centre"][1], node["w"], node["h"])
                if any(abs(a - b) > 0.006 for a, b in zip(want, have)):
                    errors.append("%s: %s should be centre [%.3f, %.3f], w %.3f, h %.3f"
                                  % (layout_path, node["sprite"], *want))
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(layout)
    # The diver's parts name their sprite through each character's prefix.
    for prefix in layout.get("characters", {}).values():
        for part in layout.get("parts", []):
            walk({**part, "sprite": prefix + part["part"]})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--soxi", default="soxi")
    ap.add_argument("--require", help="file listing the resources the game needs")
    ap.add_argument("--kinds", default="sprite,sound,voice,font",
                    help="the kinds of required resources that this build makes")
    ap.add_argument("--max-voice-seconds", type=float, help="the longest a spoken line may last")
    ap.add_argument("manifest")
    ap.add_argument("asset_dir")
    ap.add_argument("index")
    args = ap.parse_args()

    index = {"sprites": {}, "clips": {}, "fonts": {}, "texts": {}}
    tables = {}
    errors = []
    with open(args.manifest, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for kind, res, rel, source, *record in rows:
        path = os.path.join(args.asset_dir, rel)
        if kind == "sprite":
            w, h = png_size(path)
            ppu = svgbox.read(source)[4]
            ppu = int(ppu) if ppu == int(ppu) else ppu
            index["sprites"][res] = {"file": rel, "w": w, "h": h, "ppu": ppu}
        elif kind == "clip":
            entry = {"file": rel, "length": round(clip_length(args.soxi, path), 4)}
            if record:
                entry.update(voice_record(record[0], res, entry["length"], args.max_voice_seconds, errors))
            language = record[1] if len(record) > 1 else "en"
            if language == "en":
                index["clips"][res] = {**entry, **index["clips"].get(res, {})}
            else:
                index["clips"].setdefault(res, {}).setdefault("languages", {})[language] = entry
        elif kind == "texts":
            table = read_texts(path, errors)
            if table is not None:
                tables[res] = table
                index["texts"][res] = {"file": rel}
        elif kind == "font":
            index["fonts"][res] = {"file": rel}
        elif kind == "layout":
            # The art folder is the one above the layout's own folder (art/Fish/layout.json).
            check_layout(source, os.path.dirname(os.path.dirname(source)), errors)
    for res, clip in index["clips"].items():
        if "file" not in clip:
            errors.append("%s is spoken in %s but not in English" % (res, ", ".join(sorted(clip["languages"]))))
    for language, table in sorted(tables.items()):
        for text_id in sorted(set(table) - set(tables.get("en", {}))):
            errors.append("texts/%s.json: %s has no English text" % (language, text_id))
    if args.require:
        kinds = set(args.kinds.split(",")) if args.kinds else set()
        table = {"sprite": "sprites", "sound": "clips", "voice": "clips", "font": "fonts", "texts": "texts"}
        with open(args.require, encoding="utf-8") as f:
            for line in f:
                line = line.split("#")[0].split()
                if len(line) == 2 and line[0] in kinds and line[1] not in index[table[line[0]]]:
                    errors.append("missing %s: %s" % (line[0], line[1]))
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        sys.exit(1)

    for key in index:
        index[key] = dict(sorted(index[key].items()))
    tmp = args.index + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(index, f, indent=1)
        f.write("\n")
    os.replace(tmp, args.index)


if __name__ == "__main__":
    main()
