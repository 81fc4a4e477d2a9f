#!/usr/bin/env python3
"""Measures how loud a sound file is, the way broadcast loudness meters do.

usage: loudness.py [--sox sox] <sound file>...

Prints, per file, its integrated loudness in LUFS, its sample peak in dBFS and its length
in seconds. The loudness follows ITU-R BS.1770: the signal is K-weighted (a high shelf
that stands for the head, then a high-pass that ignores rumble), its mean square is taken
over 400 ms blocks that overlap by three quarters, blocks below -70 LUFS are dropped
(silence), and then blocks more than 10 LU below the mean of the rest (pauses between
words). So a line with long gaps reads as loud as the same words said without them.

sox does the filtering; this script only adds up squares, so it needs nothing but the
standard library and stays fast enough to check every clip of the build.
"""
import argparse
import array
import math
import subprocess
import sys

# Absolute and relative gates of the measurement, in LUFS and LU.
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0
BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.1


def k_weighting(rate):
    """The two biquads of the K-weighting at a sample rate, as (b0, b1, b2, a0, a1, a2).

    The filters are defined by their analogue prototypes (a +4 dB shelf around 1.7 kHz and
    a second-order high-pass at 38 Hz); deriving them per rate keeps the meter right for
    any rate, not only the 48 kHz for which the standard prints the coefficients."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10.0 ** (gain_db / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
             (vh - vb * k / q + k * k) / a0, 1.0, 2.0 * (k * k - 1.0) / a0,
             (1.0 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    highpass = (1.0, -2.0, 1.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return shelf, highpass


def read_samples(sox, path, effects=()):
    """The file as mono 32-bit floats at its own rate, after the given sox effects."""
    rate = int(float(subprocess.run([sox, "--i", "-r", path], check=True, capture_output=True,
                                    text=True).stdout.strip()))
    raw = subprocess.run([sox, "-V1", path, "-t", "f32", "-c", "1", "-"] + list(effects),
                         check=True, capture_output=True).stdout
    samples = array.array("f")
    samples.frombytes(raw)
    if sys.byteorder != "little":
        samples.byteswap()
    return samples, rate


def integrated_loudness(weighted, rate):
    """Gated loudness of K-weighted mono samples; -inf for silence or a clip too short to
    hold one block."""
    block = int(round(BLOCK_SECONDS * rate))
    step = int(round(STEP_SECONDS * rate))
    if len(weighted) < block:
        return float("-inf")
    # Squares summed per step, then each block is four consecutive steps.
    steps = [sum(x * x for x in weighted[i:i + step]) for i in range(0, len(weighted) - step + 1, step)]
    per_block = block // step
    powers = [sum(steps[i:i + per_block]) / block for i in range(len(steps) - per_block + 1)]

    def lufs(power):
        return -0.691 + 10.0 * math.log10(power) if power > 0 else float("-inf")

    kept = [p for p in powers if lufs(p) > ABSOLUTE_GATE]
    if not kept:
        return float("-inf")
    threshold = lufs(sum(kept) / len(kept)) + RELATIVE_GATE
    kept = [p for p in kept if lufs(p) > threshold]
    return lufs(sum(kept) / len(kept))


def measure(path, sox="sox"):
    """(integrated loudness in LUFS, sample peak in dBFS, length in seconds) of a file."""
    plain, rate = read_samples(sox, path)
    peak = max((abs(x) for x in plain), default=0.0)
    shelf, highpass = k_weighting(rate)
    # sox keeps its samples in fixed point between effects: a quarter of the level leaves
    # room for the shelf's boost of a signal near full scale; the quarter is added back.
    effects = ["vol", "0.25", "biquad"] + ["%.17g" % c for c in shelf] + ["biquad"] + ["%.17g" % c for c in highpass]
    weighted, _ = read_samples(sox, path, effects)
    peak_db = 20.0 * math.log10(peak) if peak > 0 else float("-inf")
    return integrated_loudness(weighted, rate) + 20.0 * math.log10(4.0), peak_db, len(plain) / rate


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sox", default="sox")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    for path in args.files:
        loudness, peak, length = measure(path, args.sox)
        print("%7.2f LUFS  peak %6.2f dBFS  %5.2f s  %s" % (loudness, peak, length, path))


if __name__ == "__main__":
    main()
