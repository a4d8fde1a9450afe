#!/usr/bin/env python3
"""Checks the shipped menu sounds against the script that makes them.

    check_menu_sounds.py MAKE_SCRIPT SHIPPED_FOLDER

Runs the script into a scratch folder and requires the same files with the same bytes as the
shipped folder; then reads every shipped file with the wave module and requires 48 kHz mono
16-bit PCM, 20 to 400 ms, a peak at or below -3 dBFS and a fade from and to silence.
"""

import os
import subprocess
import sys
import tempfile
import wave

EVENTS = ("hover", "move", "confirm", "back", "toggle_on", "toggle_off", "tick", "tab", "error",
          "open", "close", "capture", "captured", "apply", "reset")
SETS = ("chip", "crisp", "deep", "soft")
PEAK_LIMIT = 23197  # -3 dBFS of 32767
EDGE = 48  # the first and last millisecond


def listing(folder):
    files = set()
    for root, _, names in os.walk(folder):
        for name in names:
            files.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return files


def read_samples(path):
    with wave.open(path, "rb") as wav:
        form = (wav.getnchannels(), wav.getsampwidth(), wav.getframerate(), wav.getcomptype())
        frames = wav.getnframes()
        data = wav.readframes(frames)
    samples = [int.from_bytes(data[i:i + 2], "little", signed=True) for i in range(0, len(data), 2)]
    return form, frames, samples


def check_file(path):
    problems = []
    form, frames, samples = read_samples(path)
    if form != (1, 2, 48000, "NONE"):
        problems.append("format %s, expected mono 16-bit 48000 Hz PCM" % (form,))
        return problems
    milliseconds = frames * 1000.0 / 48000
    if not 20.0 <= milliseconds <= 400.0:
        problems.append("lasts %.1f ms, expected 20 to 400 ms" % milliseconds)
    peak = max(abs(s) for s in samples) if samples else 0
    if peak == 0 or peak > PEAK_LIMIT:
        problems.append("peak %d, expected 1 to %d (-3 dBFS)" % (peak, PEAK_LIMIT))
    if samples and (samples[0] != 0 or samples[-1] != 0):
        problems.append("starts at %d and ends at %d, expected silence at both ends" % (samples[0], samples[-1]))
    if len(samples) > 2 * EDGE:
        start = max(abs(s) for s in samples[:EDGE])
        end = max(abs(s) for s in samples[-EDGE:])
        if start * 2 > peak or end * 2 > peak:
            problems.append("first or last millisecond reaches %d of peak %d: not faded" % (max(start, end), peak))
    return problems


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    script, shipped = argv[1], argv[2]
    failures = []
    expected = {"%s/%s.wav" % (s, e) for s in SETS for e in EVENTS}
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run([sys.executable, script, scratch], check=True)
        made = listing(scratch)
        if made != expected:
            failures.append("the script makes %s, expected %s" % (sorted(made ^ expected), "four sets of fifteen"))
        present = listing(shipped)
        for name in sorted(expected | present):
            if name not in present:
                failures.append("%s: not shipped" % name)
                continue
            if name not in expected:
                failures.append("%s: shipped but not made by the script" % name)
                continue
            with open(os.path.join(shipped, name), "rb") as a, open(os.path.join(scratch, name), "rb") as b:
                if a.read() != b.read():
                    failures.append("%s: differs from what the script makes; run %s" % (name, script))
            for problem in check_file(os.path.join(shipped, name)):
                failures.append("%s: %s" % (name, problem))
    for failure in failures:
        print(failure)
    checked = len(expected)
    print("%d sound files checked, %d problems" % (checked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
