# The game's sounds, synthesized: three music loops (a melody over a bass, chords and a
# beat) and the short effects. A loop is rendered on a circle: whatever rings on past its
# end sounds again at its start, so the loop point is seamless. Needs python3-numpy.
import math

import numpy as np

RATE = 22050


# ---------------------------------------------------------------- instruments

def env(n, attack, decay, sustain=0.0, release=0.0):
    """Attack-decay(-sustain) envelope of n samples, times in seconds."""
    t = np.arange(n) / RATE
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = sustain + (1 - sustain) * np.exp(-np.maximum(t - attack, 0) / max(decay, 1e-4))
    out = a * d
    if release:
        r = int(release * RATE)
        if 0 < r < n:
            out[-r:] *= np.linspace(1, 0, r)
    return out


def freq(note):
    """MIDI note number to Hz."""
    return 440.0 * 2 ** ((note - 69) / 12)


def osc(kind, f, n, phase=0.0, vib=0.0):
    t = np.arange(n) / RATE
    ph = 2 * np.pi * f * t + phase
    if vib:
        ph += vib * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.25, 0, 1)
    if kind == "sine":
        return np.sin(ph)
    if kind == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    if kind == "square":
        return np.tanh(4 * np.sin(ph))
    if kind == "pulse":  # narrow pulse: a reedy lead
        return np.tanh(5 * (np.sin(ph) - 0.45))
    if kind == "saw":
        x = (ph / (2 * np.pi)) % 1.0
        return 2 * x - 1
    raise ValueError(kind)


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def voice(instrument, note, dur):
    """One note: returns the samples (ringing on past dur where the instrument does)."""
    f = freq(note)
    if instrument == "lead":      # a bright reed with vibrato
        n = int((dur + 0.12) * RATE)
        x = 0.55 * osc("pulse", f, n, vib=0.5) + 0.35 * osc("saw", f * 1.002, n) + 0.2 * osc("sine", f * 2, n)
        return x * env(n, 0.012, 0.35, 0.55, 0.1) * 0.45
    if instrument == "brass":
        n = int((dur + 0.15) * RATE)
        x = osc("saw", f, n, vib=0.35) + 0.6 * osc("saw", f * 1.005, n) + 0.3 * osc("square", f / 2, n)
        x = np.convolve(x, np.ones(6) / 6, mode="same")
        return x * env(n, 0.03, 0.5, 0.6, 0.12) * 0.28
    if instrument == "pluck":     # a marimba-like knock
        n = int((dur + 0.45) * RATE)
        x = osc("sine", f, n) + 0.35 * osc("sine", f * 4.0, n) * env(n, 0.001, 0.05) + 0.2 * osc("tri", f * 2, n)
        return x * env(n, 0.002, 0.28) * 0.6
    if instrument == "bell":
        n = int((dur + 0.8) * RATE)
        x = osc("sine", f, n) + 0.5 * osc("sine", f * 2.76, n) * env(n, 0.001, 0.25) + 0.25 * osc("sine", f * 5.4, n) * env(n, 0.001, 0.1)
        return x * env(n, 0.002, 0.6) * 0.35
    if instrument == "bass":
        n = int((dur + 0.05) * RATE)
        x = osc("tri", f, n) + 0.45 * osc("square", f, n) * env(n, 0.001, 0.08) + 0.25 * osc("sine", f / 2, n)
        return x * env(n, 0.005, 0.4, 0.7, 0.04) * 0.55
    if instrument == "pad":
        n = int((dur + 0.3) * RATE)
        x = sum(osc("saw", f * d, n, phase=k) for k, d in enumerate((1.0, 1.004, 0.996)))
        x = np.convolve(x, np.ones(12) / 12, mode="same")
        return x * env(n, 0.25, 1.0, 0.8, 0.3) * 0.08
    raise ValueError(instrument)


def drum(kind, seed=0):
    if kind == "kick":
        n = int(0.32 * RATE)
        t = np.arange(n) / RATE
        f = 48 + 110 * np.exp(-t / 0.035)
        ph = 2 * np.pi * np.cumsum(f) / RATE
        return np.sin(ph) * env(n, 0.001, 0.14) * 0.95
    if kind == "snare":
        n = int(0.22 * RATE)
        x = noise(n, seed + 1) * env(n, 0.001, 0.07) * 0.55 + osc("sine", 190, n) * env(n, 0.001, 0.05) * 0.45
        return np.diff(x, prepend=0) * 0.8 + x * 0.35
    if kind == "hat":
        n = int(0.05 * RATE)
        x = np.diff(noise(n, seed + 2), prepend=0)
        return x * env(n, 0.0005, 0.014) * 0.22
    if kind == "shaker":
        n = int(0.08 * RATE)
        x = np.diff(noise(n, seed + 3), prepend=0)
        return x * env(n, 0.012, 0.03) * 0.16
    if kind == "tom":
        n = int(0.3 * RATE)
        t = np.arange(n) / RATE
        ph = 2 * np.pi * np.cumsum(110 + 60 * np.exp(-t / 0.05)) / RATE
        return np.sin(ph) * env(n, 0.001, 0.12) * 0.6
    raise ValueError(kind)


# ---------------------------------------------------------------- songs

# A song: tempo, bars of four beats, chord per bar (root note, minor?), a melody (note,
# start beat, length in beats) and how the bass, chords and beat play.
NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "Bb": 10,
        "B": 11}


def n(name, octave):
    return 12 * (octave + 1) + NOTE[name]


def chord_notes(root, minor, octave=4):
    r = n(root, octave)
    return [r, r + (3 if minor else 4), r + 7]


def melody_from(pattern, chords, scale, base):
    """A melody as (note, beat, length): pattern rows of (degree, beat within the bar,
    length) per bar, degrees counted on the scale from the bar's chord root."""
    out = []
    for bar, ((root, minor), row) in enumerate(zip(chords, pattern)):
        root_deg = scale.index(NOTE[root] % 12) if NOTE[root] % 12 in scale else 0
        for deg, beat, length in row:
            d = root_deg + deg
            note = base + scale[d % 7] + 12 * (d // 7)
            out.append((note, bar * 4 + beat, length))
    return out


MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]


def song(name):
    if name == "menu":  # a bright march: C major, 112 beats a minute, 16 bars
        chords = [("C", 0), ("G", 0), ("A", 1), ("F", 0)] * 2 + [("F", 0), ("G", 0), ("E", 1), ("A", 1),
                                                                   ("F", 0), ("G", 0), ("C", 0), ("G", 0)]
        motif = [[(0, 0, 1), (2, 1, 1), (4, 2, 1.5), (2, 3.5, 0.5)], [(1, 0, 1.5), (3, 1.5, 0.5), (4, 2, 2)],
                 [(2, 0, 1), (4, 1, 1), (5, 2, 1), (4, 3, 1)], [(2, 0, 2), (0, 2, 1), (1, 3, 1)]]
        motif2 = [[(4, 0, 1), (2, 1, 0.5), (3, 1.5, 0.5), (4, 2, 2)], [(4, 0, 1.5), (2, 1.5, 0.5), (1, 2, 2)],
                  [(2, 0, 1), (3, 1, 1), (4, 2, 1), (6, 3, 1)], [(5, 0, 2), (4, 2, 1), (2, 3, 1)],
                  [(4, 0, 1), (5, 1, 1), (4, 2, 1), (2, 3, 1)], [(3, 0, 1.5), (2, 1.5, 0.5), (1, 2, 2)],
                  [(0, 0, 3), (4, 3, 1)], [(2, 0, 1), (1, 1, 1), (0, 2, 1), (-1, 3, 1)]]
        mel = melody_from(motif + motif + motif2, chords, MAJOR, n("C", 5))
        return dict(bpm=112, chords=chords, melody=mel, lead="brass", bass="march", beat="march", pad=True,
                    key_minor=False)
    if name == "map":  # a light stroll: F major, 120 beats a minute, 16 bars
        chords = [("F", 0), ("D", 1), ("Bb", 0), ("C", 0)] * 3 + [("Bb", 0), ("C", 0), ("A", 1), ("C", 0)]
        row = [[(0, 0, 0.5), (2, 0.5, 0.5), (4, 1, 0.5), (2, 1.5, 0.5), (5, 2, 1), (4, 3, 1)],
               [(2, 0, 0.5), (4, 0.5, 0.5), (2, 1, 1), (1, 2, 0.5), (0, 2.5, 0.5), (1, 3, 1)],
               [(4, 0, 0.5), (2, 0.5, 0.5), (0, 1, 1), (2, 2, 0.5), (4, 2.5, 0.5), (5, 3, 1)],
               [(4, 0, 1.5), (2, 1.5, 0.5), (1, 2, 1), (-1, 3, 1)]]
        row2 = [[(4, 0, 0.5), (5, 0.5, 0.5), (4, 1, 0.5), (2, 1.5, 0.5), (0, 2, 1), (2, 3, 1)],
                [(1, 0, 1), (2, 1, 0.5), (4, 1.5, 0.5), (6, 2, 2)],
                [(4, 0, 0.5), (2, 0.5, 0.5), (0, 1, 0.5), (2, 1.5, 0.5), (4, 2, 1), (2, 3, 1)],
                [(1, 0, 2), (4, 2, 1), (2, 3, 1)]]
        mel = melody_from(row + row + [r[:3] + [(d + 2, b, l) for d, b, l in r[3:]] for r in row] + row2, chords, MAJOR,
                          n("F", 5))
        return dict(bpm=120, chords=chords, melody=mel, lead="pluck", bass="walk", beat="light", pad=True,
                    key_minor=False, counter="bell")
    # battle: driving, A minor, 138 beats a minute, 16 bars
    chords = [("A", 1), ("F", 0), ("C", 0), ("G", 0)] * 2 + [("D", 1), ("A", 1), ("F", 0), ("E", 0),
                                                               ("A", 1), ("F", 0), ("G", 0), ("E", 0)]
    riff = [[(0, 0, 0.75), (0, 0.75, 0.25), (2, 1, 0.5), (4, 1.5, 0.5), (3, 2, 0.75), (2, 2.75, 0.25), (0, 3, 1)],
            [(0, 0, 0.5), (2, 0.5, 0.5), (4, 1, 1), (5, 2, 0.5), (4, 2.5, 0.5), (2, 3, 1)],
            [(2, 0, 0.75), (1, 0.75, 0.25), (2, 1, 0.5), (4, 1.5, 0.5), (6, 2, 1.5), (4, 3.5, 0.5)],
            [(4, 0, 1), (3, 1, 0.5), (2, 1.5, 0.5), (1, 2, 1), (-1, 3, 1)]]
    riff2 = [[(4, 0, 1.5), (5, 1.5, 0.5), (4, 2, 1), (2, 3, 1)], [(4, 0, 0.5), (2, 0.5, 0.5), (0, 1, 1), (4, 2, 2)],
             [(5, 0, 1), (4, 1, 1), (2, 2, 1), (4, 3, 1)], [(4, 0, 3), (6, 3, 1)]]
    riff3 = [[(0, 0, 0.5), (4, 0.5, 0.5), (7, 1, 1), (6, 2, 0.5), (4, 2.5, 0.5), (2, 3, 1)],
             [(0, 0, 1), (2, 1, 1), (4, 2, 2)], [(2, 0, 2), (4, 2, 2)], [(4, 0, 1), (3, 1, 1), (2, 2, 1), (1, 3, 1)]]
    rows = riff + riff + riff2 + riff3
    mel = melody_from(rows, chords, MINOR, n("A", 4))
    return dict(bpm=138, chords=chords, melody=mel, lead="lead", bass="drive", beat="drive", pad=True, key_minor=True)


# How loud each part sits in the mix (the melody on top, the beat under it).
LEVELS = {"melody": 1.0, "bass": 0.75, "chords": 0.55, "beat": 0.8}


def parts(name):
    """The song's parts as separate loops of equal length: melody, bass, chords, beat."""
    s = song(name)
    beat = 60.0 / s["bpm"]
    bars = len(s["chords"])
    total = int(round(bars * 4 * beat * RATE))
    bus = {k: np.zeros(total) for k in LEVELS}

    def put(part, x, at):
        """Adds x at `at` seconds, wrapping round the loop's end."""
        out = bus[part]
        start = int(round(at * RATE)) % total
        for k in range(0, len(x), total):
            piece = x[k:k + total]
            end = start + len(piece)
            if end <= total:
                out[start:end] += piece
            else:
                out[start:] += piece[:total - start]
                out[:end - total] += piece[total - start:]
    for note, b, length in s["melody"]:
        put("melody", voice(s["lead"], note, length * beat * 0.95), b * beat)
    for bar, (root, minor) in enumerate(s["chords"]):
        t0 = bar * 4 * beat
        r = n(root, 2)
        fifth = r + 7
        if s["bass"] == "march":
            for k, nn in enumerate((r, fifth, r, fifth - 12)):
                put("bass", voice("bass", nn, beat * 0.8), t0 + k * beat)
        elif s["bass"] == "walk":
            third = r + (3 if minor else 4)
            for k, nn in enumerate((r, third, fifth, third)):
                put("bass", voice("bass", nn, beat * 0.55), t0 + k * beat)
        else:  # driving eighths
            for k in range(8):
                put("bass", voice("bass", r if k % 4 != 3 else fifth, beat * 0.4), t0 + k * beat / 2)
        for nn in chord_notes(root, minor, 4 if name != "battle" else 3):
            put("chords", voice("pad", nn, 4 * beat * 0.98), t0)
        if s.get("counter") == "bell" and bar % 2 == 1:
            put("melody", voice("bell", chord_notes(root, minor, 6)[2], beat) * 0.6, t0 + 3.5 * beat)
        if s["beat"] == "march":
            for k in range(4):
                put("beat", drum("kick" if k % 2 == 0 else "snare", bar * 4 + k), t0 + k * beat)
            for k in range(8):
                put("beat", drum("hat", bar * 8 + k) * (1.0 if k % 2 else 0.6), t0 + k * beat / 2)
            if bar % 4 == 3:  # a roll into the next phrase
                for k in range(4):
                    put("beat", drum("snare", k) * 0.5, t0 + (3 + k * 0.25) * beat)
        elif s["beat"] == "light":
            put("beat", drum("kick"), t0)
            put("beat", drum("kick") * 0.7, t0 + 2.5 * beat)
            for k in range(8):
                put("beat", drum("shaker", bar * 8 + k), t0 + k * beat / 2)
            put("beat", drum("snare") * 0.35, t0 + beat)
            put("beat", drum("snare") * 0.35, t0 + 3 * beat)
        else:
            for k in range(4):
                put("beat", drum("kick"), t0 + k * beat)
            put("beat", drum("kick") * 0.6, t0 + 2.75 * beat)
            put("beat", drum("snare", bar), t0 + beat)
            put("beat", drum("snare", bar + 1), t0 + 3 * beat)
            for k in range(16):
                put("beat", drum("hat", bar * 16 + k) * (0.9 if k % 4 == 2 else 0.5), t0 + k * beat / 4)
            if bar % 4 == 3:
                for k, p in enumerate((0, 0.5, 1.0, 1.5)):
                    put("beat", drum("tom") * (0.8 - 0.1 * k), t0 + (2 + p) * beat)
    return bus


def render(name):
    """The finished loop: the parts, each brought to its level, through a gentle limiter."""
    bus = parts(name)
    out = sum(LEVELS[k] * bus[k] / max(1e-6, np.sqrt(np.mean(bus[k] ** 2))) for k in bus) * 0.12
    out = np.tanh(out * 1.2)
    return out / max(1e-6, np.max(np.abs(out))) * 0.89


# ---------------------------------------------------------------- effects

def effect(kind, arg=0):
    """A short effect: samples in -1 .. 1."""
    def tone(f0, f1, dur, wave="sine", a=0.002, d=None):
        m = int(dur * RATE)
        t = np.arange(m) / RATE
        f = f0 * (f1 / f0) ** (t / dur)
        ph = 2 * np.pi * np.cumsum(f) / RATE
        x = {"sine": np.sin(ph), "square": np.tanh(3 * np.sin(ph)), "saw": 2 * ((ph / (2 * np.pi)) % 1) - 1,
             "tri": 2 / np.pi * np.arcsin(np.sin(ph))}[wave]
        return x * env(m, a, d or dur / 3)

    def cat(*xs):
        return np.concatenate(xs)

    def burst(dur, cutoff, seed, d=None):
        m = int(dur * RATE)
        x = noise(m, seed)
        if cutoff:
            k = max(1, int(RATE / cutoff))
            x = np.convolve(x, np.ones(k) / k, mode="same") * math.sqrt(k)
        return x * env(m, 0.002, d or dur / 4)

    def mixed(*parts):
        m = max(len(p) for p in parts)
        out = np.zeros(m)
        for p in parts:
            out[:len(p)] += p
        return out
    if kind == "click":
        return mixed(tone(1800, 1200, 0.045, "sine", 0.0005, 0.012), burst(0.02, 6000, 1, 0.004) * 0.4)
    if kind == "flagok":
        return cat(tone(n_hz("E", 6), n_hz("E", 6), 0.12, "tri", 0.002, 0.08), tone(n_hz("A", 6), n_hz("A", 6), 0.25, "tri", 0.002, 0.12))
    if kind == "material":
        return cat(*[voice("bell", nn, 0.06)[:int(0.08 * RATE)] for nn in (n("E", 6), n("G#", 6), n("B", 6))],
                   voice("bell", n("E", 7), 0.2)[:int(0.35 * RATE)])
    if kind == "win":
        notes = ((n("C", 5), 0.14), (n("E", 5), 0.14), (n("G", 5), 0.14), (n("C", 6), 0.6))
        return cat(*[voice("brass", nn, d)[:int((d + 0.05) * RATE)] for nn, d in notes]) * 1.8
    if kind == "lose":
        notes = ((n("G", 4), 0.28), (n("F#", 4), 0.28), (n("F", 4), 0.28), (n("E", 4), 0.7))
        return cat(*[voice("brass", nn, d)[:int((d + 0.03) * RATE)] for nn, d in notes]) * 1.8
    if kind == "hadenemy":
        return tone(160, 110, 0.16, "saw", 0.005, 0.06) * 0.8
    if kind == "deadb":
        return mixed(burst(0.32, 2500, 4, 0.07), tone(120, 50, 0.25, "sine", 0.001, 0.08))
    if kind == "palpitation":
        beat = mixed(drum("kick") * 0.9)
        out = np.zeros(RATE)
        out[:len(beat)] += beat
        out[int(0.22 * RATE):int(0.22 * RATE) + len(beat)] += beat[:RATE - int(0.22 * RATE)] * 0.7
        return out
    if kind == "begin":
        return cat(voice("brass", n("G", 4), 0.16)[:int(0.2 * RATE)], voice("brass", n("C", 5), 0.5)[:int(0.65 * RATE)]) * 1.8
    if kind == "home":
        return mixed(tone(90, 40, 0.35, "sine", 0.001, 0.12), burst(0.3, 1200, 6, 0.1) * 0.6)
    if kind == "stopl":
        return cat(tone(150, 140, 0.07, "square", 0.002, 0.05), np.zeros(int(0.03 * RATE)), tone(130, 120, 0.09, "square", 0.002, 0.06)) * 0.6
    if kind == "tag":
        return tone(1400, 2100, 0.08, "tri", 0.001, 0.04)
    if kind == "twang":  # the bolt
        return mixed(voice("pluck", n("A", 4), 0.05)[:int(0.18 * RATE)] * 1.3, burst(0.12, 3000, 7, 0.04) * 0.5)
    if kind == "launch":
        return mixed(burst(0.3, 900, 8, 0.12) * 0.9, tone(300, 900, 0.28, "saw", 0.02, 0.1) * 0.3)
    if kind == "boom":
        return mixed(burst(0.45, 400, 9, 0.15), tone(80, 35, 0.4, "sine", 0.001, 0.15))
    if kind == "frost":
        return mixed(tone(2200, 1800, 0.14, "sine", 0.001, 0.06) * 0.6, burst(0.14, 8000, 10, 0.05) * 0.4)
    if kind == "zap":
        x = tone(900, 300, 0.2, "square", 0.001, 0.08)
        return x * (0.6 + 0.4 * np.sign(np.sin(np.arange(len(x)) / RATE * 2 * np.pi * 60)))
    if kind == "gun":
        return mixed(burst(0.09, 2000, 11, 0.025), tone(220, 90, 0.08, "sine", 0.001, 0.03))
    if kind == "glass":  # the stop shot
        return mixed(voice("bell", n("C", 7), 0.05)[:int(0.25 * RATE)], tone(3000, 2400, 0.1, "sine", 0.001, 0.05) * 0.3)
    if kind == "whirl":  # the ring
        m = int(0.32 * RATE)
        t = np.arange(m) / RATE
        return burst(0.32, 3000, 12, 0.12) * (0.5 + 0.5 * np.sin(2 * np.pi * 18 * t))
    if kind == "coldpulse":
        return mixed(tone(260, 130, 0.35, "sine", 0.01, 0.12), tone(2600, 3000, 0.3, "sine", 0.01, 0.1) * 0.15)
    if kind == "wub":
        m = int(0.3 * RATE)
        t = np.arange(m) / RATE
        return tone(150, 90, 0.3, "tri", 0.005, 0.12) * (0.6 + 0.4 * np.sin(2 * np.pi * 14 * t))
    if kind == "thunder":
        return mixed(burst(0.04, 0, 13, 0.01) * 0.8, burst(0.4, 500, 14, 0.15))
    if kind == "dead":  # six different ends
        return [lambda: tone(900, 1800, 0.07, "sine", 0.001, 0.02),                         # pop
                lambda: tone(1200, 500, 0.14, "square", 0.001, 0.05) * 0.6,                 # squeak
                lambda: mixed(tone(140, 60, 0.16, "sine", 0.001, 0.05), burst(0.1, 800, 15, 0.03) * 0.5),  # thud
                lambda: tone(260, 120, 0.2, "saw", 0.003, 0.07) * 0.7,                      # grunt
                lambda: burst(0.18, 1800, 16, 0.05),                                         # splat
                lambda: mixed(burst(0.22, 600, 17, 0.08) * 0.8, tone(400, 150, 0.2, "tri", 0.005, 0.06) * 0.4),  # poof
                ][arg - 1]()
    raise ValueError(kind)


def n_hz(name, octave):
    return freq(n(name, octave))


def normalized(x, peak=0.8):
    return x / max(1e-6, np.max(np.abs(x))) * peak
