#!/usr/bin/env python3
"""Checks that the built game speaks and shows every language it has as fully as English.

usage: check_languages.py <asset dir> <voices dir>

Walks the asset index: every spoken clip (a clip made from a line under voices/) must have
a file in each language that has speakers, and every text id of the English table a text
in each other language's table. A line or text that only English has fails, named. Exits
77 (skipped) when the build made no index.
"""
import json
import os
import sys


def main():
    asset_dir, voices_dir = sys.argv[1:3]
    index_path = os.path.join(asset_dir, "index.json")
    if not os.path.exists(index_path):
        print("no asset index: the build made no assets")
        return 77
    with open(index_path, encoding="utf-8") as f:
        index = json.load(f)
    languages = sorted(d for d in os.listdir(voices_dir)
                       if d != "en" and os.path.exists(os.path.join(voices_dir, d, "speakers.json")))
    problems = []
    if not languages:
        problems.append("no language besides English has speakers")

    spoken = {res: clip for res, clip in index.get("clips", {}).items() if "voice" in clip}
    if not spoken:
        print("no spoken clips in the index: the build made no voices")
    for res, clip in sorted(spoken.items()):
        for lang in languages:
            entry = clip.get("languages", {}).get(lang)
            if entry is None:
                problems.append("%s: spoken in English only, not in %s" % (res, lang))
            elif not os.path.exists(os.path.join(asset_dir, entry["file"])):
                problems.append("%s: the %s file %s is missing" % (res, lang, entry["file"]))

    texts = index.get("texts", {})
    tables = {}
    for lang, entry in texts.items():
        with open(os.path.join(asset_dir, entry["file"]), encoding="utf-8") as f:
            tables[lang] = json.load(f)
    if "en" not in tables:
        problems.append("the index has no English texts")
    for lang in languages:
        if lang not in tables:
            problems.append("the index has no %s texts" % lang)
            continue
        for text_id in sorted(tables.get("en", {})):
            if not tables[lang].get(text_id, "").strip():
                problems.append("text %s: English only, not in %s" % (text_id, lang))

    for p in problems:
        print(p)
    print("%d spoken clips and %d texts checked in %s, %d problems"
          % (len(spoken), len(tables.get("en", {})), ", ".join(languages) or "no language", len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
