#!/usr/bin/env python3
"""Speaks one line of text in a character's voice and writes it as OGG Vorbis.

usage: speak.py [--espeak espeak-ng] [--sox sox] --speakers speakers.json --character N
                <text file> <output.ogg>

speakers.json gives, per character index ("0" the boy, "1" the girl), the espeak-ng voice,
its pitch (0-99), speed (words per minute), and "shift": a pitch shift in cents applied
afterwards by sox. Shifting moves the formants up too, which makes the synthetic voice
sound younger than espeak's own pitch setting alone.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

RATE = 22050


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--espeak", default="espeak-ng")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--speakers", required=True)
    ap.add_argument("--character", required=True)
    ap.add_argument("text")
    ap.add_argument("out")
    args = ap.parse_args()

    with open(args.speakers, encoding="utf-8") as f:
        speaker = json.load(f)[args.character]
    with open(args.text, encoding="utf-8") as f:
        # One spoken line; line breaks in the file are just for editing.
        text = " ".join(f.read().split())
    if not text:
        sys.exit("%s is empty" % args.text)

    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run([args.espeak, "-v", speaker["voice"],
                        "-p", str(speaker.get("pitch", 50)),
                        "-s", str(speaker.get("speed", 145)),
                        "-g", str(speaker.get("gap", 2)),
                        "-w", raw, "--", text], check=True)
        effects = ["highpass", "70"]
        if speaker.get("shift"):
            effects += ["pitch", str(speaker["shift"])]
        # espeak-ng adds a buzzy band above 8 kHz; a child voice does not need it.
        effects += ["sinc", "-8000"]
        # Trim espeak's own silence, then a soft start and end and a little air around
        # the line so it never starts or stops with a click.
        effects += ["silence", "1", "0.02", "0.2%", "reverse",
                    "silence", "1", "0.02", "0.2%", "fade", "t", "0.06", "reverse",
                    "fade", "t", "0.01",
                    # a gentle squeeze so quiet syllables stay audible over the music
                    "compand", "0.02,0.15", "6:-70,-60,-20", "-5", "-90", "0.05",
                    "norm", "-1.5",
                    "pad", "0.08", "0.2",
                    "rate", str(RATE)]
        subprocess.run([args.sox, "-V1", raw, "-c", "1", "-C", "4", args.out] + effects,
                       check=True)


if __name__ == "__main__":
    main()
