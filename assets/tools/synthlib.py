"""A very small synthesizer: instruments that add notes into a mono float buffer, a few
filters, and WAV/OGG output. Plain Python (no numpy), so it runs wherever python3 does.

Buffers are lists of floats at RATE samples per second. A buffer made with loop=True is a
ring: a note that rings past the end continues at the start, and the reverb wraps the same
way, so the music loops without a seam.
"""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI note number."""
    pitch = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


class Buffer:
    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.data = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        """Mixes samples in at sample index start (wrapping when the buffer loops)."""
        d, n = self.data, self.n
        i = int(start)
        if self.loop:
            for s in samples:
                d[i % n] += s * gain
                i += 1
        else:
            for s in samples:
                if 0 <= i < n:
                    d[i] += s * gain
                i += 1


# --- Sources ------------------------------------------------------------------------------
def sine_partials(freq, seconds, partials, attack=0.005):
    """A sum of decaying sines: partials is a list of (ratio, amplitude, decay seconds).

    Each sine is produced by the two-term recurrence and each envelope by a running
    product, which keeps pure Python fast enough for whole pieces of music.
    """
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, amp, decay in partials:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        w = TWO_PI * f / RATE
        c = 2.0 * math.cos(w)
        y1, y2 = math.sin(-w) * amp, math.sin(-2 * w) * amp
        k = math.exp(-1.0 / (decay * RATE))
        env = 1.0
        for i in range(n):
            y = c * y1 - y2
            y2, y1 = y1, y
            out[i] += y * env
            env *= k
    a = int(attack * RATE)
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def pluck(freq, seconds, brightness=0.5, seed=1):
    """Karplus-Strong plucked string: a soft harp-like tone."""
    rng = random.Random(seed)
    period = max(2, int(round(RATE / freq)))
    ring = [rng.uniform(-1, 1) for _ in range(period)]
    # Soften the initial burst; a darker start gives a rounder pluck.
    for _ in range(int(3 * (1 - brightness)) + 1):
        ring = [(ring[i] + ring[i - 1]) * 0.5 for i in range(period)]
    n = int(seconds * RATE)
    out = [0.0] * n
    damp = 0.4985 + 0.001 * brightness
    j = 0
    for i in range(n):
        nxt = (j + 1) % period
        v = ring[j]
        out[i] = v
        ring[j] = (v + ring[nxt]) * damp
        j = nxt
    return out


def pad(freq, seconds, attack=0.4, release=0.8, detune=0.004, voices=2):
    """A soft sustained chord tone: detuned sines with a touch of the octave."""
    total = seconds + release
    n = int(total * RATE)
    out = [0.0] * n
    for v in range(voices):
        spread = (v - (voices - 1) / 2) * detune
        for ratio, amp in ((1.0, 1.0), (2.0, 0.18)):
            w = TWO_PI * freq * ratio * (1 + spread) / RATE
            c = 2.0 * math.cos(w)
            ph = v * 1.7
            y1, y2 = math.sin(ph - w) * amp, math.sin(ph - 2 * w) * amp
            for i in range(n):
                y = c * y1 - y2
                y2, y1 = y1, y
                out[i] += y
    a, s = int(attack * RATE), int(seconds * RATE)
    r = max(1, n - s)
    scale = 1.0 / voices
    for i in range(n):
        if i < a:
            e = i / a
        elif i < s:
            e = 1.0
        else:
            e = max(0.0, 1.0 - (i - s) / r)
        out[i] *= e * e * scale if i >= s else e * scale
    return out


def glide(f0, f1, seconds, shape="sine", vibrato=0.0, vib_rate=8.0, curve=1.0):
    """A tone whose pitch moves from f0 to f1 (exponentially), with optional vibrato."""
    n = int(seconds * RATE)
    out = [0.0] * n
    ph = 0.0
    ratio = f1 / f0
    for i in range(n):
        t = i / n
        f = f0 * ratio ** (t ** curve)
        if vibrato:
            f *= 1 + vibrato * math.sin(TWO_PI * vib_rate * i / RATE)
        ph += TWO_PI * f / RATE
        if shape == "sine":
            out[i] = math.sin(ph)
        elif shape == "triangle":
            x = (ph / TWO_PI) % 1.0
            out[i] = 4 * abs(x - 0.5) - 1
        else:  # a mellow square: odd harmonics rolled off
            out[i] = math.sin(ph) + math.sin(3 * ph) / 5 + math.sin(5 * ph) / 12
    return out


def noise(seconds, seed=7):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


# --- Shaping ------------------------------------------------------------------------------
def envelope(samples, attack, decay_to_end=True, hold=0.0, curve=2.0):
    """Attack ramp, optional hold, then a fall to silence at the end."""
    n = len(samples)
    a, h = int(attack * RATE), int(hold * RATE)
    out = []
    for i, s in enumerate(samples):
        if i < a:
            e = i / a
        elif i < a + h or not decay_to_end:
            e = 1.0
        else:
            rest = n - a - h
            e = (1.0 - (i - a - h) / rest) ** curve if rest > 0 else 0.0
        out.append(s * e)
    return out


def exp_decay(samples, seconds):
    k = math.exp(-1.0 / (seconds * RATE))
    e = 1.0
    out = []
    for s in samples:
        out.append(s * e)
        e *= k
    return out


def lowpass(samples, cutoff):
    """One-pole lowpass; cutoff may be a number or a function of the time in seconds."""
    out = []
    y = 0.0
    fixed = not callable(cutoff)
    if fixed:
        a = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    for i, s in enumerate(samples):
        if not fixed:
            a = 1.0 - math.exp(-TWO_PI * cutoff(i / RATE) / RATE)
        y += a * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    lp = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, lp)]


def mix(*tracks):
    n = max(len(t) for t, _ in tracks)
    out = [0.0] * n
    for t, g in tracks:
        for i, s in enumerate(t):
            out[i] += s * g
    return out


def delay_into(buf, seconds, feedback, wet, passes=3):
    """A feedback echo over a Buffer; on a looping buffer it wraps, so the echoes of the
    last bar sound over the first and the loop joins without a seam."""
    d = buf.data
    n = buf.n
    k = int(seconds * RATE)
    dry = d[:]
    echo = [0.0] * n
    # Each pass adds one more round of wrapped echoes; a few passes settle the ring.
    for _ in range(passes if buf.loop else 1):
        for i in range(n):
            j = i - k
            if j >= 0:
                src = dry[j] + echo[j] * feedback
            elif buf.loop:
                src = dry[j + n] + echo[j + n] * feedback
            else:
                src = 0.0
            echo[i] = src
    for i in range(n):
        d[i] = dry[i] + wet * echo[i]


def finish(samples, peak=0.89):
    """Gentle soft clip and normalization to the given peak."""
    m = max((abs(s) for s in samples), default=0.0)
    if m == 0:
        return samples
    g = 1.0 / m
    out = [math.tanh(1.2 * s * g) for s in samples]
    m2 = max(abs(s) for s in out)
    return [s * peak / m2 for s in out]


# --- Output -------------------------------------------------------------------------------
def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in samples:
            v = int(max(-1.0, min(1.0, s)) * 32767)
            frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


def write_ogg(path, samples, sox="sox", quality=4):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        write_wav(wav, samples)
        subprocess.run([sox, "-V1", wav, "-C", str(quality), path], check=True)
