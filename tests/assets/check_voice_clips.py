#!/usr/bin/env python3
"""Checks the spoken lines that the build made, as the game will load them.

usage: check_voice_clips.py <asset dir> <voices dir> <LUFS> <max seconds>

Every voice clip that required.txt names is in the index, and every spoken clip, in each
of its languages, was made by the voice that the language's speakers.json gives its
character and, measured again from the file, is at the loudness, unclipped and no longer
than allowed. Exits 77 (skipped) when the build made no voices.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "tools"))
import loudness  # noqa: E402
import speak  # noqa: E402

# Where a clip's resource path keeps the character index (see the voice rules of the build).
CHARACTER = [re.compile(r"^Sound_Info_([01])/"), re.compile(r"^Sounds_Intro/.*_([01])$")]


def character_of(res):
    for pattern in CHARACTER:
        m = pattern.search(res)
        if m:
            return m.group(1)
    return None


def main():
    asset_dir, voices_dir, target, max_seconds = sys.argv[1:5]
    target, max_seconds = float(target), float(max_seconds)
    index_path = os.path.join(asset_dir, "index.json")
    if not os.path.exists(index_path):
        print("no asset index: the build made no assets")
        return 77
    with open(index_path, encoding="utf-8") as f:
        clips = json.load(f)["clips"]
    required = []
    with open(os.path.join(voices_dir, "..", "required.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split("#")[0].split()
            if len(fields) == 2 and fields[0] == "voice":
                required.append(fields[1])
    voiced = {res: clip for res, clip in clips.items() if character_of(res) is not None}
    if not voiced:
        print("no voice clips in the index: the build made no voices")
        return 77

    def expected_voice(c, speakers_lang):
        path = os.path.join(voices_dir, speakers_lang, "speakers.json")
        with open(path, encoding="utf-8") as f:
            return speak.voice_name(json.load(f)[c])

    problems = ["missing: %s" % res for res in required if res not in clips]
    checked = 0
    for res, english in sorted(voiced.items()):
        c = character_of(res)
        spoken = [("en", english)] + sorted(english.get("languages", {}).items())
        for lang, clip in spoken:
            name = res if lang == "en" else "%s (%s)" % (res, lang)
            wanted = expected_voice(c, lang)
            if clip.get("voice") != wanted:
                problems.append("%s: made by %r, not %s" % (name, clip.get("voice"), wanted))
            level, peak, length = loudness.measure(os.path.join(asset_dir, clip["file"]))
            checked += 1
            if abs(level - target) > speak.LOUDNESS_TOLERANCE:
                problems.append("%s: %.2f LUFS, not %.1f" % (name, level, target))
            if peak > speak.PEAK_CEILING + 0.5:
                problems.append("%s: peak %.2f dBFS" % (name, peak))
            if length > max_seconds:
                problems.append("%s: %.2f s, longer than %g s" % (name, length, max_seconds))
    for p in problems:
        print(p)
    print("%d voice clips checked, %d problems" % (checked, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
