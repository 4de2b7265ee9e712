"""Music and sound effects, synthesised from fixed seeds and encoded to MP3 with LAME.

Music loops are rendered one loop long plus the ringing tail of its last notes, and the tail is
folded back onto the start, so the end of the file joins its beginning without a click."""
import io
import os
import random
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100


# ---------------------------------------------------------------- building blocks


def note_hz(n):
    """MIDI note number to frequency."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


def env_adsr(n, a, d, s, r, sr=SR):
    """An envelope of n samples: attack, decay to sustain level s, release over the last r seconds."""
    t = np.arange(n) / sr
    e = np.ones(n) * s
    na = max(1, int(a * sr))
    nd = max(1, int(d * sr))
    e[:na] = np.linspace(0, 1, na, endpoint=False)[: min(na, n)]
    if na < n:
        k = np.arange(min(nd, n - na))
        e[na:na + len(k)] = 1 - (1 - s) * (k / nd)
    nr = max(1, int(r * sr))
    if nr < n:
        e[-nr:] *= np.linspace(1, 0, nr)
    return e


def exp_decay(n, tau, sr=SR):
    return np.exp(-np.arange(n) / (tau * sr))


def additive(freq, n, harmonics, sr=SR, phase=0.0, vibrato=0.0, vib_rate=5.5):
    """Sum of sine partials: harmonics is a list of (multiple, amplitude); partials above the
    Nyquist limit are left out, so nothing aliases."""
    t = np.arange(n) / sr
    out = np.zeros(n)
    vib = 1.0 + vibrato * np.sin(2 * np.pi * vib_rate * t) if vibrato else 1.0
    ph = 2 * np.pi * freq * np.cumsum(np.ones(n) * vib) / sr + phase
    for mult, amp in harmonics:
        if freq * mult < sr * 0.45:
            out += amp * np.sin(ph * mult)
    return out


def square_partials(k=15, brightness=1.0):
    return [(2 * i + 1, brightness ** i / (2 * i + 1)) for i in range(k)]


def saw_partials(k=16):
    return [(i, 1.0 / i) for i in range(1, k + 1)]


def lowpass(x, cutoff, sr=SR):
    """A gentle FFT low-pass (a smooth roll-off above cutoff)."""
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / sr)
    X *= 1.0 / np.sqrt(1 + (f / cutoff) ** 4)
    return np.fft.irfft(X, len(x))


def bandpass(x, lo, hi, sr=SR):
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / sr)
    X *= (1.0 / np.sqrt(1 + (lo / np.maximum(f, 1)) ** 4)) * (1.0 / np.sqrt(1 + (f / hi) ** 4))
    return np.fft.irfft(X, len(x))


def noise(n, rnd):
    return np.array([rnd.uniform(-1, 1) for _ in range(n)]) if n < 2000 else \
        np.random.RandomState(rnd.randrange(1 << 30)).uniform(-1, 1, n)


# ---------------------------------------------------------------- instruments (mono, return samples)


def inst_bell(freq, dur, vel, rnd):
    n = int((dur + 0.9) * SR)
    h = [(1, 1.0), (2, 0.42), (3, 0.18), (4.2, 0.08), (5.4, 0.05)]
    x = additive(freq, n, h) * exp_decay(n, 0.35 + 0.2 * (440 / freq) ** 0.5)
    x += 0.25 * additive(freq * 2, n, [(1, 1.0)]) * exp_decay(n, 0.08)
    a = min(n, int(0.004 * SR))
    x[:a] *= np.linspace(0, 1, a)
    return x * vel


def inst_marimba(freq, dur, vel, rnd):
    n = int((dur + 0.5) * SR)
    x = additive(freq, n, [(1, 1.0), (4, 0.25), (10, 0.05)]) * exp_decay(n, 0.22)
    a = min(n, int(0.002 * SR))
    x[:a] *= np.linspace(0, 1, a)
    return x * vel


def inst_square(freq, dur, vel, rnd, bright=0.85):
    n = int((dur + 0.12) * SR)
    x = additive(freq, n, square_partials(12, bright), vibrato=0.004)
    e = env_adsr(n, 0.008, 0.12, 0.65, 0.1)
    return x * e * vel * 0.55


def inst_pluck(freq, dur, vel, rnd):
    n = int((dur + 0.35) * SR)
    x = additive(freq, n, saw_partials(14)) * exp_decay(n, 0.16)
    x = lowpass(x, min(6000, freq * 6))
    a = min(n, int(0.003 * SR))
    x[:a] *= np.linspace(0, 1, a)
    return x * vel * 0.6


def inst_bass(freq, dur, vel, rnd):
    n = int((dur + 0.08) * SR)
    x = additive(freq, n, [(1, 1.0), (2, 0.35), (3, 0.18), (4, 0.06)])
    e = env_adsr(n, 0.006, 0.15, 0.55, 0.06)
    return x * e * vel


def inst_pad(freq, dur, vel, rnd):
    n = int((dur + 0.6) * SR)
    x = additive(freq * 0.997, n, saw_partials(10)) + additive(freq * 1.003, n, saw_partials(10), phase=1.3)
    x = lowpass(x, 1800)
    e = env_adsr(n, 0.35, 0.3, 0.8, 0.55)
    return x * e * vel * 0.18


def drum_kick(vel, rnd):
    n = int(0.32 * SR)
    t = np.arange(n) / SR
    f = 48 + 110 * np.exp(-t / 0.035)
    ph = 2 * np.pi * np.cumsum(f) / SR
    x = np.sin(ph) * exp_decay(n, 0.11)
    # the beater's knock: a short bright tone that starts from silence like everything else
    x += 0.3 * np.sin(2 * np.pi * 1200 * t) * exp_decay(n, 0.004)
    return x * vel


def drum_snare(vel, rnd):
    n = int(0.22 * SR)
    nz = bandpass(noise(n, rnd), 1200, 9000) * exp_decay(n, 0.06)
    tone = additive(190, n, [(1, 1.0), (1.6, 0.4)]) * exp_decay(n, 0.04)
    return (nz * 1.4 + tone * 0.6) * vel


def drum_hat(vel, rnd, open_=False):
    n = int((0.25 if open_ else 0.06) * SR)
    x = bandpass(noise(n, rnd), 7000, 16000) * exp_decay(n, 0.08 if open_ else 0.015)
    return x * vel * 0.8


def drum_clap(vel, rnd):
    n = int(0.2 * SR)
    nz = bandpass(noise(n, rnd), 900, 5000)
    e = np.zeros(n)
    for k, off in enumerate((0, 0.011, 0.022)):
        i = int(off * SR)
        e[i:] += exp_decay(n - i, 0.012 if k < 2 else 0.07)
    return nz * e * vel


def shaker(vel, rnd):
    n = int(0.08 * SR)
    x = bandpass(noise(n, rnd), 5000, 14000) * env_adsr(n, 0.02, 0.03, 0.2, 0.03)
    return x * vel * 0.6


# ---------------------------------------------------------------- arrangement


class Track:
    def __init__(self, seconds, tail=2.0):
        self.n = int(round(seconds * SR))
        self.buf = np.zeros((self.n + int(tail * SR), 2))

    def add(self, t, x, pan=0.0, gain=1.0):
        i = int(round(t * SR))
        if i >= len(self.buf):
            return
        x = x[: len(self.buf) - i] * gain
        # every sound starts from silence (a 1 ms ramp), so no onset is a step in the waveform
        ramp = min(len(x), int(0.001 * SR))
        x = x.copy()
        x[:ramp] *= np.linspace(0, 1, ramp, endpoint=False)
        left, right = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
        self.buf[i:i + len(x), 0] += x * left
        self.buf[i:i + len(x), 1] += x * right

    def looped(self):
        out = self.buf[: self.n].copy()
        tail = self.buf[self.n:]
        k = min(len(tail), self.n)
        out[:k] += tail[:k]
        return out

    def once(self, fade=0.05):
        out = self.buf.copy()
        # trim trailing silence and fade the very end
        energy = np.abs(out).max(axis=1)
        last = np.nonzero(energy > 1e-4)[0]
        end = (last[-1] + 1) if len(last) else len(out)
        out = out[:end]
        nf = min(len(out), int(fade * SR))
        out[-nf:] *= np.linspace(1, 0, nf)[:, None]
        return out


def master(x, peak=0.89):
    """Soft-limit and normalise to a peak just under full scale."""
    m = np.abs(x).max()
    if m > 0:
        x = x / m * 1.25
    x = np.tanh(x)
    return x / np.abs(x).max() * peak


# chords as (root MIDI note, quality)
CHORD_NOTES = {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10), "dom7": (0, 4, 7, 10),
               "sus4": (0, 5, 7), "add9": (0, 4, 7, 14)}
MAJOR = (0, 2, 4, 5, 7, 9, 11)


def chord_tones(root, q):
    return [root + i for i in CHORD_NOTES[q]]


def melody_for(rnd, key, prog, bars_per_chord, beats, steps_per_beat, density, low, high, motif_bars=2):
    """A melody that repeats and varies a short motif, landing on chord tones on strong beats."""
    scale = [key + o + 12 * k for k in range(-2, 4) for o in MAJOR]
    scale = [n for n in scale if low <= n <= high]
    steps_per_bar = beats * steps_per_beat
    # rhythm of the motif: True where a note starts
    motif = []
    for s in range(steps_per_bar * motif_bars):
        strong = s % steps_per_beat == 0
        motif.append(rnd.random() < (density + 0.3 if strong else density * 0.6))
    motif[0] = True
    notes = []
    cur = scale[len(scale) // 2]
    total_bars = len(prog) * bars_per_chord
    for bar in range(total_bars):
        root, q = prog[bar // bars_per_chord]
        tones = chord_tones(root, q)
        for s in range(steps_per_bar):
            idx = (bar % motif_bars) * steps_per_bar + s
            hit = motif[idx]
            # vary the motif in the second half of every phrase
            if bar % 4 == 3 and rnd.random() < 0.3:
                hit = not hit if s % steps_per_beat else hit
            if not hit:
                continue
            strong = s % steps_per_beat == 0
            if strong:
                cands = [n for n in scale if (n - root) % 12 in [(t - root) % 12 for t in tones]]
                cur = min(cands, key=lambda n: abs(n - cur) + rnd.random() * 3)
            else:
                i = scale.index(min(scale, key=lambda n: abs(n - cur)))
                i = max(0, min(len(scale) - 1, i + rnd.choice((-2, -1, -1, 1, 1, 2))))
                cur = scale[i]
            # length: up to the next hit in the motif
            ln = 1
            while s + ln < steps_per_bar and not motif[(idx + ln) % len(motif)] and ln < steps_per_beat * 2:
                ln += 1
            notes.append((bar, s, ln, cur))
    return notes


def render_song(seed, bpm, bars, key, prog, style):
    rnd = random.Random(seed)
    beat = 60.0 / bpm
    bar_len = beat * 4
    track = Track(bars * bar_len, tail=2.5)
    bars_per_chord = 2 if style == "calm" else 1
    full_prog = prog * (bars // (len(prog) * bars_per_chord))
    steps = 4  # sixteenths
    lead_inst = {"calm": inst_bell, "fight": inst_square, "fever": inst_square}[style]
    density = {"calm": 0.35, "fight": 0.45, "fever": 0.6}[style]
    mel = melody_for(rnd, key + 12, full_prog, bars_per_chord, 4, steps, density, key + 12, key + 31)
    step_len = beat / steps
    for bar, s, ln, n in mel:
        t = bar * bar_len + s * step_len
        vel = 0.33 if style == "calm" else 0.28
        track.add(t, lead_inst(note_hz(n), ln * step_len * 0.9, vel, rnd), pan=0.15)
        if style != "calm":
            # a soft echo of the lead, an octave up on a bell, for sparkle
            if rnd.random() < 0.3:
                track.add(t + step_len * 3, inst_bell(note_hz(n + 12), step_len, 0.06, rnd), pan=-0.4)
    for bar in range(bars):
        root, q = full_prog[bar // bars_per_chord]
        tones = chord_tones(root, q)
        t0 = bar * bar_len
        # bass
        bass_root = root - 24 if root - 24 >= 28 else root - 12
        if style == "calm":
            pattern = [(0, 1.5, 0), (1.5, 0.5, 7), (2, 1.5, 0), (3.5, 0.5, 12)]
        elif style == "fight":
            pattern = [(k * 0.5, 0.42, (0 if k % 4 != 3 else 7) + (12 if k % 2 else 0)) for k in range(8)]
        else:
            pattern = [(k * 0.25, 0.2, (0, 12, 7, 12)[k % 4]) for k in range(16)]
        for b, d, off in pattern:
            track.add(t0 + b * beat, inst_bass(note_hz(bass_root + off), d * beat, 0.42 if style != "fever" else 0.36, rnd))
        # harmony
        if style == "calm":
            for k in range(8):
                n = tones[(k * 2 + (k // 4)) % len(tones)] + (12 if k % 4 == 3 else 0)
                track.add(t0 + k * beat / 2, inst_marimba(note_hz(n), beat / 2, 0.2, rnd), pan=-0.3)
            track.add(t0, inst_pad(note_hz(tones[0]), bar_len * 0.95, 1.0, rnd), pan=0.0)
            track.add(t0, inst_pad(note_hz(tones[1]), bar_len * 0.95, 0.8, rnd), pan=0.0)
        elif style == "fight":
            for k in range(8):
                if k % 2 == 1:
                    for j, n in enumerate(tones[:3]):
                        track.add(t0 + k * beat / 2, inst_pluck(note_hz(n), beat * 0.3, 0.12, rnd), pan=-0.35 + j * 0.35)
        else:
            for k in range(16):
                n = tones[k % len(tones)] + 12 * ((k // len(tones)) % 2)
                track.add(t0 + k * beat / 4, inst_pluck(note_hz(n + 12), beat * 0.2, 0.13, rnd), pan=(-0.5 if k % 2 else 0.5))
        # drums
        if style == "calm":
            for k in range(8):
                track.add(t0 + k * beat / 2, shaker(0.22 if k % 2 else 0.3, rnd), pan=0.3)
            track.add(t0, drum_kick(0.5, rnd))
            track.add(t0 + 2.5 * beat, drum_kick(0.35, rnd))
            track.add(t0 + 1 * beat, drum_clap(0.18, rnd), pan=-0.1)
            track.add(t0 + 3 * beat, drum_clap(0.18, rnd), pan=-0.1)
        elif style == "fight":
            for b in (0, 1.5, 2, 2.75):
                track.add(t0 + b * beat, drum_kick(0.75, rnd))
            for b in (1, 3):
                track.add(t0 + b * beat, drum_snare(0.42, rnd))
                track.add(t0 + b * beat, drum_clap(0.25, rnd))
            for k in range(8):
                track.add(t0 + k * beat / 2, drum_hat(0.3 if k % 2 else 0.18, rnd, open_=(k == 7)), pan=0.25)
            if bar % 4 == 3:
                for k in range(4):
                    track.add(t0 + (3 + k * 0.25) * beat, drum_snare(0.2 + 0.07 * k, rnd))
        else:
            for b in range(4):
                track.add(t0 + b * beat, drum_kick(0.8, rnd))
            for b in (1, 3):
                track.add(t0 + b * beat, drum_snare(0.48, rnd))
            for k in range(16):
                track.add(t0 + k * beat / 4, drum_hat(0.26 if k % 2 else 0.16, rnd), pan=0.3)
            if bar % 2 == 1:
                for k in range(4):
                    track.add(t0 + (3 + k * 0.25) * beat, drum_snare(0.22 + 0.08 * k, rnd))
    return track


def music(name):
    if name == "background":
        # C major, a gentle I - vi - IV - V
        prog = [(60, "maj7"), (57, "min7"), (53, "maj7"), (55, "dom7")]
        tr = render_song(11, 100, 16, 60, prog, "calm")
    elif name == "fight":
        prog = [(62, "maj"), (59, "min"), (55, "maj"), (57, "maj")]  # D - Bm - G - A
        tr = render_song(23, 128, 16, 62, prog, "fight")
    elif name == "fever":
        prog = [(64, "maj"), (61, "min"), (57, "maj"), (59, "maj")]  # E - C#m - A - B, fast
        tr = render_song(37, 168, 16, 64, prog, "fever")
    else:
        raise ValueError(name)
    return master(tr.looped(), 0.85)


def jingle():
    """The result jingle: a rising run into a ringing major chord (played once)."""
    rnd = random.Random(5)
    tr = Track(4.0, tail=0.0)
    run = [72, 76, 79, 84, 88]
    for k, n in enumerate(run):
        tr.add(k * 0.11, inst_square(note_hz(n), 0.1, 0.22, rnd), pan=0.1)
        tr.add(k * 0.11, inst_bell(note_hz(n + 12), 0.1, 0.12, rnd), pan=-0.2)
    t = 0.62
    for n in (72, 76, 79, 84):
        tr.add(t, inst_bell(note_hz(n), 1.6, 0.2, rnd), pan=(n - 78) / 20.0)
        tr.add(t, inst_pad(note_hz(n - 12), 1.6, 1.4, rnd))
    tr.add(t, inst_bass(note_hz(48), 1.2, 0.45, rnd))
    tr.add(t, drum_kick(0.7, rnd))
    tr.add(t, drum_hat(0.4, rnd, open_=True))
    for k in range(6):
        tr.add(t + 0.15 + k * 0.09, inst_bell(note_hz(96 - (k % 3) * 5), 0.05, 0.05, rnd), pan=(-0.6 if k % 2 else 0.6))
    return master(tr.once(0.3), 0.85)


# ---------------------------------------------------------------- effects (mono)


def _fade_edges(x, fin=0.002, fout=0.01):
    a, b = int(fin * SR), int(fout * SR)
    x[:a] *= np.linspace(0, 1, a)
    x[-b:] *= np.linspace(1, 0, b)
    return x


def fx_click():
    n = int(0.07 * SR)
    t = np.arange(n) / SR
    f = 1500 * np.exp(-t / 0.03) + 700
    x = np.sin(2 * np.pi * np.cumsum(f) / SR) * exp_decay(n, 0.018)
    rnd = random.Random(1)
    x += 0.25 * bandpass(noise(n, rnd), 2000, 8000) * exp_decay(n, 0.004)
    return _fade_edges(x)


def fx_item():
    rnd = random.Random(2)
    out = np.zeros(int(0.9 * SR))
    for k, n in enumerate((88, 91, 96, 100)):
        x = inst_bell(note_hz(n), 0.1, 0.5 - k * 0.05, rnd)
        i = int(k * 0.06 * SR)
        m = min(len(x), len(out) - i)
        out[i:i + m] += x[:m]
    # shimmer
    nz = bandpass(noise(len(out), rnd), 6000, 14000) * exp_decay(len(out), 0.15) * 0.12
    return _fade_edges(out + nz, fout=0.15)


def fx_peng():
    """A rubbery bump."""
    n = int(0.35 * SR)
    t = np.arange(n) / SR
    f = 260 * np.exp(-t / 0.12) + 90 + 25 * np.sin(2 * np.pi * 18 * t) * np.exp(-t / 0.1)
    ph = 2 * np.pi * np.cumsum(f) / SR
    x = (np.sin(ph) + 0.3 * np.sin(2 * ph)) * exp_decay(n, 0.09)
    rnd = random.Random(3)
    x += 0.4 * lowpass(noise(n, rnd), 1500) * exp_decay(n, 0.008)
    return _fade_edges(x, fout=0.05)


def fx_zhuan():
    """The wheel turning for three seconds: a tick at every step over a soft whirr."""
    dur = 3.0
    n = int(dur * SR)
    rnd = random.Random(4)
    out = np.zeros(n)
    whirr = bandpass(noise(n, rnd), 500, 2500)
    t = np.arange(n) / SR
    whirr *= (0.3 + 0.1 * np.sin(2 * np.pi * 10 * t)) * np.minimum(1, t / 0.15) * np.minimum(1, (dur - t) / 0.6)
    out += whirr
    for k in range(30):
        tick_n = int(0.03 * SR)
        tick = bandpass(noise(tick_n, rnd), 2500, 9000) * exp_decay(tick_n, 0.004)
        tick += 0.5 * additive(1800 + (k % 2) * 300, tick_n, [(1, 1.0)]) * exp_decay(tick_n, 0.005)
        i = int(k * 0.1 * SR)
        vel = 0.9 if k < 25 else 0.9 - (k - 24) * 0.12
        out[i:i + tick_n] += tick[: n - i] * vel
    return _fade_edges(out, fout=0.3)


def fx_jin():
    """A sweet swallow: a sliding gulp and a sugary ding."""
    n = int(0.6 * SR)
    t = np.arange(n) / SR
    f = 900 * np.exp(-t / 0.07) + 260
    x = np.sin(2 * np.pi * np.cumsum(f) / SR) * exp_decay(n, 0.07) * 0.7
    rnd = random.Random(6)
    ding = inst_bell(note_hz(93), 0.1, 0.45, rnd)
    i = int(0.08 * SR)
    m = min(len(ding), n - i)
    x[i:i + m] += ding[:m]
    return _fade_edges(x, fout=0.12)


def fx_hua():
    """A whoosh: noise through a band that sweeps up and back."""
    dur = 0.4
    n = int(dur * SR)
    rnd = random.Random(7)
    src = noise(n, rnd)
    out = np.zeros(n)
    hop = 512
    win = np.hanning(hop * 2)
    for i in range(0, n - hop * 2, hop):
        tt = (i + hop) / n
        centre = 600 + 3400 * np.sin(np.pi * tt) ** 1.5
        seg = bandpass(src[i:i + hop * 2] * win, centre * 0.6, centre * 1.6)
        out[i:i + hop * 2] += seg
    t = np.arange(n) / SR
    out *= np.sin(np.pi * np.minimum(1, t / dur)) ** 1.2
    return _fade_edges(out * 2.0, fout=0.05)


EFFECTS = {"click": fx_click, "item": fx_item, "peng": fx_peng, "zhuan": fx_zhuan, "jin": fx_jin, "hua": fx_hua}


# ---------------------------------------------------------------- encoding


def wav_bytes(x):
    x = np.asarray(x)
    ch = 1 if x.ndim == 1 else x.shape[1]
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(ch)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())
    return buf.getvalue()


def mp3_bytes(x, bitrate):
    """Encodes with LAME at a constant bitrate. LAME writes no dates or tags of its own besides its
    encoder-delay header (which lets players join loops without a gap), so the bytes are stable."""
    with tempfile.TemporaryDirectory() as d:
        src, dst = os.path.join(d, "in.wav"), os.path.join(d, "out.mp3")
        with open(src, "wb") as f:
            f.write(wav_bytes(x))
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr", "-b", str(bitrate), src, dst],
                       check=True)
        with open(dst, "rb") as f:
            return f.read()


def peak_normalise(x, peak=0.8):
    m = np.abs(x).max()
    return x / m * peak if m > 0 else x
