#!/usr/bin/env python3
"""Speaks one line of text in a character's voice and writes it as OGG Vorbis.

usage: speak.py --speakers speakers.json --character N [--record voice.json]
                [--loudness -16] [--max-seconds 7] [tool paths] <text file> <output.ogg>
       speak.py --phonemes [--speakers speakers.json --character N] <text file>...

speakers.json gives, per character index ("0" the boy, "1" the girl), the engine and its
settings:

  "engine": "hts"        Festival reads the text (words, pronunciation, phrasing) and the
                         HTS engine speaks it with the statistical voice "voice" (a
                         Festival voice name). "halftones" raises the pitch, "alpha" moves
                         the formants (the voice was analysed at 0.45; less makes a shorter,
                         younger vocal tract, about 6 % higher formants per 0.01), "speed"
                         is the speaking rate (1 = the voice's own), "intonation" scales
                         how much the pitch moves (1 = the voice's own), "postfilter"
                         (0..1) sharpens the formants.
  "engine": "espeak-ng"  espeak-ng's formant synthesizer, for languages that have no better
                         voice: "voice", "pitch" (0-99), "speed" (words per minute), "gap",
                         and "shift", a pitch shift in cents done by sox, which moves the
                         formants up too and so sounds younger than espeak's pitch alone.

Whatever made it, every clip is finished the same way: the synthesizer's own silence
trimmed, a soft start and end, a gentle squeeze so quiet syllables stay audible over the
music, the same integrated loudness for all clips, and a little silence at both ends.
The finished file is measured again; the line fails (and leaves no output) when it is
clipped, is not at the loudness, or is longer than the longest a child will wait for.

--record writes what made the clip and what it measured, for the asset index.
--phonemes prints each word of the lines with the sounds the hts voice will say, so a
pronunciation can be checked by reading where it cannot be checked by ear.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

LOUDNESS = -16.0        # LUFS, integrated, of every finished clip
LOUDNESS_TOLERANCE = 0.5  # LU; the encoder moves the level a little
PEAK_CEILING = -1.0     # dBFS: the most a finished clip's peak may reach
LIMIT_MARGIN = 0.5      # dB under the ceiling where the limiter starts
LIMIT_PASSES = 4
MAX_SECONDS = 7.0
LEAD_IN = 0.08          # seconds of silence before the first word
TAIL = 0.15             # and after the last
# A synthesizer that writes 16-bit samples clips at full scale; more than this many
# samples that close to it means the voice itself came out clipped.
CLIP_LEVEL = 0.999
CLIPPED_SAMPLES = 2

# Words that Festival's US English lexicon says wrongly or does not know and guesses
# wrongly. Phones of the CMU set that the voice uses; syllables separated by ".", the
# vowel of each syllable marked 1 (main stress), 2 (secondary) or 0 (none). A word with a
# hyphen is said as one word.
PRONUNCIATIONS = {
    # The lexicon has it as "AN-ih-moan".
    "anemone": "ax0 . n eh1 . m ax0 . n iy0",
    # Guessed without the vowel of "angler".
    "anglerfish": "ae1 ng . g l er0 . f ih2 sh",
    # Guessed as "box-sfish", an onset English does not have.
    "boxfish": "b aa1 k s . f ih2 sh",
    # Guessed as "butter-fluh-fish".
    "butterflyfish": "b ah1 . t er0 . f l ay2 . f ih2 sh",
    # Guessed as "hatch-tfish", the second syllable lost.
    "hatchetfish": "hh ae1 . ch ax0 t . f ih2 sh",
    # Guessed with three equal stresses, "EYE-SAH-POD".
    "isopod": "ay1 . s ax0 . p aa2 d",
    # Guessed as "lie-own-fish".
    "lionfish": "l ay1 . ax0 n . f ih2 sh",
    # The lexicon's "mer-AY"; the eel is a "MOR-ay".
    "moray": "m ao1 . r ey2",
    # Guessed as "pa-ROTE-fish".
    "parrotfish": "p ae1 . r ax0 t . f ih2 sh",
    # Guessed as "ruh-lee PAH-lee".
    "roly-poly": "r ow1 . l iy0 . p ow1 . l iy0",
}

# The CMU phones (without the pauses), and which of them are vowels.
VOWELS = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "el", "em", "en", "er",
          "ey", "ih", "iy", "ow", "oy", "uh", "uw"}
CONSONANTS = {"b", "ch", "d", "dh", "dx", "f", "g", "hh", "hv", "jh", "k", "l", "m", "n",
              "nx", "ng", "p", "r", "s", "sh", "t", "th", "v", "w", "y", "z", "zh"}


def syllables(spelled):
    """A PRONUNCIATIONS entry as [(phones, stress)], checked."""
    out = []
    for syllable in spelled.split("."):
        phones, stress = [], None
        for token in syllable.split():
            m = re.fullmatch(r"([a-z]+)([012]?)", token)
            if not m or m.group(1) not in VOWELS | CONSONANTS:
                raise ValueError("%r: unknown phone %r" % (spelled, token))
            if m.group(2):
                if m.group(1) not in VOWELS or stress is not None:
                    raise ValueError("%r: stress on %r" % (spelled, token))
                stress = int(m.group(2))
            phones.append(m.group(1))
        if stress is None:
            raise ValueError("%r: a syllable without a marked vowel" % spelled)
        out.append((phones, stress))
    return out


def lexicon_word(word):
    """How a PRONUNCIATIONS key is written into the text and the lexicon: one word."""
    return word.replace("-", "")


def apply_table_words(text, table):
    """The text with the table's hyphenated words joined, so the tokenizer keeps them whole."""
    for word in table:
        if "-" in word:
            text = re.sub(r"\b%s\b" % re.escape(word), lexicon_word(word), text, flags=re.I)
    return text


def scheme_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def festival_program(voice, text, table, labels, info):
    """Festival commands that read the text with the voice's front end, write the context
    labels the HTS engine speaks from, and write the voice file and each word's sounds."""
    lines = ["(voice_%s)" % voice]
    for word, spelled in sorted(table.items()):
        sylls = " ".join("((%s) %d)" % (" ".join(p), s) for p, s in syllables(spelled))
        lines.append("(lex.add.entry '(%s nil (%s)))" % (scheme_string(lexicon_word(word)), sylls))
    lines += [
        "(set! utt (Utterance Text %s))" % scheme_string(apply_table_words(text, table)),
        # Everything the text-to-speech pipeline does except making the sound.
        "(Initialize utt) (Text utt) (Token_POS utt) (Token utt) (POS utt) (Phrasify utt)"
        " (Word utt) (Pauses utt) (Intonation utt) (PostLex utt) (Duration utt)"
        " (Int_Targets utt)",
        "(hts_dump_feats utt hts_feats_list %s)" % scheme_string(labels),
        "(set! ofd (fopen %s \"w\"))" % scheme_string(info),
        '(format ofd "%s\\n" (cadr (assoc "-m" hts_engine_params)))',
        # One line per word: the word, then per syllable its stress and its phones.
        "(mapcar (lambda (w)"
        '   (format ofd "%s" (item.name w))'
        "   (mapcar (lambda (syl)"
        '             (format ofd "\\t%s" (item.feat syl "stress"))'
        '             (mapcar (lambda (seg) (format ofd " %s" (item.name seg))) (item.daughters syl)))'
        "           (item.daughters (item.relation w 'SylStructure)))"
        '   (format ofd "\\n"))'
        " (utt.relation.items utt 'Word))",
        "(fclose ofd)",
    ]
    return "\n".join(lines) + "\n"


def run_festival(festival, voice, text, tmp):
    """(label file, voice file, [word: sounds]) for a line."""
    program = os.path.join(tmp, "line.scm")
    labels = os.path.join(tmp, "line.lab")
    info = os.path.join(tmp, "line.info")
    with open(program, "w", encoding="utf-8") as f:
        f.write(festival_program(voice, text, PRONUNCIATIONS, labels, info))
    done = subprocess.run([festival, "-b", program], capture_output=True, text=True)
    if done.returncode != 0 or not os.path.exists(info):
        sys.exit("festival could not read the line with the voice %s:\n%s" % (voice, done.stderr.strip()))
    with open(info, encoding="utf-8") as f:
        htsvoice, *words = f.read().splitlines()
    return labels, htsvoice, [spelled_word(w) for w in words]


def spelled_word(line):
    """A word line of the Festival program written the way PRONUNCIATIONS spells words."""
    word, *sylls = line.split("\t")
    spelled = []
    for syl in sylls:
        stress, *phones = syl.split()
        spelled.append(" ".join(p + stress if p in VOWELS else p for p in phones))
    return "%s: %s" % (word, " . ".join(spelled))


def synthesize_hts(args, speaker, text, tmp):
    labels, htsvoice, _ = run_festival(args.festival, speaker["voice"], text, tmp)
    raw = os.path.join(tmp, "raw.wav")
    subprocess.run([args.hts_engine, "-m", htsvoice,
                    "-fm", str(speaker.get("halftones", 0.0)),
                    "-a", str(speaker.get("alpha", 0.45)),
                    "-r", str(speaker.get("speed", 1.0)),
                    "-jf", str(speaker.get("intonation", 1.0)),
                    "-b", str(speaker.get("postfilter", 0.0)),
                    "-ow", raw, labels], check=True)
    return raw, ["highpass", "60"]


def synthesize_espeak(args, speaker, text, tmp):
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
    return raw, effects + ["sinc", "-8000"]


ENGINES = {"hts": synthesize_hts, "espeak-ng": synthesize_espeak}


def voice_name(speaker):
    return "%s %s" % (speaker["engine"], speaker["voice"])


def clipped_samples(sox, path):
    samples, _ = loudness.read_samples(sox, path)
    return sum(1 for x in samples if abs(x) >= CLIP_LEVEL)


def finish(args, raw, effects, out, tmp):
    """Trims, shapes and levels the synthesizer's output into the finished OGG; returns
    what the finished file measures."""
    if clipped_samples(args.sox, raw) > CLIPPED_SAMPLES:
        raise ValueError("the synthesizer's output is clipped")
    shaped = os.path.join(tmp, "shaped.wav")
    effects = effects + [
        # The synthesizer's own silence off both ends, then a soft start and end so the
        # line never starts or stops with a click.
        "silence", "1", "0.02", "0.2%", "reverse",
        "silence", "1", "0.02", "0.2%", "fade", "t", "0.06", "reverse",
        "fade", "t", "0.01",
        # A gentle squeeze: quiet syllables come up by up to 7 dB, loud ones stay, and
        # the near-silence between words is left alone rather than lifted into a hiss.
        "compand", "0.02,0.15", "6:-75,-75,-45,-38,-20,-20", "-5", "-90", "0.05",
        # The silence goes on before the level is measured: it counts in a short line.
        "pad", str(LEAD_IN), str(TAIL)]
    subprocess.run([args.sox, "-V1", raw, "-e", "floating-point", "-b", "32", "-c", "1", shaped]
                   + effects, check=True)
    level, peak, _ = loudness.measure(shaped, args.sox)
    gain = args.loudness - level
    for attempt in range(LIMIT_PASSES):
        if peak + gain <= PEAK_CEILING - LIMIT_MARGIN:
            break
        # A line with a few sharp peaks: hold them down before raising the level (sox
        # would clip them at full scale otherwise), then level again. Holding the peaks
        # makes the line a little quieter, so the new level may ask for another pass.
        limited = os.path.join(tmp, "limited%d.wav" % attempt)
        subprocess.run([args.sox, "-V1", shaped, "-e", "floating-point", "-b", "32", limited]
                       + limiter(PEAK_CEILING - LIMIT_MARGIN - gain), check=True)
        shaped = limited
        level, peak, _ = loudness.measure(shaped, args.sox)
        gain = args.loudness - level
    if peak + gain > PEAK_CEILING:
        raise ValueError("at %.1f LUFS its peak would be %.1f dBFS" % (args.loudness, peak + gain))
    subprocess.run([args.sox, "-V1", shaped, "-c", "1", "-C", "4", out,
                    "gain", "%.3f" % gain], check=True)
    return loudness.measure(out, args.sox)


def limiter(threshold):
    """sox effects that keep peaks near the threshold (dBFS): below it nothing changes,
    above it the level rises by a tenth as much. It follows the peaks at once (an
    averaging attack lets the first wave of a plosive through) and lets go over 80 ms,
    so the few waves it holds down do not flutter."""
    top = threshold + (0.0 - threshold) / 10.0
    return ["compand", "0,0.08", "-90,-90,%.2f,%.2f,0,%.2f" % (threshold, threshold, top),
            "0", "-90", "0.001"]


def check(args, measured):
    level, peak, length = measured
    problems = []
    if abs(level - args.loudness) > LOUDNESS_TOLERANCE:
        problems.append("its loudness is %.1f LUFS, not %.1f" % (level, args.loudness))
    if peak > PEAK_CEILING + 0.5:
        problems.append("its peak is %.1f dBFS" % peak)
    if length > args.max_seconds:
        problems.append("it lasts %.2f s, longer than %.0f s: shorten the line"
                        % (length, args.max_seconds))
    return problems


def read_text(path):
    with open(path, encoding="utf-8") as f:
        # One spoken line; line breaks in the file are just for editing.
        return " ".join(f.read().split())


def speaker_of(args):
    with open(args.speakers, encoding="utf-8") as f:
        speaker = json.load(f)[args.character]
    if speaker.get("engine") not in ENGINES:
        sys.exit("%s: character %s has no known engine (%s)"
                 % (args.speakers, args.character, ", ".join(sorted(ENGINES))))
    # The Festival voice name becomes part of a Festival command.
    if speaker["engine"] == "hts" and not re.fullmatch(r"[A-Za-z0-9_]+", str(speaker.get("voice", ""))):
        sys.exit("%s: character %s: %r is not a Festival voice name"
                 % (args.speakers, args.character, speaker.get("voice")))
    return speaker


def print_phonemes(args):
    voice = "cmu_us_slt_arctic_hts"
    if args.speakers:
        speaker = speaker_of(args)
        if speaker["engine"] != "hts":
            sys.exit("--phonemes reads the hts voice's pronunciation only")
        voice = speaker["voice"]
    with tempfile.TemporaryDirectory() as tmp:
        for path in args.text:
            _, _, words = run_festival(args.festival, voice, read_text(path), tmp)
            print("%s\n  %s" % (path, "\n  ".join(words)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--festival", default="festival")
    ap.add_argument("--hts-engine", default="hts_engine")
    ap.add_argument("--espeak", default="espeak-ng")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--speakers")
    ap.add_argument("--character", default="0")
    ap.add_argument("--record", help="where to write the voice and measurements as JSON")
    ap.add_argument("--loudness", type=float, default=LOUDNESS, help="LUFS of every clip")
    ap.add_argument("--max-seconds", type=float, default=MAX_SECONDS)
    ap.add_argument("--phonemes", action="store_true")
    ap.add_argument("text", nargs="+", help="text file, then the output file")
    args = ap.parse_args()
    if args.phonemes:
        print_phonemes(args)
        return
    if len(args.text) != 2 or not args.speakers:
        ap.error("give --speakers, one text file and the output file")
    args.text, args.out = args.text
    speaker = speaker_of(args)
    text = read_text(args.text)
    if not text:
        sys.exit("%s is empty" % args.text)

    with tempfile.TemporaryDirectory() as tmp:
        raw, effects = ENGINES[speaker["engine"]](args, speaker, text, tmp)
        try:
            # Made in the scratch folder and copied only once checked, so a failed check
            # never leaves a clip that a later build would take for finished.
            part = os.path.join(tmp, "line.ogg")
            measured = finish(args, raw, effects, part, tmp)
            problems = check(args, measured)
        except ValueError as e:
            problems = [str(e)]
        if problems:
            sys.exit("%s (character %s): %s" % (args.text, args.character, "; ".join(problems)))
        shutil.copyfile(part, args.out)

    if args.record:
        level, peak, length = measured
        with open(args.record, "w", encoding="utf-8") as f:
            json.dump({"voice": voice_name(speaker), "character": int(args.character),
                       "loudness": round(level, 2), "peak": round(peak, 2),
                       "length": round(length, 3)}, f)
            f.write("\n")


if __name__ == "__main__":
    main()
