#!/usr/bin/env python3
"""Builds the app's built-in sound clips from clip manifests.

Two sub-commands, both driven by assets/Clips.cmake:

  split MANIFEST OUTDIR
      Reads a manifest (tab-separated: name, kind, text or recipe, and an
      optional column of key=value options) and writes one OUTDIR/<name>.recipe
      per clip. A recipe file is rewritten only when its content changed, so the
      build regenerates only the clips whose line changed. Prints one line per
      clip on stdout: name, output extension and the extra file the clip depends
      on (a music score), separated by "|".

  build RECIPE OUTPUT
      Renders one clip. Kinds:
        speech  espeak-ng reads the text (Arabic voice, child-friendly pitch and
                speed; write the text with full tashkeel so the voice gets it
                right).
        synth   sox layers mixed together: "@START sox-effects | @START ..." where
                each layer is the effects list given to `sox -n` (usually
                starting with synth) and START is its offset in seconds.
        music   a score file (JSON, format below) rendered to a
                seamless loop in Ogg Vorbis.
      Every clip ends up mono, 16-bit, silence trimmed at both ends and peak
      normalised (option level=, in dBFS, default -1).

Nothing here runs a shell: every tool gets its arguments as a list, and clip
names may not hold path separators, so a manifest cannot write outside the clip
folder.
"""

import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

KINDS = {"speech": ".wav", "synth": ".wav", "music": ".ogg"}
SPEECH_DEFAULTS = {"voice": "ar", "pitch": "60", "speed": "140"}
KNOWN_OPTIONS = {"voice", "pitch", "speed", "level", "rate", "trim"}
SPEECH_RATE = 22050
SYNTH_RATE = 44100


class ManifestError(Exception):
    pass


def fail(msg):
    print("lumo_clips: " + msg, file=sys.stderr)
    sys.exit(1)


def check_name(name):
    if not name or name.strip() != name:
        raise ManifestError("clip name is empty or has leading/trailing spaces: %r" % name)
    bad = set('/\\;|"<>:*?[]$#') | {"\0"}
    if any(c in bad or ord(c) < 32 for c in name) or name in (".", "..") or name.startswith("."):
        raise ManifestError("clip name %r holds a character not allowed in a file name" % name)


def parse_options(text):
    opts = {}
    for item in text.split():
        key, sep, value = item.partition("=")
        if not sep or key not in KNOWN_OPTIONS:
            raise ManifestError("unknown option %r (known: %s)" % (item, ", ".join(sorted(KNOWN_OPTIONS))))
        opts[key] = value
    return opts


def parse_manifest(path):
    """Returns a list of (name, kind, body, options) in file order."""
    clips = []
    seen = {}
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cols = line.split("\t")
            where = "%s:%d: " % (path, lineno)
            if len(cols) < 3 or len(cols) > 4:
                raise ManifestError(where + "expected 3 or 4 tab-separated columns, found %d" % len(cols))
            name, kind, body = cols[0], cols[1].strip(), cols[2].strip()
            try:
                check_name(name)
                if kind not in KINDS:
                    raise ManifestError("unknown kind %r (speech, synth or music)" % kind)
                if not body:
                    raise ManifestError("clip %r has no text or recipe" % name)
                opts = parse_options(cols[3] if len(cols) == 4 else "")
            except ManifestError as e:
                raise ManifestError(where + str(e))
            if name in seen:
                raise ManifestError(where + "clip %r is already defined on line %d" % (name, seen[name]))
            seen[name] = lineno
            clips.append((name, kind, body, opts))
    return clips


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def cmd_split(manifest, outdir):
    try:
        clips = parse_manifest(manifest)
    except (ManifestError, OSError, UnicodeDecodeError) as e:
        fail(str(e))
    os.makedirs(outdir, exist_ok=True)
    base = os.path.dirname(os.path.abspath(manifest))
    for name, kind, body, opts in clips:
        extra = ""
        if kind == "music":
            body = os.path.normpath(os.path.join(base, body))
            if not os.path.isfile(body):
                fail("%s: clip %r: score file %s not found" % (manifest, name, body))
            extra = body
        recipe = {"name": name, "kind": kind, "body": body, "options": opts}
        write_if_changed(os.path.join(outdir, name + ".recipe"),
                         json.dumps(recipe, ensure_ascii=False, indent=1, sort_keys=True) + "\n")
        print("%s|%s|%s" % (name, KINDS[kind], extra))


# ---------------------------------------------------------------- rendering

def run(args):
    res = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if res.returncode != 0:
        fail("command failed (%d): %s\n%s" % (res.returncode, " ".join(shlex.quote(a) for a in args),
                                               res.stderr.decode("utf-8", "replace")))
    return res.stdout


def finish(src, out, opts, rate, trim=True, extra=()):
    """Mono 16-bit at `rate`, silence trimmed, peak normalised."""
    level = opts.get("level", "-1")
    effects = []
    if trim and opts.get("trim", "1") != "0":
        # Trim from both ends below about -54 dBFS; a 5 ms fade keeps the cut
        # edges from clicking.
        # (The fades work on the reversed audio too, as sox does not know the
        # length after a silence cut.)
        effects += ["silence", "1", "0.002", "0.2%", "reverse", "silence", "1", "0.002", "0.2%",
                    "fade", "t", "0.005", "reverse", "fade", "t", "0.003"]
    effects += list(extra)
    effects += ["rate", "-v", str(rate), "norm", level]
    fmt = ["-b", "16"] if out.endswith(".wav") else ["-C", "5"]
    run(["sox", "-V1", src, "-c", "1"] + fmt + [out] + effects)


def render_speech(recipe, out, tmp):
    o = dict(SPEECH_DEFAULTS)
    o.update(recipe["options"])
    raw = os.path.join(tmp, "speech.wav")
    # The text goes in on stdin so that nothing in it can be read as an option.
    res = subprocess.run(["espeak-ng", "-v", o["voice"], "-p", o["pitch"], "-s", o["speed"], "--stdin", "-w", raw],
                         input=recipe["body"].encode("utf-8"), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if res.returncode != 0 or not os.path.exists(raw):
        fail("espeak-ng failed for %r: %s" % (recipe["name"], res.stderr.decode("utf-8", "replace")))
    # A touch of high-pass removes espeak's low rumble; the short pad keeps the
    # first consonant from being swallowed by the audio device's start-up.
    finish(raw, out, recipe["options"], int(o.get("rate", SPEECH_RATE)),
           extra=["highpass", "90", "pad", "0.02", "0.04"])


def parse_layers(body):
    layers = []
    for part in body.split("|"):
        words = shlex.split(part)
        if not words:
            continue
        start = 0.0
        if words[0].startswith("@"):
            try:
                start = float(words[0][1:])
            except ValueError:
                fail("bad layer offset %r" % words[0])
            words = words[1:]
        if not words:
            fail("empty layer in %r" % body)
        layers.append((start, words))
    if not layers:
        fail("recipe has no layers")
    return layers


def render_layers(layers, tmp, rate, prefix="layer"):
    """Renders each (start, effects) layer and mixes them; returns the mix path."""
    files = []
    for i, (start, effects) in enumerate(layers):
        path = os.path.join(tmp, "%s%03d.wav" % (prefix, i))
        pad = ["pad", "%.6f" % start] if start > 0 else []
        # Rate and channels go on the null input too: otherwise sox generates at
        # 48 kHz and resamples, and lengths given in samples come out wrong.
        run(["sox", "-V1", "-r", str(rate), "-c", "1", "-n", "-b", "16", "-e", "signed", path] + effects + pad)
        files.append(path)
    if len(files) == 1:
        return files[0]
    mix = os.path.join(tmp, prefix + "_mix.wav")
    # -m scales every input by 1/n; normalising afterwards restores the level.
    run(["sox", "-V1", "-m"] + files + ["-b", "16", mix])
    return mix


def render_synth(recipe, out, tmp):
    rate = int(recipe["options"].get("rate", SYNTH_RATE))
    mix = render_layers(parse_layers(recipe["body"]), tmp, rate)
    finish(mix, out, recipe["options"], rate)


# Music: a score is a JSON object
#   {"bpm": 105, "beats": 64, "rate": 44100, "reverb": 30, "level": -3,
#    "voices": [{"part": "melody", "wave": "pluck", "gain": -4, "curve": "t",
#                "fade": [0.005, 0.3], "effects": ["lowpass", "3000"],
#                "notes": "E5:1 G5:1 A5:2 r:1 ..."}]}
# Notes are NAME:BEATS: a rest is r, a chord C4+E4+G4, a slide 130/45 (Hz);
# in a noise voice (wave whitenoise, pinknoise) any name is a hit. `wave` is a
# sox synth type, `fade` the attack and release of every note in seconds,
# `curve` the sox fade shape. Every voice must add up to `beats` exactly, and
# bpm must give a whole number of samples per beat, so voices never drift. The
# track is rendered twice through the reverb and the second copy kept: the
# tails of the last bar ring into the first and the loop has no seam.

def note_chain(note, samples, voice, rate):
    fade_in, fade_out = voice.get("fade", [0.005, 0.05])
    dur = samples / rate
    if note == "r":
        return ["synth", "%ds" % samples, "sine", "1", "vol", "0"]
    wave = voice.get("wave", "sine")
    if wave.endswith("noise"):
        # Percussion: any note name is a hit.
        chain = ["synth", "%ds" % samples, wave]
    else:
        tones = note.split("+")
        chain = ["synth", "%ds" % samples, wave, tones[0]]
        for t in tones[1:]:
            chain += [wave, "mix", t]
    chain += voice.get("tone", [])
    chain += ["fade", voice.get("curve", "t"), "%.4f" % min(fade_in, dur / 2), "-0",
              "%.4f" % min(fade_out, dur / 2)]
    return chain


def render_music(recipe, out, tmp):
    try:
        with open(recipe["body"], encoding="utf-8") as f:
            score = json.load(f)
    except (OSError, ValueError) as e:
        fail("score %s: %s" % (recipe["body"], e))
    rate = int(score.get("rate", SYNTH_RATE))
    bpm = float(score["bpm"])
    beats = float(score["beats"])
    beat_samples = rate * 60.0 / bpm
    if abs(beat_samples - round(beat_samples)) > 1e-6:
        fail("score %s: bpm %g does not give a whole number of samples per beat at %d Hz"
             % (recipe["body"], bpm, rate))
    beat_samples = int(round(beat_samples))
    total = int(round(beats * beat_samples))
    voice_files = []
    for vi, voice in enumerate(score["voices"]):
        chains = []
        used = 0
        for tok in voice["notes"].split():
            name, _, length = tok.partition(":")
            n = int(round(float(length or 1) * beat_samples))
            chains.append(note_chain(name, n, voice, rate))
            used += n
        if used != total:
            fail("score %s: voice %d lasts %g beats, the track %g" % (recipe["body"], vi, used / beat_samples, beats))
        # Two copies back to back (see above).
        args = []
        for copy in range(2):
            for c in chains:
                if args:
                    args.append(":")
                args += c
        path = os.path.join(tmp, "voice%02d.wav" % vi)
        # sox plays the ':'-separated effect chains one after the other.
        run(["sox", "-V1", "-r", str(rate), "-c", "1", "-n", "-b", "16", path] + args)
        gained = os.path.join(tmp, "voice%02d_g.wav" % vi)
        run(["sox", "-V1", path, gained] + voice.get("effects", []) + ["gain", str(voice.get("gain", 0))])
        voice_files.append(gained)
    mix = os.path.join(tmp, "mix.wav")
    if len(voice_files) > 1:
        # Voices are mixed at their own gains (-v 1 each), then brought down by
        # the reverb's headroom and the final normalise.
        cmd = ["sox", "-V1", "-m"]
        for v in voice_files:
            cmd += ["-v", "1", v]
        run(cmd + ["-b", "16", mix, "gain", "-6"])
    else:
        shutil.copy(voice_files[0], mix)
    wet = os.path.join(tmp, "wet.wav")
    run(["sox", "-V1", mix, wet, "reverb", str(score.get("reverb", 25)), "50", "60", "100", "0", "0",
         "trim", "%ds" % total, "%ds" % total])
    opts = dict(recipe["options"])
    opts.setdefault("level", str(score.get("level", -3)))
    finish(wet, out, opts, rate, trim=False)


def cmd_build(recipe_path, out):
    try:
        with open(recipe_path, encoding="utf-8") as f:
            recipe = json.load(f)
    except (OSError, ValueError) as e:
        fail("cannot read recipe %s: %s" % (recipe_path, e))
    outdir = os.path.dirname(os.path.abspath(out))
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="lumo-clip-") as tmp:
        # Render next to the output, then rename: an interrupted build never
        # leaves half a clip under the real name.
        partial = os.path.join(tmp, "out" + os.path.splitext(out)[1])
        {"speech": render_speech, "synth": render_synth, "music": render_music}[recipe["kind"]](recipe, partial, tmp)
        shutil.move(partial, out + ".part")
        os.replace(out + ".part", out)


def main(argv):
    if len(argv) == 4 and argv[1] == "split":
        cmd_split(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "build":
        cmd_build(argv[2], argv[3])
    else:
        fail("usage: lumo_clips.py split MANIFEST OUTDIR | build RECIPE OUTPUT")


if __name__ == "__main__":
    main(sys.argv)
