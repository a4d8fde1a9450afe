#!/usr/bin/env python3
"""Synthesises the menu sounds of the shipped themes.

Writes four sound sets, each with one WAV file per theme sound event, as
<output>/<set>/<event>.wav: 48 kHz, mono, 16-bit PCM, 20 to 400 ms long, faded in from silence
and out to silence, peaks at or below -3 dBFS. Only the standard library is used, and only
arithmetic that IEEE 754 rounds the same on every machine (no libm sine or exponent), so every run
writes the same bytes.

    tools/make-menu-sounds.py [OUTPUT]

OUTPUT defaults to Plugins/TavroSettings/Resources/TavroSettings/sounds of this repository.
"""

import math
import os
import sys
import wave

RATE = 48000
FULL_SCALE = 32767

EVENTS = ("hover", "move", "confirm", "back", "toggle_on", "toggle_off", "tick", "tab", "error",
          "open", "close", "capture", "captured", "apply", "reset")

# A note: (start s, length s, start Hz, end Hz, level). Frequencies are those of the "crisp" set;
# each set scales them by its own pitch.
SCORES = {
    "hover": [(0.000, 0.026, 2400, 2380, 1.0)],
    "move": [(0.000, 0.034, 1760, 1680, 1.0)],
    "tick": [(0.000, 0.022, 3000, 2900, 1.0)],
    "confirm": [(0.000, 0.070, 880, 880, 0.8), (0.050, 0.110, 1320, 1320, 1.0)],
    "back": [(0.000, 0.070, 1175, 1175, 0.9), (0.050, 0.100, 784, 784, 1.0)],
    "toggle_on": [(0.000, 0.060, 990, 1480, 1.0)],
    "toggle_off": [(0.000, 0.060, 1480, 990, 1.0)],
    "tab": [(0.010, 0.045, 1320, 1240, 1.0)],
    "error": [(0.000, 0.090, 220, 212, 1.0), (0.110, 0.110, 208, 196, 1.0)],
    "open": [(0.000, 0.200, 440, 880, 1.0), (0.060, 0.160, 1320, 1760, 0.45)],
    "close": [(0.000, 0.170, 880, 440, 1.0), (0.000, 0.110, 1760, 1320, 0.35)],
    "capture": [(0.000, 0.300, 660, 660, 1.0)],
    "captured": [(0.000, 0.060, 1320, 1320, 0.8), (0.060, 0.120, 1760, 1760, 1.0)],
    "apply": [(0.000, 0.090, 660, 660, 0.8), (0.065, 0.090, 830, 830, 0.85), (0.130, 0.100, 990, 990, 0.9),
              (0.195, 0.150, 1320, 1320, 1.0)],
    "reset": [(0.000, 0.080, 990, 990, 1.0), (0.070, 0.080, 830, 830, 0.95), (0.140, 0.130, 660, 660, 0.9)],
}

# Peak of each event as a fraction of full scale: every one stays under -3 dBFS (0.7079).
PEAKS = {
    "hover": 0.20, "move": 0.25, "tick": 0.22, "confirm": 0.42, "back": 0.38, "toggle_on": 0.36,
    "toggle_off": 0.34, "tab": 0.32, "error": 0.45, "open": 0.34, "close": 0.32, "capture": 0.28,
    "captured": 0.42, "apply": 0.45, "reset": 0.40,
}

# Events with a rough edge (odd harmonics), a noise swish, or a slow pulse.
BUZZ = {"error"}
SWISH = {"tab", "open", "close"}
PULSE = {"capture"}

# The timbre of each set.
SETS = {
    # Clean sine blips with a touch of second harmonic and a noise click just after the onset.
    "crisp": dict(pitch=1.0, wave="sine", partials=((2.0, 0.18),), attack=0.0025, shape=3, click=0.35,
                  lowpass=1.0, echo=None, steps=0.0, swish=0.25),
    # Warm, rounded mallet tones, an octave down, softer attack.
    "soft": dict(pitch=0.5, wave="sine", partials=((4.0, 0.22), (3.0, 0.08)), attack=0.005, shape=2, click=0.0,
                 lowpass=0.35, echo=None, steps=0.0, swish=0.12),
    # Square-wave chip tones whose glides move in steps, as an old sound chip's would.
    "chip": dict(pitch=0.5, wave="square", partials=(), attack=0.002, shape=1, click=0.0,
                 lowpass=0.55, echo=None, steps=0.016, swish=0.3),
    # Low, detuned tones with a sub-octave and an echo.
    "deep": dict(pitch=0.4, wave="sine", partials=((1.006, 0.6), (0.5, 0.35)), attack=0.008, shape=2, click=0.0,
                 lowpass=0.22, echo=(0.085, 0.38), steps=0.0, swish=0.18),
}

FADE_OUT = 0.004  # seconds of the closing fade to silence
MAX_LENGTH = 0.400
MIN_LENGTH = 0.020
TWO_PI = 6.283185307179586


def sine(cycles):
    """sin(2 pi cycles) from a polynomial, the same on every machine."""
    x = cycles - math.floor(cycles)
    if x >= 0.5:
        x -= 1.0
    if x > 0.25:
        x = 0.5 - x
    elif x < -0.25:
        x = -0.5 - x
    t = x * TWO_PI
    t2 = t * t
    return t * (1.0 + t2 * (-1.0 / 6.0 + t2 * (1.0 / 120.0 + t2 * (-1.0 / 5040.0 + t2 * (
        1.0 / 362880.0 + t2 * (-1.0 / 39916800.0 + t2 * (1.0 / 6227020800.0)))))))


def square(cycles):
    x = cycles - math.floor(cycles)
    return 1.0 if x < 0.5 else -1.0


class Noise:
    """A 32-bit xorshift generator: white noise in -1..1."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s / 2147483648.0 - 1.0


def power(base, exponent):
    result = 1.0
    for _ in range(exponent):
        result *= base
    return result


def envelope(t, length, attack, shape):
    """Rises linearly from silence over the attack, then falls to silence at the end of the note."""
    if t < 0.0 or t >= length:
        return 0.0
    if t < attack:
        return t / attack
    return power(1.0 - (t - attack) / (length - attack), shape)


def render_note(buffer, note, timbre, event):
    start, length, f0, f1, level = note
    pitch = timbre["pitch"]
    f0 *= pitch
    f1 *= pitch
    first = int(start * RATE)
    count = int(length * RATE)
    phases = [0.0] * (1 + len(timbre["partials"]) + 2)
    oscillator = square if timbre["wave"] == "square" else sine
    for i in range(count):
        t = i / RATE
        progress = t / length
        if timbre["steps"] > 0.0:
            progress = math.floor(t / timbre["steps"]) * timbre["steps"] / length
        frequency = f0 + (f1 - f0) * progress
        amplitude = level * envelope(t, length, timbre["attack"], timbre["shape"])
        if event in PULSE:
            amplitude *= 0.6 + 0.4 * sine(t * 12.0 - 0.25)
        phases[0] += frequency / RATE
        value = oscillator(phases[0])
        for k, (ratio, gain) in enumerate(timbre["partials"]):
            phases[k + 1] += frequency * ratio / RATE
            # Upper partials die away faster than the fundamental, as a struck bar's do.
            fade = 1.0 - progress if ratio > 1.5 else 1.0
            value += gain * fade * sine(phases[k + 1])
        if event in BUZZ:
            phases[-2] += frequency * 3.0 / RATE
            phases[-1] += frequency * 5.0 / RATE
            value += 0.45 * sine(phases[-2]) + 0.2 * sine(phases[-1])
        index = first + i
        if index < len(buffer):
            buffer[index] += amplitude * value


def render_noise(buffer, start, length, level, seed, cutoff):
    """A band of filtered noise that swells and fades: the swish of a tab or a panel."""
    noise = Noise(seed)
    low = 0.0
    first = int(start * RATE)
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        low += cutoff * (noise.next() - low)
        swell = t / length
        index = first + i
        if index < len(buffer):
            buffer[index] += level * 4.0 * swell * (1.0 - swell) * low


def synthesise(set_name, event):
    timbre = SETS[set_name]
    notes = SCORES[event]
    end = max(start + length for start, length, _, _, _ in notes)
    # Short events keep one echo, longer ones two.
    tail = timbre["echo"][0] * (1.0 if end < 0.06 else 2.0) if timbre["echo"] else 0.0
    length = min(max(end + tail + FADE_OUT, MIN_LENGTH), MAX_LENGTH)
    buffer = [0.0] * int(length * RATE)
    for note in notes:
        render_note(buffer, note, timbre, event)
    seed = (EVENTS.index(event) + 1) * 2654435761 + sorted(SETS).index(set_name) * 40503
    if timbre["click"] > 0.0:
        render_noise(buffer, 0.001, 0.004, timbre["click"], seed, 0.9)
    if event in SWISH and timbre["swish"] > 0.0:
        render_noise(buffer, 0.0, min(end, 0.12), timbre["swish"], seed + 7, 0.3)
    if timbre["lowpass"] < 1.0:
        low = 0.0
        for i, value in enumerate(buffer):
            low += timbre["lowpass"] * (value - low)
            buffer[i] = low
    if timbre["echo"]:
        delay = int(timbre["echo"][0] * RATE)
        gain = timbre["echo"][1]
        for i in range(delay, len(buffer)):
            buffer[i] += gain * buffer[i - delay]
    # The closing fade, so that the last sample is silence whatever the echo left.
    fade = int(FADE_OUT * RATE)
    for i in range(fade):
        buffer[len(buffer) - 1 - i] *= i / fade
    buffer[0] = 0.0
    peak = max(abs(value) for value in buffer)
    scale = PEAKS[event] / peak if peak > 0.0 else 0.0
    samples = bytearray()
    for value in buffer:
        sample = math.floor(value * scale * FULL_SCALE + 0.5)
        sample = max(-FULL_SCALE, min(FULL_SCALE, sample))
        samples += int(sample).to_bytes(2, "little", signed=True)
    return bytes(samples)


def write_wave(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = argv[1] if len(argv) > 1 else os.path.join(
        root, "Plugins", "TavroSettings", "Resources", "TavroSettings", "sounds")
    for set_name in sorted(SETS):
        folder = os.path.join(output, set_name)
        os.makedirs(folder, exist_ok=True)
        for event in EVENTS:
            write_wave(os.path.join(folder, event + ".wav"), synthesise(set_name, event))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
