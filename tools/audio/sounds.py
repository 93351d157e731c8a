#!/usr/bin/env python3
"""The game's short sounds, written as MP3 files into the folder given on the command line
(the widget theme's button sound goes to its theme/ subfolder)."""
import os
import sys

import numpy as np

import synth
from synth import band, decay, noise, timeline


def fit(*parts):
    """Sums signals of different lengths, each given as (start seconds, signal)."""
    end = max(synth.seconds(start) + len(sig) for start, sig in parts)
    out = np.zeros(end)
    for start, sig in parts:
        begin = synth.seconds(start)
        out[begin:begin + len(sig)] += sig
    return out


def tone(freq, duration, time_constant, attack=0.001):
    t = timeline(duration)
    return np.sin(2 * np.pi * freq * t) * decay(duration, time_constant, attack)


def sweep(f0, f1, duration, time_constant):
    """Sine gliding exponentially from f0 to f1."""
    t = timeline(duration)
    freq = f0 * (f1 / f0) ** (t / duration)
    return np.sin(2 * np.pi * np.cumsum(freq) / synth.RATE) * decay(duration, time_constant)


def tick(low, high, duration, time_constant):
    """A burst of filtered noise: the sound of two hard things touching."""
    return band(noise(duration), low, high) * decay(duration, time_constant, 0.0005)


def bell(freq, duration):
    t = timeline(duration)
    return synth.partials(freq, t, [1, 2.76, 5.4, 8.93], [1.0, 0.45, 0.2, 0.08],
                          [0.55, 0.25, 0.12, 0.06]) * np.minimum(t / 0.001, 1)


def clicker():
    """Crisp button press: a sharp tick with a short bright ping."""
    return fit((0, tick(2000, 12000, 0.05, 0.004)), (0, 0.5 * tone(3200, 0.08, 0.015)))


def click_soft():
    """Back button: a rounder, lower tock."""
    return fit((0, sweep(1100, 700, 0.09, 0.02)), (0, 0.3 * tick(800, 5000, 0.03, 0.003)))


def click_pop():
    """Game-screen menu buttons: a short upward pop."""
    return fit((0, sweep(500, 1300, 0.07, 0.025)), (0, 0.25 * tick(1500, 8000, 0.02, 0.002)))


def widget_button():
    """Dialog buttons: a soft two-partial pluck."""
    t = timeline(0.18)
    pluck = np.sin(2 * np.pi * 1320 * t) + 0.3 * np.sin(2 * np.pi * 2640 * t) * np.exp(-t / 0.02)
    return pluck * decay(0.18, 0.04, 0.002)


def clock_tick():
    """Count-down step: a metallic clock tick on a small wooden body."""
    t = timeline(0.3)
    ring = synth.partials(2500, t, [1, 1.48, 2.04], [1.0, 0.7, 0.4], [0.03, 0.025, 0.02])
    return fit((0, 0.6 * tick(3000, 9000, 0.03, 0.003)), (0, 0.5 * ring),
               (0, 0.4 * tone(700, 0.08, 0.015)))


def heartbeat():
    """Last seconds of a challenge: lub-dub, well inside one second."""
    def thump(strength):
        return strength * fit((0, sweep(75, 38, 0.25, 0.07)), (0, 0.2 * tick(60, 400, 0.05, 0.01)))
    return fit((0, thump(1.0)), (0.27, thump(0.7)), (0.8, np.zeros(10)))


def card_tap():
    """A card put down on the felt."""
    return fit((0, tick(1200, 6000, 0.06, 0.008)), (0, 0.6 * sweep(220, 120, 0.06, 0.015)))


def card_pick():
    """A card lifted: a short papery flick."""
    d = 0.09
    t = timeline(d)
    env = np.sin(np.pi * np.clip(t / d, 0, 1)) ** 2
    return 0.8 * band(noise(d), 2500, 9000) * env + 0.4 * tick(1500, 7000, d, 0.004)


def card_send():
    """A card sent to a cell by a tap: a quick rising swish and a light landing."""
    d = 0.16
    t = timeline(d)
    swish = band(noise(d), 1500, 8000) * np.sin(np.pi * t / d) ** 3
    return fit((0, 0.7 * swish), (0.13, card_tap() * 0.6))


def home_chime():
    """A card reaching a home cell: two bright bell notes, a fifth apart."""
    c6, g6 = synth.midi_hz(84), synth.midi_hz(91)
    return fit((0, 0.7 * bell(c6, 1.2)), (0.08, 0.55 * bell(g6, 1.1)))


def camera_shutter():
    """Shutter: a snap, a short mechanical whirr, a second snap."""
    d = 0.06
    t = timeline(d)
    whirr = band(noise(d), 600, 3000) * (0.4 + 0.6 * (np.sin(2 * np.pi * 180 * t) > 0)) * 0.3
    return fit((0, tick(1500, 10000, 0.03, 0.003)), (0.02, whirr),
               (0.09, 0.8 * tick(1000, 8000, 0.04, 0.004)), (0.09, 0.3 * tone(400, 0.05, 0.01)))


SOUNDS = {
    "clickerx.mp3": clicker,
    "click1.mp3": click_soft,
    "click2.mp3": click_pop,
    "theme/snd_button.mp3": widget_button,
    "clock.mp3": clock_tick,
    "heartBit.mp3": heartbeat,
    "cardtap.mp3": card_tap,
    "token2.mp3": card_pick,
    "select1.mp3": card_send,
    "home.mp3": home_chime,
    "camera.mp3": camera_shutter,
}


def main():
    folder = sys.argv[1]
    for name, make in SOUNDS.items():
        signal = synth.normalise(make(), 0.8)
        fade = min(len(signal), synth.seconds(0.005))
        signal[-fade:] *= np.linspace(1, 0, fade)  # no click at the very end
        effects = ("reverb", "25", "50", "30", "100", "0", "-8") if name == "home.mp3" else ()
        synth.encode(signal, os.path.join(folder, name), 96, effects)


if __name__ == "__main__":
    main()
