#!/usr/bin/env python3
"""Builds the sample content pack of Lumo World from the sources in src/.

    generate.py --out DIR [--src DIR] [--jobs N]

Writes DIR/records/*.json, DIR/settings.json, DIR/media/... and DIR/site/...
(the layout is described in README.md). Pictures are drawn from the SVG
sources with rsvg-convert (JPEG through ffmpeg), speech is espeak-ng's Arabic
voice encoded with lame, videos are made with ffmpeg. Every output remembers
a hash of what it was made from (DIR/.gen/stamps.json), so a second run only
redoes what changed; files the sources no longer produce are removed.

Standard library only.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape as xml_escape

# Bump to remake every file (for a change in how files are made, not in what
# they are made from: source changes are seen through the stamps).
GENERATOR_VERSION = "4"

UMASK = os.umask(0)
os.umask(UMASK)

AR_COMMA = "\u060c"
BASE = "{{BASE}}"
FONT = "Noto Kufi Arabic"
INK = "#3d2c5e"
TILE_COLOURS = ["#fff0b3", "#d7f5c9", "#d6ecff", "#ffe0ec", "#efe3ff", "#ffe6cc"]

# Settings shared by all speech: espeak-ng's Arabic voice, a little slower
# than its default, encoded as mono MP3.
ESPEAK = ["espeak-ng", "-v", "ar", "-s", "130", "-p", "50", "--stdout"]
LAME = ["lame", "--quiet", "-m", "m", "-b", "48"]
JPEG_QUALITY = "3"


# ---------------------------------------------------------------- jobs

class Job:
    """One output file of the pack and how to make it."""

    def __init__(self, rel, kind, params, phase=0):
        self.rel = rel
        self.kind = kind
        self.params = params
        self.phase = phase
        blob = json.dumps([GENERATOR_VERSION, kind, params], ensure_ascii=False, sort_keys=True)
        self.key = hashlib.sha256(blob.encode("utf-8")).hexdigest()


class Pack:
    def __init__(self, out, src):
        self.out = out
        self.src = src
        self.jobs = {}
        self.work = out / ".gen" / "work"
        self._svg_cache = {}

    # -- registration

    def add(self, job):
        if job.rel in self.jobs and self.jobs[job.rel].key != job.key:
            raise SystemExit(f"generate.py: two different files want the path {job.rel}")
        self.jobs[job.rel] = job

    def text(self, rel, content):
        self.add(Job(rel, "text", {"content": content}))

    def binary(self, rel, maker, arg):
        self.add(Job(rel, "binary", {"maker": maker, "arg": arg}))

    def picture(self, rel, svg, width, height):
        fmt = "jpg" if rel.endswith(".jpg") else "png"
        self.add(Job(rel, "picture", {"svg": svg, "w": width, "h": height, "fmt": fmt}))

    def speech(self, rel, spoken):
        self.add(Job(rel, "speech", {"spoken": spoken}))

    def video(self, rel, svg, spoken):
        self.add(Job(rel, "video", {"svg": svg, "spoken": spoken}))

    def hls_segment(self, rel, svg, index, seconds, tone):
        self.add(Job(rel, "hls_segment", {"svg": svg, "index": index, "seconds": seconds, "tone": tone}))

    def copy(self, rel, source_rel):
        source = self.jobs[source_rel]
        self.add(Job(rel, "copy", {"from": source_rel, "key": source.key}, phase=1))

    def records(self, code, values):
        for v in values:
            if not isinstance(v, str):
                raise SystemExit(f"generate.py: record of {code} is not text: {v!r}")
        doc = {"Gdata": [{"data_id": f"{code}/{i}", "data_string": v} for i, v in enumerate(values)]}
        self.text(f"records/{code}.json", json.dumps(doc, ensure_ascii=False, indent=1) + "\n")

    # -- sources

    def svg_source(self, folder, name):
        key = (folder, name)
        if key not in self._svg_cache:
            text = (self.src / folder / f"{name}.svg").read_text(encoding="utf-8")
            inner = re.sub(r"^.*?<svg[^>]*>", "", text, count=1, flags=re.S)
            inner = re.sub(r"</svg>\s*$", "", inner)
            self._svg_cache[key] = inner.strip()
        return self._svg_cache[key]

    # -- running

    def run(self, jobs_n):
        stamps_path = self.out / ".gen" / "stamps.json"
        stamps = {}
        if stamps_path.exists():
            try:
                stamps = json.loads(stamps_path.read_text(encoding="utf-8"))
            except ValueError:
                stamps = {}
        self.work.mkdir(parents=True, exist_ok=True)
        todo = [j for j in self.jobs.values()
                if stamps.get(j.rel) != j.key or not (self.out / j.rel).exists()]
        done = 0
        for phase in (0, 1):
            batch = [j for j in todo if j.phase == phase]
            with concurrent.futures.ThreadPoolExecutor(max_workers=jobs_n) as pool:
                futures = {pool.submit(self._make, j): j for j in batch}
                for fut in concurrent.futures.as_completed(futures):
                    job = futures[fut]
                    try:
                        fut.result()
                    except Exception as e:  # report the file, then stop the build
                        pool.shutdown(cancel_futures=True)
                        raise SystemExit(f"generate.py: cannot make {job.rel}: {e}")
                    stamps[job.rel] = job.key
                    done += 1
        # Forget and remove what the sources no longer produce.
        stamps = {rel: key for rel, key in stamps.items() if rel in self.jobs}
        removed = 0
        for top in ("records", "media", "site"):
            root = self.out / top
            if not root.exists():
                continue
            for path in sorted(root.rglob("*"), reverse=True):
                rel = path.relative_to(self.out).as_posix()
                if path.is_file() and rel not in self.jobs:
                    path.unlink()
                    removed += 1
                elif path.is_dir() and not any(path.iterdir()):
                    path.rmdir()
        for stale in ("settings.json", "faults.json"):
            if (self.out / stale).exists() and stale not in self.jobs:
                (self.out / stale).unlink()
        tmp = stamps_path.with_suffix(".tmp")
        tmp.write_text(json.dumps(stamps, indent=0, sort_keys=True), encoding="utf-8")
        os.replace(tmp, stamps_path)
        return done, removed

    def _make(self, job):
        target = self.out / job.rel
        target.parent.mkdir(parents=True, exist_ok=True)
        fd, tmp_name = tempfile.mkstemp(dir=target.parent, prefix=".tmp-", suffix=Path(job.rel).suffix)
        os.close(fd)
        tmp = Path(tmp_name)
        try:
            getattr(self, "_make_" + job.kind)(job.params, tmp)
            # mkstemp makes owner-only files; pack files are ordinary readable ones.
            os.chmod(tmp, 0o666 & ~UMASK)
            os.replace(tmp, target)
        finally:
            if tmp.exists():
                tmp.unlink()

    def _make_text(self, p, tmp):
        tmp.write_text(p["content"], encoding="utf-8")

    def _make_binary(self, p, tmp):
        tmp.write_bytes(BINARY_MAKERS[p["maker"]](p["arg"]))

    def _make_copy(self, p, tmp):
        shutil.copyfile(self.out / p["from"], tmp)

    def _scratch(self, suffix):
        fd, name = tempfile.mkstemp(dir=self.work, suffix=suffix)
        os.close(fd)
        return Path(name)

    def _render_png(self, svg, w, h, png):
        src = self._scratch(".svg")
        try:
            src.write_text(svg, encoding="utf-8")
            run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", str(png), str(src)])
        finally:
            src.unlink()

    def _make_picture(self, p, tmp):
        if p["fmt"] == "png":
            self._render_png(p["svg"], p["w"], p["h"], tmp)
            return
        png = self._scratch(".png")
        try:
            self._render_png(p["svg"], p["w"], p["h"], png)
            run(["ffmpeg", "-v", "error", "-y", "-i", str(png), "-q:v", JPEG_QUALITY, "-bitexact",
                 "-frames:v", "1", "-f", "image2", str(tmp)])
        finally:
            png.unlink()

    def _speak(self, spoken, mp3):
        speaker = subprocess.Popen(ESPEAK + [spoken], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        encoder = subprocess.run(LAME + ["-", str(mp3)], stdin=speaker.stdout, capture_output=True)
        speaker.stdout.close()
        speaker_err = speaker.stderr.read().decode(errors="replace")
        if speaker.wait() != 0 or encoder.returncode != 0:
            raise RuntimeError(f"speech failed: {speaker_err} {encoder.stderr.decode(errors='replace')}")

    def _make_speech(self, p, tmp):
        self._speak(p["spoken"], tmp)

    def _make_video(self, p, tmp):
        png = self._scratch(".png")
        mp3 = self._scratch(".mp3")
        try:
            self._render_png(p["svg"], 640, 360, png)
            self._speak(p["spoken"], mp3)
            # Fixed encoder settings and one thread keep the file the same from run to run.
            run(["ffmpeg", "-v", "error", "-y", "-loop", "1", "-framerate", "10", "-i", str(png), "-i", str(mp3),
                 "-af", "apad=pad_dur=1", "-shortest", "-vf", "format=yuv420p",
                 "-c:v", "libx264", "-preset", "veryfast", "-tune", "stillimage", "-threads", "1",
                 "-c:a", "aac", "-b:a", "64k", "-ac", "1", "-ar", "22050",
                 "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
                 "-map_metadata", "-1", "-movflags", "+faststart", "-f", "mp4", str(tmp)])
        finally:
            png.unlink()
            mp3.unlink()

    def _make_hls_segment(self, p, tmp):
        # One MPEG-TS piece of the live stream: the card and a soft tone, its
        # time stamps following the pieces before it.
        png = self._scratch(".png")
        try:
            self._render_png(p["svg"], 640, 360, png)
            offset = str(p["index"] * p["seconds"])
            run(["ffmpeg", "-v", "error", "-y", "-loop", "1", "-framerate", "10", "-t", str(p["seconds"]), "-i", str(png),
                 "-f", "lavfi", "-t", str(p["seconds"]), "-i", f"sine=frequency={p['tone']}:sample_rate=22050",
                 "-vf", "format=yuv420p", "-af", "volume=0.2",
                 "-c:v", "libx264", "-preset", "veryfast", "-g", "10", "-threads", "1",
                 "-c:a", "aac", "-b:a", "48k", "-ac", "1",
                 "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1",
                 "-output_ts_offset", offset, "-muxdelay", "0", "-f", "mpegts", str(tmp)])
        finally:
            png.unlink()


def run(cmd):
    r = subprocess.run(cmd, capture_output=True)
    if r.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {r.stderr.decode(errors='replace').strip()}")


def placeholder_apk(_):
    """A small, valid zip standing in for the app package on the download page."""
    import io
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        info = zipfile.ZipInfo("README.txt", date_time=(1980, 1, 1, 0, 0, 0))
        z.writestr(info, "Lumo World sample pack: this file stands in for the Android app package.\n")
    return buf.getvalue()


BINARY_MAKERS = {"apk": placeholder_apk}


# ---------------------------------------------------------------- drawing

def place(pack, picture, cx, cy, size, wrap=""):
    inner = pack.svg_source("pictures", picture)
    x, y = cx - size / 2, cy - size / 2
    svg = f'<svg x="{x:g}" y="{y:g}" width="{size:g}" height="{size:g}" viewBox="0 0 200 200">{inner}</svg>'
    return f"<g {wrap}>{svg}</g>" if wrap else svg


def text_el(text, x, y, size, fill=INK, weight="bold", anchor="middle"):
    return (f'<text x="{x:g}" y="{y:g}" font-family="{FONT}" font-weight="{weight}" font-size="{size:g}" '
            f'text-anchor="{anchor}" direction="rtl" fill="{fill}">{xml_escape(text)}</text>')


def document(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>')


RECOLOR = '<filter id="recolor"><feColorMatrix type="hueRotate" values="150"/></filter>'


def scene(pack, plan, extra=""):
    """A 960x540 scene: background plus pictures, in drawing order."""
    body = pack.svg_source("backgrounds", plan["bg"])
    for picture, cx, cy, size in plan["items"]:
        body += place(pack, picture, cx, cy, size)
    return document(960, 540, body + extra, RECOLOR)


def tile(pack, picture, colour, label=None):
    """A word picture on a soft rounded card: 400x400, or 400x480 with its word."""
    h = 480 if label else 400
    body = f'<rect x="8" y="8" width="384" height="{h - 16}" rx="48" fill="{colour}" stroke="{INK}" stroke-width="8"/>'
    body += place(pack, picture, 200, 190 if label else 200, 300)
    if label:
        body += text_el(label, 200, 440, 64)
    return document(400, h, body)


def line_art(pack, items, width, height):
    """Black outlines on white, every shape closed, for the colouring board."""
    style = ("<style>path,circle,ellipse,rect,polygon,line{fill:#ffffff;stroke:#222222;stroke-width:4px;"
             "opacity:1}</style>")
    body = f'<rect width="{width}" height="{height}" fill="#ffffff"/>'
    for picture, cx, cy, size in items:
        body += place(pack, picture, cx, cy, size)
    # The white frame stays unstyled so only the pictures get outlines.
    return document(width, height, body.replace(f'<rect width="{width}"', f'<rect style="stroke:none" width="{width}"', 1),
                    style)


def caption_band(text):
    return ('<rect x="40" y="430" width="880" height="90" rx="30" fill="#ffffff" opacity="0.92" '
            f'stroke="{INK}" stroke-width="4"/>' + text_el(text, 480, 490, 40))


def title_card(pack, picture, title, colour="#ffe9a8"):
    body = f'<rect width="960" height="540" fill="{colour}"/>'
    body += '<circle cx="480" cy="220" r="170" fill="#ffffff" opacity="0.7"/>'
    body += place(pack, picture, 480, 220, 280)
    body += text_el(title, 480, 480, 64)
    return document(960, 540, body)


# ---------------------------------------------------------------- content

class Content:
    def __init__(self, src):
        load = lambda name: json.loads((src / name).read_text(encoding="utf-8"))
        letters_doc = load("letters.json")
        self.letters = letters_doc["letters"]
        self.groups = letters_doc["confusable_groups"]
        self.words = load("words.json")["words"]
        games = load("games.json")
        self.games = games["letter_games"]
        self.picture_games = games["picture_games"]
        self.sentences = load("sentences.json")
        self.stories = load("stories.json")
        self.videos = load("videos.json")
        self.articles = load("articles.json")
        self.pictures = load("pictures.json")
        self.app = load("app.json")
        self.by_letter = {l["letter"]: l for l in self.letters}

    def confusables(self, letter):
        for g in self.groups:
            if letter in g:
                return [x for x in g if x != letter]
        return []


def joined(items):
    return AR_COMMA.join(items)


def media_url(rel):
    return f"{BASE}/{rel}"


def form_at(letter, position):
    """A letter's shape at a position (0 isolated, 1 initial, 2 medial, 3 final)."""
    forms = letter["forms"]
    if len(forms) == 4:
        return forms[position]
    return forms[0] if position in (0, 1) else forms[1]  # letters that do not join the next one


def position_of(letter, index):
    return index if len(letter["forms"]) == 4 else (0, 3)[index]


def distractors_for(rng, content, letter, count, pool=None):
    """Letters to mix with `letter`: look-alikes first, then others."""
    pool = pool if pool is not None else [l["letter"] for l in content.letters]
    pool = [x for x in pool if x != letter]
    near = [x for x in content.confusables(letter) if x in pool]
    rng.shuffle(near)
    chosen = near[:min(2, count)]
    rest = [x for x in pool if x not in chosen]
    rng.shuffle(rest)
    return chosen + rest[:count - len(chosen)]


def letter_game_lists(game, letter, content, rng):
    target = letter["letter"]
    kind = game["kind"]
    others = distractors_for(rng, content, target, 4)
    lists = {"TrueLettres": [target]}
    if kind == "batch":
        seq = []
        for _ in range(12):
            batch = [target] + rng.sample(others, game["batch"] - 1)
            rng.shuffle(batch)
            seq += batch
        lists["AllLettres"] = seq
    elif kind == "forms":
        # The target changes every batch through the letter's shapes; the
        # other letters of a batch are shown in the same position.
        n = len(letter["forms"])
        truth = [letter["forms"][b % n] for b in range(12)]
        seq = []
        for b in range(12):
            pos = position_of(letter, b % n)
            batch = [truth[b]] + [form_at(content.by_letter[x], pos) for x in rng.sample(others, game["batch"] - 1)]
            rng.shuffle(batch)
            seq += batch
        lists["TrueLettres"] = truth
        lists["AllLettres"] = seq
    elif kind == "stream":
        seq = []
        for _ in range(game["length"] // 3):
            block = [target, rng.choice(others), rng.choice(others)]
            rng.shuffle(block)
            seq += block
        lists["AllLettres"] = seq
    elif kind == "rabbit":
        for row in ("Row1", "Row2", "Row3"):
            cells = [target] * 3 + [rng.choice(others) for _ in range(5)]
            rng.shuffle(cells)
            lists[row] = cells
    elif kind == "mole":
        seq = []
        for b in range(6):
            shape = letter["forms"][b % len(letter["forms"])]
            pos = position_of(letter, b % len(letter["forms"]))
            block = [shape] + [form_at(content.by_letter[x], pos) for x in rng.sample(others, 2)]
            rng.shuffle(block)
            seq += block
        lists["AllLettres"] = seq
    else:
        raise SystemExit(f"generate.py: unknown game kind {kind}")
    return lists, others


def build_letters(pack, content):
    for l in content.letters:
        pack.speech(f"media/sounds/letters_name/{l['n']}.mp3", l["spoken"])
        word = content.words[l["word"]]
        colour = TILE_COLOURS[l["n"] % len(TILE_COLOURS)]
        body = f'<rect width="960" height="540" fill="{colour}"/>'
        body += f'<circle cx="300" cy="270" r="210" fill="#ffffff" stroke="{INK}" stroke-width="10"/>'
        body += text_el(l["letter"], 300, 345, 230, fill="#ff5c8a")
        body += place(pack, l["word"], 690, 230, 300)
        body += text_el(word["spoken"], 690, 470, 64)
        pack.video(f"media/videos/letters/{l['n']}.mp4", document(960, 540, body),
                   f"{l['spoken']}. {word['spoken']}")


def build_words(pack, content):
    for i, (wid, word) in enumerate(sorted(content.words.items())):
        pack.speech(f"media/sounds/words/{wid}.mp3", word["spoken"])
        pack.picture(f"media/images/words/{wid}.png", tile(pack, wid, TILE_COLOURS[i % len(TILE_COLOURS)]), 400, 400)


def build_letter_games(pack, content):
    for game in content.games:
        for l in content.letters:
            rng = random.Random(f"{game['key']}:{l['code']}")
            lists, others = letter_game_lists(game, l, content, rng)
            question = f"media/sounds/instructions/{game['key']}/{l['n']}.mp3"
            pack.speech(question, game["spoken"].replace("{L}", l["spoken_def"]))
            other = content.by_letter[others[0]]
            values = {
                "data0": game["text"].replace("{L}", l["name_def"]),
                "Speed": "3",
                "SpeedGame": "3",
                "Question": media_url(question),
                "thisLettre": media_url(f"media/sounds/letters_name/{l['n']}.mp3"),
                "otherLettre": media_url(f"media/sounds/letters_name/{other['n']}.mp3"),
            }
            values.update({k: joined(v) for k, v in lists.items()})
            pack.records(game["prefix"] + l["code"], [values[k] for k in game["layout"]])


def picture_sets(pack, content, game):
    """Exact-photo and picture-and-word sets: twelve rounds of three letters."""
    kind, catalogue, prefix = game["config"], game["catalogue"], game["prefix"]
    cfg = content.pictures[kind]
    question = f"media/sounds/instructions/{kind}.mp3"
    pack.speech(question, cfg["spoken"])
    all_letters = [l["letter"] for l in content.letters]
    pack.records(catalogue, [cfg["title"], str(cfg["sets"])])
    for s in range(1, cfg["sets"] + 1):
        rng = random.Random(f"{kind}:{s}")
        targets = rng.sample(all_letters, 12)
        # Only the round's own letter may be right: the others come from
        # letters that are right in no round of the set.
        free = [x for x in all_letters if x not in targets]
        cards, pictures = [], []
        for t in targets:
            batch = [t] + distractors_for(rng, content, t, 2, pool=free)
            rng.shuffle(batch)
            cards += batch
            pictures += batch if kind == "exact" else [t]
        for k, letter in enumerate(pictures, start=1):
            pack.copy(f"media/images/{kind}/{s}/{k}.png", f"media/images/words/{content.by_letter[letter]['word']}.png")
        for k, letter in enumerate(targets, start=1):
            pack.copy(f"media/sounds/{kind}/{s}/{k}.mp3", f"media/sounds/words/{content.by_letter[letter]['word']}.mp3")
        values = {"data0": cfg["title"], "TrueLettres": joined(targets), "AllLettres": joined(cards),
                  "MusicPathpath": media_url(f"media/sounds/{kind}/{s}/"),
                  "Imagepath": media_url(f"media/images/{kind}/{s}/"), "Question": media_url(question)}
        pack.records(f"{prefix}{s:03d}", [values[k] for k in game["layout"]])


def build_cards(pack, content):
    cfg = content.pictures["cards"]
    question = "media/sounds/instructions/cards.mp3"
    pack.speech(question, cfg["instruction"]["spoken"])
    back = (f'<rect x="8" y="8" width="384" height="464" rx="48" fill="#7a5cff" stroke="{INK}" stroke-width="8"/>'
            '<rect x="40" y="40" width="320" height="400" rx="32" fill="none" stroke="#ffd23f" stroke-width="8" '
            'stroke-dasharray="24 16"/>')
    back += place(pack, "najma", 200, 220, 220) + text_el("لومو", 200, 410, 56, fill="#ffffff")
    pack.picture("media/images/mem_images/back.png", document(400, 480, back), 400, 480)
    sets = cfg["sets"]
    pack.records("AppData-006", ["بطاقات الذاكرة", str(len(sets))])
    for s, card_set in enumerate(sets, start=1):
        thumb = '<rect width="320" height="180" fill="#efe3ff"/>'
        for k, wid in enumerate(card_set["pairs"], start=1):
            word = content.words[wid]
            pack.picture(f"media/images/mem_images/{s}/{k}.png",
                         tile(pack, wid, TILE_COLOURS[k % len(TILE_COLOURS)], label=word["spoken"]), 400, 480)
            pack.copy(f"media/sounds/mem/{s}/{k}.mp3", f"media/sounds/words/{wid}.mp3")
            thumb += place(pack, wid, 40 + (k - 1) * 60, 90, 70)
        thumb += text_el(card_set["title"], 160, 165, 22)
        pack.picture(f"media/images/mem_images/thumbs/{s}.jpg", document(320, 180, thumb), 320, 180)
        pack.records(f"AppG015-{s:03d}", [card_set["title"], media_url(question),
                                          media_url("media/images/mem_images/back.png"),
                                          media_url(f"media/sounds/mem/{s}/"), media_url(f"media/images/mem_images/{s}/")])


def build_jigsaw(pack, content):
    pictures = content.pictures["jigsaw"]["pictures"]
    pack.records("AppData-005", ["صور التركيب", str(len(pictures))])
    for n, pic in enumerate(pictures, start=1):
        svg = scene(pack, pic["scene"])
        pack.picture(f"media/images/puzzle/{n}.jpg", svg, 960, 540)
        pack.picture(f"media/images/puzzle/thumbs/{n:02d}.jpg", svg, 240, 135)
        word = content.words[pic["word"]]
        pack.records(f"AppG011-{n:03d}", [media_url(f"media/images/puzzle/{n}.jpg"), word["spoken"],
                                          media_url(f"media/sounds/words/{pic['word']}.mp3")])


def hot_spot(cx, cy):
    """Picture pixels (960x540, y down) to the hot-spot frame: 480x270 units
    centred on the picture, y up."""
    return (cx - 480) / 2, (270 - cy) / 2


def build_differences(pack, content):
    scenes = content.pictures["differences"]["scenes"]
    pack.records("AppData-034", [str(len(scenes)), media_url("media/images/difference/")])
    for n, plan in enumerate(scenes, start=1):
        first = scene(pack, plan)
        items = [list(i) + [""] for i in plan["items"]]
        added = []
        spots = []
        for ch in plan["changes"]:
            if ch["op"] == "add":
                cx, cy, size = ch["at"]
                added.append([ch["picture"], cx, cy, size, ""])
                spots.append((cx, cy))
                continue
            item = items[ch["item"]]
            spots.append((item[1], item[2]))
            if ch["op"] == "remove":
                item[0] = None
            elif ch["op"] == "recolor":
                item[4] = 'filter="url(#recolor)"'
            elif ch["op"] == "swap":
                item[0] = ch["picture"]
            elif ch["op"] == "shrink":
                item[3] = item[3] * 0.55
            else:
                raise SystemExit(f"generate.py: unknown change {ch['op']}")
        body = pack.svg_source("backgrounds", plan["bg"])
        for pic, cx, cy, size, wrap in items + added:
            if pic is not None:
                body += place(pack, pic, cx, cy, size, wrap)
        second = document(960, 540, body, RECOLOR)
        pack.picture(f"media/images/difference/{n}_1.jpg", first, 960, 540)
        pack.picture(f"media/images/difference/{n}_2.jpg", second, 960, 540)
        pack.picture(f"media/images/difference/thumbs/{n}.jpg", first, 240, 135)
        coords = "|".join(f"{x:.2f}{AR_COMMA}{y:.2f}" for x, y in (hot_spot(cx, cy) for cx, cy in spots))
        pack.records(f"AppG048-{n:03d}", [coords])


def build_drawing(pack, content):
    pictures = content.pictures["drawing"]["pictures"]
    pack.records("AppG018-001", [str(len(pictures)), media_url("media/images/drawing/")])
    for n, items in enumerate(pictures, start=1):
        svg = line_art(pack, items, 800, 440)
        pack.picture(f"media/images/drawing/{n}.png", svg, 800, 440)
        pack.picture(f"media/images/drawing/thumbs/{n}.jpg", svg, 200, 110)


def build_train(pack, content):
    doc = content.sentences
    question = "media/sounds/instructions/train.mp3"
    pack.speech(question, doc["instruction"]["spoken"])
    pack.records("AppData-001", ["القطار والجمل", str(len(doc["sets"]))])
    for s, tset in enumerate(doc["sets"], start=1):
        for i, sentence in enumerate(tset["sentences"], start=1):
            pack.speech(f"media/sounds/train/{s}/{i}.mp3", sentence["spoken"])
        pack.records(f"AppG020-{s:03d}", [tset["title"], joined(x["text"] for x in tset["sentences"]),
                                          joined(x["distractor"] for x in tset["sentences"]), media_url(question),
                                          media_url(f"media/sounds/train/{s}/")])


def build_stories(pack, content):
    doc = content.stories
    stories = doc["stories"]
    pack.records("AppData-020", [doc["list_title"], str(len(stories)), media_url("media/images/stories/thumbs/"),
                                 str(doc["version"])])
    for n, story in enumerate(stories, start=1):
        for k, page in enumerate(story["pages"], start=1):
            pack.picture(f"media/stories/{n}/{k}.jpg", scene(pack, page["scene"], caption_band(page["text"])), 960, 540)
            pack.speech(f"media/stories/{n}/{k}.mp3", page["spoken"])
        cover = scene(pack, story["pages"][0]["scene"], caption_band(story["title"]))
        pack.picture(f"media/images/stories/thumbs/{n}.jpg", cover, 320, 180)
        pack.records(f"AppG021-{n:03d}", [str(len(story["pages"])), media_url(f"media/stories/{n}/"),
                                          media_url(f"media/stories/{n}/"), joined(str(t) for t in story["times"])])


EMBED_PAGE = """<!DOCTYPE html>
<html lang="ar" dir="rtl">
<head>
<meta charset="utf-8">
<title>{title}</title>
</head>
<body style="margin:0;background:#000">
<video src="/media/videos/watch/{id}.mp4" controls autoplay style="width:100%;height:100%"></video>
</body>
</html>
"""


def clip(pack, item):
    pack.video(f"media/videos/watch/{item['id']}.mp4", title_card(pack, item["picture"], item["title"]), item["spoken"])
    # The video's embed page, as the web view's video mode opens it (/embed/ID).
    pack.text(f"site/embed/{item['id']}.html", EMBED_PAGE.format(title=xml_escape(item["title"]), id=item["id"]))


def build_videos(pack, content):
    doc = content.videos
    for vlist in doc["lists"]:
        folder = vlist["folder"]
        pack.records(vlist["code"], [media_url(f"media/images/videos/{folder}/"), str(len(vlist["items"])),
                                     str(vlist["version"])])
        for k, item in enumerate(vlist["items"], start=1):
            clip(pack, item)
            pack.picture(f"media/images/videos/{folder}/{k}.jpg", title_card(pack, item["picture"], item["title"]), 320, 180)
            pack.records(f"{vlist['items_prefix']}{k:03d}", [vlist["title"], item["title"], vlist["title"], item["id"]])
    live = doc["live"]
    clip(pack, live)
    pack.copy("media/videos/live/live.mp4", f"media/videos/watch/{live['id']}.mp4")
    pack.records(live["code"], [media_url("media/videos/live/live.mp4"), live["id"]])
    # The live id as an HLS stream: a playlist of three two-second pieces.
    card = title_card(pack, live["picture"], live["title"])
    lines = ["#EXTM3U", "#EXT-X-VERSION:3", "#EXT-X-TARGETDURATION:2", "#EXT-X-MEDIA-SEQUENCE:0"]
    for k, tone in enumerate((392, 440, 523)):
        pack.hls_segment(f"media/videos/live/{live['id']}/{k}.ts", card, k, 2, tone)
        lines += ["#EXTINF:2.0,", f"{live['id']}/{k}.ts"]
    lines.append("#EXT-X-ENDLIST")
    pack.text(f"media/videos/live/{live['id']}.m3u8", "\n".join(lines) + "\n")


ARTICLE_PAGE = """<!DOCTYPE html>
<html lang="ar" dir="rtl">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
body {{ font-family: "Noto Kufi Arabic", "Noto Sans Arabic", sans-serif; background: #fffaf0; color: #3d2c5e;
       margin: 0; padding: 24px; line-height: 1.9; font-size: 20px; }}
h1 {{ color: #7a5cff; font-size: 28px; }}
img {{ display: block; width: 160px; margin: 0 auto 16px; }}
p {{ background: #ffffff; border-radius: 16px; padding: 12px 18px; box-shadow: 0 2px 6px rgba(61,44,94,.12); }}
</style>
</head>
<body>
<img src="images/{n}.png" alt="">
<h1>{title}</h1>
{paragraphs}
</body>
</html>
"""


def build_articles(pack, content):
    doc = content.articles
    articles = doc["articles"]
    for a in articles:
        if AR_COMMA in a["title"]:
            raise SystemExit(f"generate.py: article title holds the Arabic comma: {a['title']}")
    pack.records(doc["list_code"], [str(len(articles)), media_url("media/articles/"),
                                    joined(a["title"] for a in articles)])
    for n, a in enumerate(articles, start=1):
        paragraphs = "\n".join(f"<p>{xml_escape(p)}</p>" for p in a["paragraphs"])
        pack.text(f"media/articles/{n}.html", ARTICLE_PAGE.format(title=xml_escape(a["title"]), n=n, paragraphs=paragraphs))
        pack.copy(f"media/articles/images/{n}.png", f"media/images/words/{a['picture']}.png")
        clip(pack, {"id": a["video"], "picture": a["picture"], "title": a["title"],
                    "spoken": "نَصَائِحُ لِلْأَهْلِ مِنْ عَالَمِ لُومُو"})
        pack.records(f"{doc['video_prefix']}{n:03d}", ["نصائح للأهل", a["title"], a["paragraphs"][0], a["video"]])


SITE_PAGE = """<!DOCTYPE html>
<html lang="ar" dir="rtl">
<head><meta charset="utf-8"><title>{title}</title></head>
<body>
{body}
</body>
</html>
"""


def build_app(pack, content):
    app = content.app
    v = app["version_query"]
    pack.records(v["code"], [v["accepted"], v["text"]])
    pack.records(app["ads"]["code"], [str(app["ads"]["frequency"])])
    pack.records(app["review"]["code"], [str(app["review"]["switch"])])
    j = app["jumper"]
    pack.records(j["code"], [j["title"], j["start"], j["delay"]])
    pack.text("settings.json", json.dumps(app["settings"], ensure_ascii=False, indent=1) + "\n")
    # The game-start menus cut the student id out of these pages.
    pack.text("site/home.html", SITE_PAGE.format(title="عالم لومو",
                                                 body='<h1>عالم لومو</h1>\n<pre>{studentId: "1"}</pre>'))
    pack.text("site/game/3.html", SITE_PAGE.format(
        title="عالم لومو", body='<pre>array(1) {\n  ["studentId"]=>\n  string(1) "1"\n}</pre>'))
    pack.text("site/lumoapp.html", SITE_PAGE.format(
        title="حمّل عالم لومو",
        body='<h1>عالم لومو</h1>\n<p>أفضل تطبيق تعليمي وترفيهي للأطفال.</p>\n'
             '<p><a href="/lumoapp/Download/LumoWorld.apk">حمّل التطبيق</a></p>'))
    pack.binary("site/lumoapp/Download/LumoWorld.apk", "apk", 1)
    arrow = (f'<circle cx="64" cy="64" r="58" fill="#ffd23f" stroke="{INK}" stroke-width="6"/>'
             f'<path d="M74 34 L44 64 L74 94" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round" '
             'stroke-linejoin="round"/>')
    pack.picture("site/VideoPlayer/Back.png", document(128, 128, arrow), 128, 128)


def tools_missing():
    return [t for t in ("rsvg-convert", "espeak-ng", "lame", "ffmpeg") if shutil.which(t) is None]


def main():
    here = Path(__file__).resolve().parent
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, type=Path, help="pack directory to write")
    ap.add_argument("--src", type=Path, default=here / "src", help="source folder (default: src/ beside this file)")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2), help="parallel tool runs (default: cores, at most 8)")
    args = ap.parse_args()
    missing = tools_missing()
    if missing:
        raise SystemExit("generate.py: missing tools: " + ", ".join(missing) + " (run scripts/setup-deps.sh)")
    out = args.out.resolve()
    out.mkdir(parents=True, exist_ok=True)
    content = Content(args.src)
    pack = Pack(out, args.src)
    build_words(pack, content)
    build_letters(pack, content)
    build_letter_games(pack, content)
    for game in content.picture_games:
        picture_sets(pack, content, game)
    build_cards(pack, content)
    build_jigsaw(pack, content)
    build_differences(pack, content)
    build_drawing(pack, content)
    build_train(pack, content)
    build_stories(pack, content)
    build_videos(pack, content)
    build_articles(pack, content)
    build_app(pack, content)
    made, removed = pack.run(max(1, args.jobs))
    print(f"content pack {out}: {len(pack.jobs)} files, {made} made, {removed} removed")


if __name__ == "__main__":
    main()
