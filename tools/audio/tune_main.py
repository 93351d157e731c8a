#!/usr/bin/env python3
"""The menu music: a relaxed lounge tune in C major, 16 bars at 96 beats a minute (40 s), that
loops seamlessly. Vibraphone melody, electric-piano chords, round bass, brushed drums."""
import sys

import synth
from synth import Mix, note, phrase

BPM = 96
BEAT = 60.0 / BPM
BARS = 16

# One chord per half bar (two entries per bar); voicings written out around middle C.
VOICINGS = {
    "Cmaj7": ("C3", "E4 G4 B4 D5"), "Am7": ("A2", "E4 G4 C5"), "Dm7": ("D3", "F4 A4 C5 E5"),
    "G7": ("G2", "F4 B4 D5"), "C6": ("C3", "E4 G4 A4 D5"), "Fmaj7": ("F2", "E4 A4 C5"),
    "Em7": ("E3", "D4 G4 B4"), "A7": ("A2", "G4 C#5 E5"), "G7sus": ("G2", "F4 C5 D5"),
}
CHORDS = [
    "Cmaj7 Cmaj7", "Am7 Am7", "Dm7 Dm7", "G7 G7", "Cmaj7 Cmaj7", "Am7 Am7", "Dm7 G7", "C6 C6",
    "Fmaj7 Fmaj7", "Em7 Em7", "Dm7 Dm7", "G7 G7", "Em7 A7", "Dm7 G7", "Cmaj7 Cmaj7", "G7sus G7",
]
MELODY = " ".join([
    "G4:.5 C5:.5 E5:1.5 D5:.5 E5:1", "C5:1.5 A4:.5 G4:2", "F4:.5 A4:.5 D5:1.5 C5:.5 D5:1",
    "B4:1.5 A4:.5 G4:2", "G4:.5 C5:.5 E5:1.5 D5:.5 G5:1", "A5:1.5 G5:.5 E5:2",
    "F5:1 E5:.5 D5:.5 B4:1 D5:1", "C5:3 r:1",
    "A4:.5 C5:.5 F5:1.5 E5:.5 C5:1", "B4:1.5 G4:.5 E5:2", "D5:.5 E5:.5 F5:1 A5:1 G5:1",
    "F5:1.5 E5:.5 D5:2", "G5:1 E5:1 C#5:1 E5:1", "F5:1 D5:1 B4:1 D5:1",
    "E5:1.5 D5:.5 C5:1 G4:1", "F4:.5 G4:.5 A4:.5 B4:.5 D5:2",
])


def at(beat):
    return beat * BEAT


def render():
    mix = Mix(BARS * 4 * BEAT)
    for beat, pitch, length in phrase(MELODY):
        if pitch is not None:
            accent = 1.0 if beat % 1 == 0 else 0.85
            mix.add(at(beat), synth.vibraphone(synth.midi_hz(pitch), length * BEAT * 0.95, accent),
                    pan=0.15, gain=0.9)
    for bar, pair in enumerate(CHORDS):
        for half, name in enumerate(pair.split()):
            root, upper = VOICINGS[name]
            start = bar * 4 + half * 2
            # Comping: on the half-bar and pushed onto the "and" after it.
            for offset, length, vel in ((0, 1.4, 0.8), (1.5, 0.45, 0.55)):
                for i, tone in enumerate(upper.split()):
                    mix.add(at(start + offset) + i * 0.008,
                            synth.electric_piano(synth.midi_hz(note(tone)), length * BEAT, vel),
                            pan=-0.3, gain=0.55)
            r = note(root)
            for offset, pitch, length in ((0, r, 1.4), (1.5, r + 7, 0.45)):
                mix.add(at(start + offset), synth.bass(synth.midi_hz(pitch), length * BEAT), gain=0.8)
    for beat in range(BARS * 4):
        if beat % 2 == 0:
            mix.add(at(beat), synth.kick(0.55), gain=0.7)
        else:
            mix.add(at(beat), synth.snare(0.5, brush=True), pan=0.1, gain=0.4)
        for eighth, vel in ((0, 0.6), (0.5, 0.35)):
            mix.add(at(beat + eighth), synth.hihat(vel), pan=0.35, gain=0.4)
    return synth.normalise(synth.reverb_wrapped(mix, room=45))


if __name__ == "__main__":
    synth.encode(render(), sys.argv[1], 128)
