#!/usr/bin/env python3
"""The game's sound effects and music, made from scratch.

usage: synth.py [--sox sox] <resource path> <output.ogg>
       e.g. synth.py Effects/coin build/assets/Effects/coin.ogg

Effects are short and soft (no harsh buzzers: the players are small children). The music
is pentatonic melody over a bass line and soft pads, written as whole bars into a ring
buffer so each track loops seamlessly.
"""
import argparse
import random
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synthlib import (RATE, Buffer, delay_into, envelope, exp_decay, finish, glide,  # noqa: E402
                      highpass, lowpass, midi_hz, mix, noise, note, pad, pluck,
                      sine_partials, write_ogg)

BELL = [(1.0, 1.0, 0.35), (2.0, 0.35, 0.18), (3.01, 0.12, 0.09)]
MARIMBA = [(1.0, 1.0, 0.45), (3.99, 0.18, 0.05), (10.0, 0.03, 0.02)]


def bubble(freq, seconds=0.06):
    """The sound of one bubble: a sine that quickly rises in pitch and dies away."""
    return exp_decay(glide(freq, freq * 1.6, seconds, curve=0.6), seconds / 3)


def seq(*parts):
    """Places (start seconds, samples, gain) into a new buffer."""
    end = max(start + len(s) / RATE for start, s, _ in parts)
    buf = Buffer(end + 0.01)
    for start, s, g in parts:
        buf.add(start * RATE, s, g)
    return buf.data


# --- Effects ----------------------------------------------------------------------------
def fx_click():
    tone = exp_decay(glide(1400, 800, 0.06), 0.012)
    tick = exp_decay(highpass(noise(0.01, seed=3), 3000), 0.002)
    return seq((0, tone, 1.0), (0, tick, 0.25))


def fx_card_flip():
    swish = noise(0.16, seed=11)
    swish = lowpass(highpass(swish, 900), lambda t: 2500 + 9000 * t / 0.16)
    swish = envelope(swish, 0.05, curve=1.5)
    tap = exp_decay(glide(900, 600, 0.05), 0.01)
    return seq((0, swish, 0.6), (0.13, tap, 0.7))


def fx_card_match():
    notes = ["C6", "E6", "G6", "C7"]
    parts = [(i * 0.08, sine_partials(midi_hz(note(n)), 0.6, BELL), 0.7) for i, n in enumerate(notes)]
    sparkle = [(0.3 + i * 0.05, bubble(2200 + 400 * i, 0.05), 0.15) for i in range(4)]
    return seq(*parts, *sparkle)


def fx_card_mismatch():
    a = envelope(glide(midi_hz(note("E4")), midi_hz(note("Eb4")), 0.2, shape="triangle"), 0.01, curve=1.5)
    b = envelope(glide(midi_hz(note("C4")), midi_hz(note("B3")), 0.3, shape="triangle"), 0.01, curve=1.5)
    return lowpass(seq((0, a, 0.7), (0.2, b, 0.7)), 2500)


def fx_swim_up():
    rise = envelope(glide(300, 750, 0.22, vibrato=0.03, vib_rate=25, curve=0.7), 0.01, curve=1.2)
    return seq((0, rise, 0.6), (0.05, bubble(900), 0.3), (0.12, bubble(1300), 0.25))


def fx_bump():
    thud = exp_decay(glide(140, 55, 0.3), 0.08)
    soft = exp_decay(lowpass(noise(0.12, seed=5), 500), 0.03)
    wobble = envelope(glide(220, 180, 0.25, vibrato=0.06, vib_rate=14), 0.01)
    return seq((0, thud, 1.0), (0, soft, 0.6), (0.03, wobble, 0.2))


def fx_sort_ok():
    a = sine_partials(midi_hz(note("G5")), 0.5, BELL)
    b = sine_partials(midi_hz(note("C6")), 0.7, BELL)
    return seq((0, a, 0.7), (0.1, b, 0.8))


def fx_sort_wrong():
    bwomp = envelope(glide(330, 200, 0.45, shape="triangle", vibrato=0.02, vib_rate=7), 0.02, curve=1.4)
    return lowpass(bwomp, 1800)


def fx_stroke():
    # A watery whoosh: dark noise whose filter opens and closes with the stroke.
    length = 0.5
    wash = noise(length, seed=21)
    wash = lowpass(lowpass(wash, lambda t: 300 + 1600 * (1 - abs(2 * t / length - 1))), 2200)
    wash = envelope(wash, 0.18, curve=1.6)
    rng = random.Random(4)
    bubbles = [(0.12 + 0.07 * i, bubble(rng.uniform(700, 1400), 0.05), 0.12) for i in range(4)]
    return seq((0, wash, 1.0), *bubbles)


def fx_coin():
    a = envelope(glide(midi_hz(note("B5")), midi_hz(note("B5")), 0.08, shape="square"), 0.003, hold=0.06)
    b = exp_decay(glide(midi_hz(note("E6")), midi_hz(note("E6")), 0.45, shape="square"), 0.12)
    shimmer = [(0.08 + 0.04 * i, sine_partials(3000 + 500 * i, 0.2, [(1.0, 1.0, 0.05)]), 0.12)
               for i in range(5)]
    return lowpass(seq((0, a, 0.35), (0.08, b, 0.4), *shimmer), 7000)


# --- Music ------------------------------------------------------------------------------
CHORDS = {
    "C": ["C", "E", "G"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"], "G": ["G", "B", "D"],
    "Em": ["E", "G", "B"], "D": ["D", "F#", "A"], "Bm": ["B", "D", "F#"],
    "Dm": ["D", "F", "A"], "Bb": ["Bb", "D", "F"],
}


def parse_melody(text):
    """'E5 1 | G5 .5 ...': notes and lengths in beats, '|' marks bars (only for reading),
    'r' is a rest. Returns (start beat, beats, midi)."""
    out, beat = [], 0.0
    tokens = text.replace("|", " ").split()
    for name, length in zip(tokens[0::2], tokens[1::2]):
        d = float(length)
        if name != "r":
            out.append((beat, d, note(name)))
        beat += d
    return out, beat


def render_song(bpm, chords, melody, lead, bass_style, drums, pad_gain=0.16):
    beat = 60.0 / bpm
    bars = len(chords)
    buf = Buffer(bars * 4 * beat, loop=True)
    notes, beats = parse_melody(melody)
    if abs(beats - bars * 4) > 1e-6:
        raise ValueError("the melody has %g beats, the chords %d bars" % (beats, bars))

    for start, d, m in notes:
        f = midi_hz(m)
        if lead == "marimba":
            s = sine_partials(f, d * beat + 0.6, MARIMBA)
            g = 0.42
        elif lead == "pluck":
            s = pluck(f, d * beat + 0.5, brightness=0.6, seed=m)
            g = 0.5
        else:  # soft square lead for the endless game
            s = exp_decay(glide(f, f, d * beat * 0.95, shape="square"), 0.25)
            s = envelope(s, 0.01, curve=0.7)
            s = lowpass(s, 3200)
            g = 0.2
        buf.add(start * beat * RATE, s, g)

    for bar, chord in enumerate(chords):
        names = chord.split("-")
        half = len(names) > 1
        for k, name in enumerate(names):
            t0 = (bar * 4 + (2 * k if half else 0)) * beat
            length = (2 if half else 4) * beat
            tones = CHORDS[name]
            root = note(tones[0] + "2")
            if root < note("E2"):
                root += 12
            # Pads: the chord in a mid register, voiced close.
            for i, t in enumerate(tones):
                m = note(t + "4")
                if m > note("A4"):
                    m -= 12
                buf.add(t0 * RATE, pad(midi_hz(m), length - 0.05, attack=0.3, release=0.6), pad_gain)
            fifth = root + 7
            if bass_style == "gentle":
                pattern = [(0, 1.5, root), (2, 1, fifth), (3, 1, root + 12)]
            elif bass_style == "bouncy":
                pattern = [(0, 0.5, root), (1, 0.5, fifth), (1.5, 0.5, root + 12), (2, 0.5, root),
                           (3, 0.5, fifth), (3.5, 0.5, root + 12)]
            else:  # driving eighths
                pattern = [(i * 0.5, 0.45, root + (12 if i % 4 == 3 else 0)) for i in range(8)]
            if half:
                pattern = [(b / 2, d / 2, n) for b, d, n in pattern]
            for b, d, m in pattern:
                s = sine_partials(midi_hz(m), d * beat + 0.15,
                                  [(1.0, 1.0, 0.6), (2.0, 0.3, 0.2), (3.0, 0.08, 0.1)], attack=0.008)
                s = envelope(s, 0.008, hold=max(0.0, d * beat - 0.06), curve=1.0)
                buf.add((t0 + b * beat) * RATE, s, 0.42)

    # Light percussion: a shaker, and for the livelier tracks a soft kick and a tick.
    shaker = envelope(highpass(noise(0.05, seed=9), 5000), 0.005, curve=2.0)
    kick = exp_decay(glide(110, 45, 0.18), 0.06)
    tick = exp_decay(highpass(noise(0.02, seed=13), 2500), 0.005)
    for bar in range(bars):
        for e in range(8):
            t = (bar * 4 + e * 0.5) * beat
            if "shaker" in drums:
                buf.add(t * RATE, shaker, 0.05 if e % 2 == 0 else 0.09)
            if "kick" in drums and e % 2 == 0:
                buf.add(t * RATE, kick, 0.45 if e % 4 == 0 else 0.3)
            if "tick" in drums and e in (2, 6):
                buf.add(t * RATE, tick, 0.15)

    # A wrapped echo gives a little underwater space without breaking the loop.
    delay_into(buf, beat * 0.75, 0.35, 0.25)
    # Quieter than the voices: the music plays under the spoken lines on the menu screens.
    return finish(buf.data, peak=0.35)


def music_main():
    chords = ["C", "Am", "F", "G", "C", "Am", "F-G", "C",
              "F", "G", "Em", "Am", "F", "G", "C", "G"]
    melody = """
        E5 1 G5 1 A5 1.5 G5 .5 | E5 1 C5 1 D5 2 | C5 1 A4 1 C5 1 D5 1 | E5 1.5 D5 .5 G4 2 |
        E5 1 G5 1 A5 1.5 G5 .5 | E5 1 C5 1 D5 2 | C5 1 D5 1 E5 1 D5 1 | C5 3 r 1 |
        A5 1 G5 1 A5 1 C6 1 | D6 2 C6 1 A5 1 | G5 1 E5 1 G5 1 A5 1 | E5 3 r 1 |
        C6 .5 A5 .5 G5 1 A5 1 G5 1 | E5 1 D5 1 E5 1 G5 1 | E5 1 D5 1 C5 2 | D5 1 E5 1 G5 2"""
    return render_song(104, chords, melody, "marimba", "gentle", {"shaker"})


def music_minigame():
    chords = ["G", "Em", "C", "D", "G", "Em", "C-D", "G",
              "C", "D", "Bm", "Em", "C", "D", "G", "D"]
    melody = """
        B4 .5 D5 .5 G5 1 E5 .5 D5 .5 B4 1 | E5 .5 G5 .5 E5 1 B4 2 |
        E5 .5 D5 .5 E5 .5 G5 .5 A5 1 G5 1 | A5 1 G5 .5 E5 .5 D5 2 |
        B4 .5 D5 .5 G5 1 E5 .5 D5 .5 B4 1 | E5 .5 G5 .5 E5 1 B4 2 |
        E5 .5 D5 .5 E5 1 A4 .5 B4 .5 D5 1 | B4 1 A4 1 G4 2 |
        G5 1 A5 .5 G5 .5 E5 1 G5 1 | A5 1 B5 1 A5 2 |
        B5 1 A5 .5 G5 .5 D5 1 E5 1 | E5 2 G5 1 E5 1 |
        E5 .5 G5 .5 A5 .5 G5 .5 E5 1 D5 1 | A4 1 D5 1 E5 1 A5 1 |
        G5 1 D5 1 B4 2 | A4 1 B4 .5 D5 .5 A4 2"""
    return render_song(120, chords, melody, "pluck", "bouncy", {"shaker", "tick"})


def music_endless():
    chords = ["F", "Dm", "Bb", "C", "F", "Dm", "Bb", "C",
              "Bb", "C", "Am", "Dm", "Bb", "C", "F", "C"]
    phrase = """
        A4 .5 C5 .5 F5 .5 C5 .5 A5 .5 G5 .5 F5 1 | D5 .5 F5 .5 A5 .5 F5 .5 D5 1 C5 1 |
        D5 .5 F5 .5 G5 1 F5 .5 D5 .5 F5 1 |"""
    melody = phrase + """ G5 1 A5 .5 G5 .5 C5 2 |""" + phrase + """ G5 1 A5 1 C6 2 |
        D5 1 F5 1 G5 1 F5 1 | G5 1 A5 1 G5 2 | A5 1 G5 1 C5 1 D5 1 | D5 2 F5 1 A5 1 |
        F5 .5 G5 .5 F5 1 D5 .5 F5 .5 G5 1 | G5 .5 A5 .5 G5 1 C5 1 D5 1 |
        F5 1 A5 1 C6 2 | G5 1 D5 1 C5 1 G4 1"""
    return render_song(132, chords, melody, "square", "driving", {"shaker", "kick"}, pad_gain=0.12)


SOUNDS = {
    "Effects/click": fx_click,
    "Effects/card_flip": fx_card_flip,
    "Effects/card_match": fx_card_match,
    "Effects/card_mismatch": fx_card_mismatch,
    "Effects/swim_up": fx_swim_up,
    "Effects/bump": fx_bump,
    "Effects/sort_ok": fx_sort_ok,
    "Effects/sort_wrong": fx_sort_wrong,
    "Effects/stroke": fx_stroke,
    "Effects/coin": fx_coin,
    "Music/main": music_main,
    "Music/minigame": music_minigame,
    "Music/endless": music_endless,
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sox", default="sox")
    ap.add_argument("name", choices=sorted(SOUNDS))
    ap.add_argument("out")
    args = ap.parse_args()
    samples = SOUNDS[args.name]()
    if args.name.startswith("Effects/"):
        samples = finish(samples, peak=0.7)
    write_ogg(args.out, samples, sox=args.sox, quality=5 if args.name.startswith("Music/") else 4)


if __name__ == "__main__":
    main()
