#!/usr/bin/env python3
"""Tests of the tools that make the spoken lines: the loudness meter, the pronunciation
table, the speaking itself and the voice fields of the asset index.

The parts that run Festival, the HTS engine, espeak-ng or sox are skipped on a machine
that does not have them (scripts/setup installs them all)."""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "tools")
sys.path.insert(0, TOOLS)
import loudness  # noqa: E402
import make_index  # noqa: E402
import speak  # noqa: E402

HAVE_SOX = shutil.which("sox") is not None
HAVE_HTS = HAVE_SOX and shutil.which("festival") is not None and shutil.which("hts_engine") is not None
HAVE_ESPEAK = HAVE_SOX and shutil.which("espeak-ng") is not None
HTS_VOICE = "cmu_us_slt_arctic_hts"


def tone(path, seconds, amplitude, rate=32000, then_silence=0.0, freq=997):
    sample = [] if path.endswith(".ogg") else ["-e", "floating-point", "-b", "32"]
    subprocess.run(["sox", "-V1", "-n", "-r", str(rate), "-c", "1"] + sample + [path, "synth", str(seconds),
                    "sine", str(freq), "vol", str(amplitude), "pad", "0", str(then_silence)], check=True)


@unittest.skipUnless(HAVE_SOX, "needs sox")
class LoudnessTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_a_sine_reads_what_the_standard_says_at_any_rate(self):
        # A full-scale 997 Hz sine reads -3.01 LUFS; the meter must agree whatever the
        # sample rate the voice comes at, and measure near-full-scale signals unclipped.
        for rate, amplitude in [(48000, 0.99), (32000, 0.5), (22050, 0.1), (16000, 0.9)]:
            with self.subTest(rate=rate, amplitude=amplitude):
                path = os.path.join(self.tmp, "sine.wav")
                tone(path, 3, amplitude, rate)
                level, peak, length = loudness.measure(path)
                self.assertAlmostEqual(level, -3.01 + 20 * math.log10(amplitude), delta=0.1)
                self.assertAlmostEqual(peak, 20 * math.log10(amplitude), delta=0.1)
                self.assertAlmostEqual(length, 3.0, delta=0.01)

    def test_pauses_do_not_make_a_line_quieter(self):
        # Long silence after the words is gated out, so a line with pauses is levelled
        # like the same words without them.
        plain = os.path.join(self.tmp, "plain.wav")
        paused = os.path.join(self.tmp, "paused.wav")
        tone(plain, 2, 0.3)
        tone(paused, 2, 0.3, then_silence=6)
        self.assertAlmostEqual(loudness.measure(paused)[0], loudness.measure(plain)[0], delta=0.5)

    def test_k_weighting_hears_the_highs_more_than_the_lows(self):
        low = os.path.join(self.tmp, "low.wav")
        high = os.path.join(self.tmp, "high.wav")
        tone(low, 2, 0.3, freq=60)
        tone(high, 2, 0.3, freq=4000)
        self.assertGreater(loudness.measure(high)[0], loudness.measure(low)[0] + 3)

    def test_silence_and_a_blip_shorter_than_a_block_have_no_loudness(self):
        for seconds, amplitude in [(2, 0.0), (0.2, 0.5)]:
            with self.subTest(seconds=seconds):
                path = os.path.join(self.tmp, "quiet.wav")
                tone(path, seconds, amplitude)
                self.assertEqual(loudness.measure(path)[0], float("-inf"))


class PronunciationTableTest(unittest.TestCase):
    def test_every_entry_is_well_formed(self):
        for word, spelled in speak.PRONUNCIATIONS.items():
            with self.subTest(word=word):
                sylls = speak.syllables(spelled)
                self.assertTrue(sylls)
                self.assertIn(1, [stress for _, stress in sylls], "no main stress")

    def test_malformed_entries_are_refused(self):
        for spelled in ["k ae1 tt", "k ae t", "k1 ae t", "k ae1 ae1 t", "k ae1 . t", "K AE1 T"]:
            with self.subTest(spelled=spelled):
                with self.assertRaises(ValueError):
                    speak.syllables(spelled)

    def test_hyphenated_table_words_are_joined_in_the_text(self):
        table = {"roly-poly": "r ow1 . l iy0 . p ow1 . l iy0", "moray": "m ao1 . r ey2"}
        for text, want in [("like a roly-poly bug", "like a rolypoly bug"),
                           ("Roly-poly!", "rolypoly!"),
                           ("a moray eel", "a moray eel"),
                           ("a holy-poly day", "a holy-poly day")]:
            with self.subTest(text=text):
                self.assertEqual(speak.apply_table_words(text, table), want)


@unittest.skipUnless(HAVE_HTS, "needs festival and hts_engine")
class FestivalFrontEndTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def words(self, text):
        return speak.run_festival("festival", HTS_VOICE, text, self.tmp)[2]

    def test_the_table_words_are_said_as_the_table_spells_them(self):
        # In a sentence, as the lines use them: the tokenizer must not split a table word
        # and the lexicon must not override it.
        for word, spelled in speak.PRONUNCIATIONS.items():
            with self.subTest(word=word):
                said = self.words("I am a %s." % word)
                self.assertIn("%s: %s" % (speak.lexicon_word(word), spelled), said)

    def test_quotes_and_backslashes_in_a_line_stay_text(self):
        # Festival reads the line out of a string in its own program: a quote that ended
        # the string early would leave the rest as commands.
        said = self.words('He said "hello" \\ and (waved).')
        self.assertEqual([w.split(":")[0] for w in said], ["He", "said", "hello", "\\", "and", "waved"])


@unittest.skipUnless(HAVE_SOX and (HAVE_HTS or HAVE_ESPEAK), "needs sox and a synthesizer")
class SpeakTest(unittest.TestCase):
    """speak.py run as the build runs it."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def speak(self, text, speaker, max_seconds=7):
        with open(os.path.join(self.tmp, "line.txt"), "w", encoding="utf-8") as f:
            f.write(text)
        with open(os.path.join(self.tmp, "speakers.json"), "w", encoding="utf-8") as f:
            json.dump({"0": speaker}, f)
        out = os.path.join(self.tmp, "line.ogg")
        record = os.path.join(self.tmp, "line.json")
        done = subprocess.run([sys.executable, os.path.join(TOOLS, "speak.py"),
                               "--speakers", os.path.join(self.tmp, "speakers.json"),
                               "--character", "0", "--record", record,
                               "--max-seconds", str(max_seconds),
                               os.path.join(self.tmp, "line.txt"), out],
                              capture_output=True, text=True)
        return done, out, record

    def speakers(self):
        out = []
        if HAVE_HTS:
            out.append({"engine": "hts", "voice": HTS_VOICE, "halftones": 7, "alpha": 0.41})
        if HAVE_ESPEAK:
            out.append({"engine": "espeak-ng", "voice": "en-us+f4", "pitch": 85, "shift": 200})
        return out

    def test_every_engine_comes_out_at_the_same_loudness_unclipped(self):
        # A single short word too: its lead-in and tail count in the measurement.
        for speaker in self.speakers():
            for text in ["Hooray! Three treasures! Well done!", "Wow!"]:
                with self.subTest(engine=speaker["engine"], text=text):
                    done, out, record = self.speak(text, speaker)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    level, peak, length = loudness.measure(out)
                    self.assertAlmostEqual(level, speak.LOUDNESS, delta=speak.LOUDNESS_TOLERANCE)
                    self.assertLessEqual(peak, speak.PEAK_CEILING + 0.5)
                    with open(record, encoding="utf-8") as f:
                        rec = json.load(f)
                    self.assertEqual(rec["voice"], "%s %s" % (speaker["engine"], speaker["voice"]))
                    self.assertAlmostEqual(rec["length"], length, delta=0.01)

    def test_a_line_too_long_fails_and_leaves_no_clip(self):
        for speaker in self.speakers():
            with self.subTest(engine=speaker["engine"]):
                done, out, record = self.speak("I am a clownfish. My stripes are orange and white!",
                                               speaker, max_seconds=1.5)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn("shorten the line", done.stderr)
                self.assertFalse(os.path.exists(out))
                self.assertFalse(os.path.exists(record))

    def test_an_unknown_engine_is_refused(self):
        done, out, _ = self.speak("Hello!", {"engine": "tape", "voice": "x"})
        self.assertNotEqual(done.returncode, 0)
        self.assertFalse(os.path.exists(out))


@unittest.skipUnless(HAVE_SOX, "needs sox")
class IndexVoiceFieldsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        tone(os.path.join(self.tmp, "a.ogg"), 2, 0.3)
        tone(os.path.join(self.tmp, "long.ogg"), 8, 0.3)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def index(self, rows, max_seconds=7):
        manifest = os.path.join(self.tmp, "manifest.tsv")
        with open(manifest, "w", encoding="utf-8") as f:
            f.write("".join("\t".join(r) + "\n" for r in rows))
        index = os.path.join(self.tmp, "index.json")
        done = subprocess.run([sys.executable, os.path.join(TOOLS, "make_index.py"),
                               "--max-voice-seconds", str(max_seconds), manifest, self.tmp, index],
                              capture_output=True, text=True)
        if done.returncode != 0:
            return None, done.stderr
        with open(index, encoding="utf-8") as f:
            return json.load(f)["clips"], ""

    def record(self, name, **fields):
        path = os.path.join(self.tmp, name)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(fields, f)
        return path

    def test_a_spoken_line_carries_its_voice_and_loudness_and_a_sound_does_not(self):
        rec = self.record("a.json", voice="hts %s" % HTS_VOICE, loudness=-16.02, peak=-3, length=2)
        clips, err = self.index([["clip", "Sounds_Intro/map1_0", "a.ogg", "map1.txt", rec],
                                 ["clip", "Effects/click", "a.ogg", "synth.py"]])
        self.assertEqual(err, "")
        self.assertEqual(clips["Sounds_Intro/map1_0"]["voice"], "hts %s" % HTS_VOICE)
        self.assertEqual(clips["Sounds_Intro/map1_0"]["loudness"], -16.02)
        self.assertNotIn("voice", clips["Effects/click"])

    def test_a_spoken_line_without_a_usable_record_or_too_long_stops_the_index(self):
        cases = [("missing", "a.ogg", os.path.join(self.tmp, "none.json"), "no usable voice record"),
                 ("no voice", "a.ogg", self.record("b.json", loudness=-16), "no usable voice record"),
                 ("not json", "a.ogg", self.record("c.json"), None),
                 ("too long", "long.ogg", self.record("d.json", voice="hts x", loudness=-16), "longer than 7 s")]
        with open(cases[2][2], "w", encoding="utf-8") as f:
            f.write("{")
        for name, clip, rec, message in cases:
            with self.subTest(name):
                clips, err = self.index([["clip", "Sound_Info_1/fish3", clip, "fish3.txt", rec]])
                self.assertIsNone(clips)
                self.assertIn(message or "no usable voice record", err)


if __name__ == "__main__":
    unittest.main()
