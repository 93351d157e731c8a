#!/usr/bin/env python3
"""The win music: a bright fanfare in D major, 16 bars at 120 beats a minute (32 s), that loops
seamlessly. Brass melody, string pad, marching bass, timpani, snare; a glockenspiel doubles the
melody in the second half."""
import sys

import synth
from synth import Mix, note, phrase

BPM = 120
BEAT = 60.0 / BPM
BARS = 16

# Bass root and pad voicing of each chord; one chord a bar.
VOICINGS = {
    "D": ("D2", "D4 F#4 A4"), "G": ("G2", "D4 G4 B4"), "A": ("A2", "C#4 E4 A4"),
    "Bm": ("B2", "D4 F#4 B4"), "F#m": ("F#2", "C#4 F#4 A4"), "Em": ("E2", "E4 G4 B4"),
    "A7": ("A2", "C#4 E4 G4"),
}
CHORDS = "D D G A Bm G A D G A F#m Bm G Em A7 A7".split()
MELODY = " ".join([
    "D5:.5 D5:.5 D5:.5 F#5:.5 A5:2", "F#5:.5 A5:.5 D6:2 A5:1", "B5:1.5 A5:.5 G5:1 B5:1",
    "A5:2 G5:.5 F#5:.5 E5:1", "F#5:1.5 D5:.5 B4:1 D5:1", "G5:1.5 F#5:.5 E5:1 D5:1",
    "E5:1 A5:1 G5:1 E5:1", "D5:3 A4:1",
    "B4:.5 D5:.5 G5:2 B5:1", "A5:1.5 G5:.5 F#5:1 E5:1", "F#5:1 A5:1 C#6:1.5 A5:.5",
    "B5:2 F#5:1 D5:1", "G5:1 B5:1 D6:2", "E5:.5 G5:.5 B5:1 A5:1 G5:1",
    "A5:2 G5:1 E5:1", "E5:.5 F#5:.5 G5:.5 A5:.5 C#6:2",
])


def at(beat):
    return beat * BEAT


def render():
    mix = Mix(BARS * 4 * BEAT)
    for beat, pitch, length in phrase(MELODY):
        if pitch is None:
            continue
        hz = synth.midi_hz(pitch - 12)  # written an octave above the trumpets' sounding pitch
        accent = 1.0 if beat % 1 == 0 else 0.8
        mix.add(at(beat), synth.brass(hz, length * BEAT * 0.9, accent), pan=0.1, gain=1.0)
        mix.add(at(beat) + 0.012, synth.brass(hz * 0.5 * 1.0015, length * BEAT * 0.9, accent * 0.5),
                pan=-0.25, gain=0.6)
        if beat >= 32:
            mix.add(at(beat), synth.glockenspiel(synth.midi_hz(pitch + 12), 0.5, accent),
                    pan=0.4, gain=0.45)
    for bar, name in enumerate(CHORDS):
        root, upper = VOICINGS[name]
        for tone in upper.split():
            mix.add(at(bar * 4), synth.strings(synth.midi_hz(note(tone)), 4 * BEAT * 0.98),
                    pan=-0.35, gain=0.8)
        r = note(root)
        for offset, pitch in ((0, r), (1, r + 12), (2, r + 7), (3, r + 12)):
            mix.add(at(bar * 4 + offset), synth.bass(synth.midi_hz(pitch), BEAT * 0.6), gain=0.75)
        mix.add(at(bar * 4), synth.timpani(synth.midi_hz(r + 12), 0.9), gain=0.7)
        if bar % 4 == 3:  # a timpani pick-up into each new phrase
            mix.add(at(bar * 4 + 3.5), synth.timpani(synth.midi_hz(r + 12), 0.6), gain=0.6)
    for beat in range(BARS * 4):
        if beat % 2 == 0:
            mix.add(at(beat), synth.kick(0.6), gain=0.55)
        else:
            mix.add(at(beat), synth.snare(0.7), pan=0.1, gain=0.45)
        mix.add(at(beat + 0.5), synth.snare(0.3), pan=0.1, gain=0.35)
        mix.add(at(beat), synth.hihat(0.5), pan=0.35, gain=0.35)
    return synth.normalise(synth.reverb_wrapped(mix, room=55))


if __name__ == "__main__":
    synth.encode(render(), sys.argv[1], 128)
