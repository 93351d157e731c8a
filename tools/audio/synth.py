"""Small additive/FM synthesiser for the game's sounds and tunes.

Signals are mono or stereo numpy float arrays at RATE samples per second, nominally in [-1, 1].
Finished mixes go through sox (reverb, limiting) and are encoded to MP3 with lame.
"""
import functools
import os
import shutil
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
_rng = np.random.default_rng(20261222)  # fixed seed: the same sources give the same sounds


def seconds(n):
    return int(round(n * RATE))


def timeline(duration):
    return np.arange(seconds(duration)) / RATE


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """MIDI number of a name such as "C4", "F#5" or "Bb3"."""
    pitch = _NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


def noise(duration):
    return _rng.uniform(-1.0, 1.0, seconds(duration))


def band(signal, low, high, soft=0.15):
    """Band-pass by FFT with soft edges (low/high in Hz, 0 or None for no edge)."""
    spectrum = np.fft.rfft(signal)
    freqs = np.fft.rfftfreq(len(signal), 1.0 / RATE)
    gain = np.ones_like(freqs)
    if low:
        gain *= np.clip((freqs - low * (1 - soft)) / (low * 2 * soft), 0, 1)
    if high:
        gain *= np.clip((high * (1 + soft) - freqs) / (high * 2 * soft), 0, 1)
    return np.fft.irfft(spectrum * gain, len(signal))


def decay(duration, time_constant, attack=0.002):
    """Exponential decay with a short linear attack."""
    t = timeline(duration)
    return np.minimum(t / attack, 1.0) * np.exp(-t / time_constant)


def adsr(duration, attack, decay_time, sustain, release):
    """Envelope over duration seconds of held note plus release seconds of tail."""
    held = seconds(duration)
    tail = seconds(duration + release) - held  # so the length matches timeline(duration + release)
    a, d = max(1, seconds(attack)), max(1, seconds(decay_time))
    env = np.full(held, sustain, dtype=float)
    env[: min(a, held)] = np.linspace(0, 1, a)[: min(a, held)]
    if held > a:
        seg = min(d, held - a)
        env[a:a + seg] = np.linspace(1, sustain, d)[:seg]
    last = env[-1] if held else 0.0
    return np.concatenate([env, last * np.linspace(1, 0, tail) ** 2])


def partials(freq, t, ratios, amps, decays=None, phase_jitter=True):
    """Sum of sine partials at freq * ratio; decays (seconds) damp each partial on its own."""
    out = np.zeros_like(t)
    for i, (ratio, amp) in enumerate(zip(ratios, amps)):
        f = freq * ratio
        if f >= RATE * 0.45:
            continue
        phase = _rng.uniform(0, 2 * np.pi) if phase_jitter else 0.0
        wave_ = amp * np.sin(2 * np.pi * f * t + phase)
        if decays is not None:
            wave_ *= np.exp(-t / decays[i])
        out += wave_
    return out


def sawtooth(freq, t, brightness=1.0, limit=24):
    """Band-limited saw; brightness 0..1 rolls off the upper harmonics."""
    out = np.zeros_like(t)
    for k in range(1, limit + 1):
        if freq * k >= 15000:
            break
        out += np.sin(2 * np.pi * freq * k * t) / k * np.exp(-(k - 1) * (1.05 - brightness) * 0.6)
    return out * 0.6


# --- instruments: each returns a mono signal for one note of `length` seconds (plus its tail) ---
# Notes repeat a lot in a tune, so each instrument keeps the notes it has rendered (read-only).
instrument = functools.lru_cache(maxsize=None)

@instrument
def vibraphone(freq, length, velocity=1.0):
    t = timeline(length + 1.6)
    tone = partials(freq, t, [1, 4.0, 10.0], [1.0, 0.22, 0.05], [1.4, 0.35, 0.12])
    tremolo = 1 + 0.18 * np.sin(2 * np.pi * 5.2 * t)
    env = np.minimum(t / 0.003, 1) * np.where(t < length, 1.0, np.exp(-(t - length) / 0.25))
    return 0.5 * velocity * tone * tremolo * env


@instrument
def electric_piano(freq, length, velocity=1.0):
    """Two-operator FM: a bell-like attack that mellows into a round tone."""
    t = timeline(length + 1.0)
    index = 1.6 * velocity * np.exp(-t / 0.35) + 0.25
    body = np.sin(2 * np.pi * freq * t + index * np.sin(2 * np.pi * freq * t))
    tine = 0.12 * np.sin(2 * np.pi * freq * 14 * t) * np.exp(-t / 0.03)
    env = decay(length + 1.0, 1.8, 0.004) * np.where(t < length, 1.0, np.exp(-(t - length) / 0.18))
    return 0.32 * velocity * (body + tine) * env


@instrument
def bass(freq, length, velocity=1.0):
    t = timeline(length + 0.3)
    tone = partials(freq, t, [1, 2, 3], [1.0, 0.35, 0.12], [2.0, 0.5, 0.25], phase_jitter=False)
    env = np.minimum(t / 0.006, 1) * np.where(t < length, np.exp(-t / 1.5),
                                              np.exp(-length / 1.5) * np.exp(-(t - length) / 0.06))
    return 0.7 * velocity * np.tanh(1.3 * tone) * env


@instrument
def brass(freq, length, velocity=1.0):
    """Saw whose upper harmonics swell in with the attack, with a little vibrato later on."""
    t = timeline(length + 0.25)
    env = adsr(length, 0.05, 0.15, 0.8, 0.25)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.25) / 0.3, 0, 1)
    phase = 2 * np.pi * freq * np.cumsum(vib) / RATE
    out = np.zeros_like(t)
    for k in range(1, 16):
        if freq * k >= 14000:
            break
        bright = np.clip(env * 1.2, 0, 1) ** (0.5 * k)
        out += np.sin(k * phase) / k * bright
    return 0.28 * velocity * out * env


@instrument
def strings(freq, length, velocity=1.0):
    """Three detuned soft saws with a slow swell: a string pad."""
    t = timeline(length + 0.6)
    env = adsr(length, 0.35, 0.3, 0.85, 0.6)
    voices = sum(sawtooth(freq * d, t, brightness=0.45, limit=10) for d in (0.997, 1.0, 1.003))
    return 0.12 * velocity * voices * env


@instrument
def glockenspiel(freq, length, velocity=1.0):
    t = timeline(1.2)
    tone = partials(freq, t, [1, 2.76, 5.4], [1.0, 0.3, 0.1], [0.6, 0.15, 0.06])
    return 0.25 * velocity * tone * np.minimum(t / 0.001, 1)


@instrument
def kick(velocity=1.0):
    t = timeline(0.35)
    sweep = 45 + 80 * np.exp(-t / 0.03)
    body = np.sin(2 * np.pi * np.cumsum(sweep) / RATE) * np.exp(-t / 0.12)
    click = band(noise(0.35), 1500, 6000) * np.exp(-t / 0.004) * 0.3
    return 0.8 * velocity * (body + click)


@instrument
def snare(velocity=1.0, brush=False):
    t = timeline(0.3)
    hiss = band(noise(0.3), 1200 if brush else 1800, 9000) * np.exp(-t / (0.09 if brush else 0.06))
    tone = 0.0 if brush else 0.4 * np.sin(2 * np.pi * 185 * t) * np.exp(-t / 0.04)
    return 0.45 * velocity * (hiss + tone)


@instrument
def hihat(velocity=1.0, open_=False):
    t = timeline(0.25)
    return 0.18 * velocity * band(noise(0.25), 7000, 16000) * np.exp(-t / (0.09 if open_ else 0.025))


@instrument
def timpani(freq, velocity=1.0):
    t = timeline(1.5)
    tone = partials(freq, t, [1, 1.5, 1.99], [1.0, 0.4, 0.2], [0.6, 0.35, 0.25])
    thump = band(noise(1.5), 60, 600) * np.exp(-t / 0.03) * 0.5
    return 0.6 * velocity * (tone + thump) * np.minimum(t / 0.003, 1)


# --- mixing ---

class Mix:
    """A stereo buffer that wraps around: whatever rings past the end comes in at the start,
    so a tune of exactly `length` seconds loops without a seam."""

    def __init__(self, length):
        self.frames = seconds(length)
        self.data = np.zeros((self.frames, 2))

    def add(self, start, signal, pan=0.0, gain=1.0):
        """pan -1 (left) .. 1 (right), constant power."""
        angle = (pan + 1) * np.pi / 4
        left, right = np.cos(angle) * gain, np.sin(angle) * gain
        pos = seconds(start) % self.frames
        done = 0
        while done < len(signal):
            take = min(len(signal) - done, self.frames - pos)
            piece = signal[done:done + take]
            self.data[pos:pos + take, 0] += piece * left
            self.data[pos:pos + take, 1] += piece * right
            done += take
            pos = 0


def write_wav(path, signal):
    """16-bit PCM; mono for 1-D input, stereo for (n, 2)."""
    data = np.asarray(signal)
    channels = 1 if data.ndim == 1 else data.shape[1]
    pcm = (np.clip(data, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as src:
        channels = src.getnchannels()
        raw = np.frombuffer(src.readframes(src.getnframes()), dtype="<i2") / 32768.0
    return raw.reshape(-1, channels) if channels > 1 else raw


def normalise(signal, peak=0.89):
    top = np.max(np.abs(signal))
    return signal * (peak / top) if top > 0 else signal


def encode(signal, out_path, bitrate, sox_effects=()):
    """Runs the signal through sox (if effects are given) and lame into out_path, atomically."""
    folder = os.path.dirname(os.path.abspath(out_path))
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "dry.wav")
        write_wav(wav, signal)
        if sox_effects:
            wet = os.path.join(work, "wet.wav")
            subprocess.run(["sox", wav, "-b", "16", wet, *sox_effects], check=True)
            wav = wet
        mp3 = os.path.join(work, "out.mp3")
        mode = ["-m", "m"] if np.asarray(signal).ndim == 1 else ["-m", "j"]
        subprocess.run(["lame", "--silent", "-q", "2", "--cbr", "-b", str(bitrate), *mode,
                        "--noreplaygain", wav, mp3], check=True)
        fd, tmp = tempfile.mkstemp(dir=folder, prefix=".tmp-")
        os.close(fd)
        try:
            shutil.copyfile(mp3, tmp)
            os.chmod(tmp, 0o644)
            os.replace(tmp, out_path)
        except BaseException:
            os.unlink(tmp)
            raise


def reverb_wrapped(mix, room=40, wet_gain=0.0):
    """Reverb on a looping mix: the tail that rings past the end is folded onto the start."""
    with tempfile.TemporaryDirectory() as work:
        dry, wet = os.path.join(work, "dry.wav"), os.path.join(work, "wet.wav")
        write_wav(dry, normalise(mix.data, 0.5))
        subprocess.run(["sox", dry, "-b", "16", wet, "reverb", str(room), "50", "80", "100", "10",
                        str(wet_gain), "pad", "0", "3"], check=True)
        wet_data = read_wav(wet)
    out = wet_data[: mix.frames].copy()
    tail = wet_data[mix.frames:]
    out[: len(tail)] += tail
    return out


def phrase(text, start=0.0):
    """Parses "G4:.5 C5:1.5 r:1" (note or rest, colon, length in beats) into
    (beat, midi or None, beats) triples starting at beat `start`."""
    events, beat = [], start
    for token in text.split():
        name, length = token.split(":")
        events.append((beat, None if name == "r" else note(name), float(length)))
        beat += float(length)
    return events
