#!/usr/bin/env python3
# Generates the game's shipped sound clips (22.05 kHz mono 16-bit WAV) from code, so the
# sounds are reproducible and carry no third-party material. Standard library only.
# Run from anywhere: python3 assets/sounds/generate_sounds.py
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples):
    path = os.path.join(HERE, name + ".wav")
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 / peak if peak > 0.8 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def note(freq, t):
    # A soft tone: the fundamental with a little of its octave.
    return math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)


def music():
    # 20 s at 96 bpm-ish: 4 chords of 5 s, each arpeggiated in quarter notes; the loop ends
    # where it starts (every note fades out inside its own slot), so it repeats without a click.
    chords = [[220.0, 261.63, 329.63], [174.61, 220.0, 261.63], [196.0, 246.94, 293.66], [164.81, 207.65, 246.94]]
    beat = 0.625
    total = int(20.0 * RATE)
    out = [0.0] * total
    for i in range(32):
        chord = chords[(i // 8) % 4]
        freq = chord[i % 3] * (2 if i % 8 >= 6 else 1)
        start = int(i * beat * RATE)
        length = int(beat * RATE)
        for k in range(length):
            t = k / RATE
            env = min(1.0, t / 0.02) * math.exp(-3.0 * t) * (1 - k / length)
            out[start + k] += 0.35 * env * note(freq, t)
    # A quiet bass pad under each chord.
    for c in range(4):
        root = chords[c][0] / 2
        start = int(c * 5.0 * RATE)
        length = int(5.0 * RATE)
        for k in range(length):
            t = k / RATE
            env = math.sin(math.pi * k / length)
            out[start + k] += 0.2 * env * math.sin(2 * math.pi * root * t)
    return out


def shot(rng):
    length = int(0.18 * RATE)
    out = []
    low = 0.0
    for k in range(length):
        t = k / RATE
        noise = rng.uniform(-1, 1)
        low += 0.35 * (noise - low)
        thump = math.sin(2 * math.pi * (140 - 300 * t) * t)
        out.append(math.exp(-28 * t) * (0.7 * low + 0.5 * thump))
    return out


def explosion(rng):
    length = int(1.1 * RATE)
    out = []
    low = 0.0
    for k in range(length):
        t = k / RATE
        noise = rng.uniform(-1, 1)
        low += 0.08 * (noise - low)
        boom = math.sin(2 * math.pi * (60 - 25 * t) * t)
        env = min(1.0, t / 0.005) * math.exp(-3.2 * t)
        out.append(env * (1.6 * low + 0.6 * boom))
    return out


def click():
    length = int(0.045 * RATE)
    return [math.exp(-120 * (k / RATE)) * math.sin(2 * math.pi * 1800 * k / RATE) for k in range(length)]


def main():
    rng = random.Random(7)
    write("MusicLoop", music())
    write("Shot", shot(rng))
    write("Explosion", explosion(rng))
    write("ClickUI", click())


if __name__ == "__main__":
    main()
