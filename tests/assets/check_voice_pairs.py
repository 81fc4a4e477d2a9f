#!/usr/bin/env python3
"""Every spoken line in the built index comes in both voices.

usage: check_voice_pairs.py <asset dir>

A voice clip (an index entry with a "voice") keeps the character index in its path:
"Sound_Info_<c>/<name>" or "Sounds_Intro/<name>_<c>", 0 the boy and 1 the girl. Fails
when a line exists for one character only, or when a spoken clip's path has no character
index at all (the game could not pick it by character). Exits 77 (skipped) when the
build made no voices.
"""
import json
import os
import re
import sys

FORMS = [
    (re.compile(r"^(Sound_Info_)([01])(/.+)$"), lambda m, c: m.group(1) + c + m.group(3)),
    (re.compile(r"^(.+_)([01])$"), lambda m, c: m.group(1) + c),
]


def partner_problems(clips):
    """The problems of the spoken clips in an index's "clips" table, as sentences."""
    spoken = {path for path, entry in clips.items() if "voice" in entry}
    problems = []
    for path in sorted(spoken):
        for pattern, rename in FORMS:
            m = pattern.match(path)
            if m:
                other = "1" if m.group(2) == "0" else "0"
                partner = rename(m, other)
                if partner not in spoken:
                    who = "the girl" if other == "1" else "the boy"
                    problems.append(f"{path}: no {partner} for {who}")
                break
        else:
            problems.append(f"{path}: no character index in the path")
    return problems


def self_test():
    clips = {
        "Sound_Info_0/fish1": {"voice": "v"}, "Sound_Info_1/fish1": {"voice": "v"},
        "Sounds_Intro/map1_0": {"voice": "v"}, "Sounds_Intro/map1_1": {"voice": "v"},
        "Effects/click": {},
    }
    assert partner_problems(clips) == [], partner_problems(clips)
    broken = dict(clips)
    broken["Sound_Info_1/fish2"] = {"voice": "v"}
    broken["Sounds_Intro/hint_0"] = {"voice": "v"}
    broken["Sounds_Intro/hello"] = {"voice": "v"}
    got = partner_problems(broken)
    assert got == [
        "Sound_Info_1/fish2: no Sound_Info_0/fish2 for the boy",
        "Sounds_Intro/hello: no character index in the path",
        "Sounds_Intro/hint_0: no Sounds_Intro/hint_1 for the girl",
    ], got


def main():
    self_test()
    index_path = os.path.join(sys.argv[1], "index.json")
    if not os.path.exists(index_path):
        print("no asset index: the build made no assets")
        return 77
    with open(index_path, encoding="utf-8") as f:
        clips = json.load(f).get("clips", {})
    if not any("voice" in e for e in clips.values()):
        print("the build made no voices")
        return 77
    problems = partner_problems(clips)
    for p in problems:
        print("FAIL:", p)
    if not problems:
        print(f"every spoken line of {sum('voice' in e for e in clips.values())} is there in both voices")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
