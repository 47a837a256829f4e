#!/usr/bin/env python3
"""During play, side by side with the peers: each game of Lumo World in a real
window under its own Xvfb, played through xdotool as a child plays (letters
tapped, pieces dragged, a stroke drawn without pause), then the peer's
matching activity (GCompris, Tux Paint for colouring) on a display of its own,
played the same way. Run by play.sh, which starts the content server and
installs what this needs.

Figures per row, over the seconds of play:
  CPU per drawn frame   the process tree's CPU time over the frames it showed
                        (Lumo: frames drawn by its own frame clock, --frame-log;
                        a peer: buffer swaps and presents, counted by presents.so)
  CPU share             the process tree's CPU time over the seconds of play
                        (cores busy): the fair figure where an app draws only
                        what changes and the other presents every frame
  frame p99, over 16.7  Lumo's frame times by its own clock (the frame's work and
                        its present), every frame of the play
  peak MiB              the process's peak resident memory (VmHWM) at the end
                        of the play, Lumo's against the peer's
After the games, the main menu: Lumo and GCompris started in windows of the
same size and left still, their peak memory side by side.
"""
import argparse, os, random, shutil, signal, statistics, subprocess, sys, tempfile, time

REF_W, REF_H = 1920, 1080

# Each game: Lumo's scene to start in, the taps that reach the game (driver
# paths, and the real seconds to wait after each), how it is played, and the peer.
ROWS = {
    "balloons": dict(title="Balloons", start="Hourouf",
                     nav=[("Canvas/Grid/002", 1.5), ("**/BaloonGame", 2.5), ("**/BaloonGameStart/Panel/Play", 2.5)],
                     play="taps", peer=("gcompris", "gletters")),
    "birds": dict(title="Birds", start="Hourouf",
                  nav=[("Canvas/Grid/002", 1.5), ("**/BirdGame", 2.5), ("**/BirdGameStart/Panel/Play", 2.5)],
                  play="taps", peer=("gcompris", "click_on_letter")),
    "cards": dict(title="Memory cards", start="SceneAlaabi",
                  nav=[("Canvas/Games/Cards", 3), ("Canvas/Gallery/Grid/1", 4)],
                  play="cards", peer=("gcompris", "memory")),
    "jigsaw": dict(title="Jigsaw, dragging", start="SceneAlaabi",
                   nav=[("Canvas/Games/Jigsaw", 3), ("Canvas/Gallery/Grid/1", 4)],
                   play="pieces", peer=("gcompris", "babymatch")),
    "difference": dict(title="Spot the difference", start="SceneAlaabi",
                       nav=[("Canvas/Games/Differences", 3), ("Canvas/Gallery/Grid/1", 3)],
                       play="taps", peer=("gcompris", "photo_hunter")),
    "colouring": dict(title="Colouring, one long stroke", start="SceneAlaabi",
                      nav=[("Canvas/Games/Colouring", 3), ("Canvas/Gallery/Grid/1", 3), ("**/Pencil", 0.5)],
                      play="stroke", peer=("gcompris", "simplepaint"), peer2=("tuxpaint", None)),
}
CARDS = [f"Card{i}" for i in range(1, 17)]
PIECES = [(f"**/Piece{i}", f"**/Slot{i}") for i in range(1, 17)]


def run(cmd, **kw):
    return subprocess.run(cmd, check=False, **kw)


class Display:
    """An Xvfb of the window's size: the window fills it, so its pixels are the screen's."""

    def __init__(self, w, h):
        r, wfd = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp",
                                      "-noreset"], pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        with os.fdopen(r) as f:
            self.name = ":" + f.readline().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def tree_cpu(pid):
    """utime + stime of pid and its descendants, in seconds."""
    tick = os.sysconf("SC_CLK_TCK")
    kids, total = {}, 0
    for p in os.listdir("/proc"):
        if p.isdigit():
            try:
                s = open(f"/proc/{p}/stat").read()
                f = s[s.rfind(")") + 2:].split()
                kids.setdefault(int(f[1]), []).append((int(p), int(f[11]) + int(f[12])))
            except OSError:
                pass
    try:
        s = open(f"/proc/{pid}/stat").read()
        f = s[s.rfind(")") + 2:].split()
        total = int(f[11]) + int(f[12])
    except OSError:
        return 0
    todo = [pid]
    while todo:
        for c, t in kids.get(todo.pop(), []):
            total += t
            todo.append(c)
    return total / tick


def peak_kib(pid):
    try:
        for line in open(f"/proc/{pid}/status"):
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def wall_ms():
    return time.time() * 1e3


def xdo(display, words, shot=None, w=0, h=0, seconds=0):
    """Plays WORDS through xdotool; with SHOT, the screen halfway through is kept there (a PNG)."""
    env = dict(os.environ, DISPLAY=display)
    player = subprocess.Popen(["xdotool"] + [str(x) for x in words], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    if shot:
        time.sleep(seconds / 2)
        run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", f"{w}x{h}", "-i", display,
             "-frames:v", "1", shot])
    player.wait()


def play_words(kind, w, h, seconds, points, rng):
    """xdotool's words for SECONDS of play in a W x H window; points are Lumo's
    objects (reference pixels) where it has them."""
    sx, sy = w / REF_W, h / REF_H
    P = lambda x, y: (int(x * sx), int(y * sy))
    out, t, step = [], 0.0, 1 / 60

    def drag(a, b):
        """A press at A, 48 frames' moves to B, the release and a short rest."""
        words = ["mousemove", *P(*a), "mousedown", 1]
        for k in range(1, 49):
            f = k / 48
            words += ["mousemove", *P(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f), "sleep", f"{step:.4f}"]
        return words + ["mouseup", 1, "sleep", "0.1"]

    if kind == "stroke":
        # One stroke without pause over the picture: a slow Lissajous figure.
        x, y = P(960, 560)
        out += ["mousemove", x, y, "mousedown", 1]
        while t < seconds:
            import math
            x, y = P(960 + 420 * math.sin(t * 1.3), 560 + 300 * math.sin(t * 1.7 + 0.5))
            out += ["mousemove", x, y, "sleep", f"{step:.4f}"]
            t += step
        out += ["mouseup", 1]
    elif kind == "pieces" and points:
        # A piece picked up, carried to its place in 0.8 s, the next one.
        i = 0
        while t < seconds:
            a, b = points[i % len(points)]
            i += 1
            out += drag(a, b)
            t += 0.9
    elif kind == "pieces":
        # A peer: things dragged across the middle of the window.
        while t < seconds:
            a = (rng.uniform(300, 1620), rng.uniform(250, 900))
            b = (rng.uniform(300, 1620), rng.uniform(250, 900))
            out += drag(a, b)
            t += 0.9
    elif kind == "cards" and points:
        # Two cards turned, a look, two more.
        i = 0
        while t < seconds:
            p = points[i % len(points)]
            i += 1
            out += ["mousemove", *P(*p), "click", 1, "sleep", "0.7"]
            t += 0.7
    else:
        # Letters (or spots, or cards) tapped: a tap every 0.3 s where they may be.
        while t < seconds:
            out += ["mousemove", *P(rng.uniform(200, 1720), rng.uniform(150, 950)), "click", 1, "sleep", "0.3"]
            t += 0.3
    return out


def lumo_points(args, row, data):
    """Where Lumo's driver taps each object on the way into the game and in it (reference pixels)."""
    script = []
    for path, _ in row["nav"]:
        script += [f"where {path}", f"tap {path}", "wait 2"]
    extra = []
    if row["play"] == "cards":
        extra = [f"**/{c}" for c in CARDS]
    elif row["play"] == "pieces":
        for a, b in PIECES:
            extra += [a, b]
    script += ["wait 2"] + [f"where {p}" for p in extra]
    res = run([f"{args.build}/app/lumo-drive", "--data-dir", data, "--start", row["start"], "--quiet", "-"],
              input="\n".join(script) + "\n", text=True, capture_output=True)
    where = {}
    for line in res.stdout.splitlines():
        if line.startswith("where "):
            _, path, x, y = line.split()
            where[path] = (int(x), int(y))
    return where


def set_prefs(args, data):
    run([f"{args.build}/app/lumo-drive", "--data-dir", data, "--start", "Reload", "--quiet", "-"],
        input="set pref PPolices int 1\nframes 1\n", text=True, capture_output=True)


def pinned(cmd, cores):
    return (["taskset", "-c", cores] if cores != "all" else []) + cmd


def lumo_row(args, key, row, w, h, cores, work):
    data = tempfile.mkdtemp(dir=work)
    set_prefs(args, data)
    probe = tempfile.mkdtemp(dir=work)
    set_prefs(args, probe)
    where = lumo_points(args, row, probe)
    missing = [p for p, _ in row["nav"] if p not in where]
    if missing:
        return dict(error="the way into the game was not found: " + " ".join(missing))
    points = []
    if row["play"] == "cards":
        points = [where[f"**/{c}"] for c in CARDS if f"**/{c}" in where]
    elif row["play"] == "pieces":
        points = [(where[a], where[b]) for a, b in PIECES if a in where and b in where]
    disp = Display(w, h)
    log = os.path.join(work, f"{key}.frames")
    nav_s = sum(max(s, 1.5) for _, s in row["nav"]) + 3
    env = dict(os.environ, DISPLAY=disp.name, LUMO_DATA_DIR=data)
    wrap = os.environ.get("LUMO_PLAY_WRAP", "").split()  # e.g. a profiler's command line, ending in --
    app = subprocess.Popen(pinned(wrap + [f"{args.build}/app/lumo", "--window", f"{w}x{h}", "--start", row["start"],
                                   "--data-dir", data, "--frame-log", log, "--measure",
                                   str(int(nav_s + args.seconds * 3 + 30))], cores),
                           env=env, stdout=subprocess.DEVNULL, stderr=open(os.environ["LUMO_PLAY_STDERR"], "w") if os.environ.get("LUMO_PLAY_STDERR") else subprocess.DEVNULL)
    try:
        time.sleep(3)
        sx, sy = w / REF_W, h / REF_H
        for path, wait in row["nav"]:
            x, y = where[path]
            xdo(disp.name, ["mousemove", int(x * sx), int(y * sy), "click", 1])
            time.sleep(max(wait, 1.5))
        words = play_words(row["play"], w, h, args.seconds, points, random.Random(1))
        c0, t0 = tree_cpu(app.pid), wall_ms()
        xdo(disp.name, words, args.shots and os.path.join(args.shots, f"{key}-lumo.png"), w, h, args.seconds)
        c1, t1 = tree_cpu(app.pid), wall_ms()
        kib = peak_kib(app.pid)
        app.terminate()  # SDL makes it a quit: the app ends its frame log and stops
        app.wait(timeout=30)
    finally:
        if app.poll() is None:
            app.kill()
        disp.close()
    frames, fill = [], []
    for line in open(log):
        start, took, drawn, filled, blended, into = (line.split() + ["0"] * 3)[:6]
        if t0 <= float(start) <= t1:
            frames.append((float(took), int(drawn)))
            if int(drawn):
                fill.append((float(filled), float(blended), float(into)))
    drawn = sum(d for _, d in frames)
    times = sorted(t for t, _ in frames)
    if not frames or not drawn:
        return dict(error="no frames drawn during play")
    p99 = times[min(len(times) - 1, int(round(0.99 * (len(times) - 1))))]
    over = sum(1 for t in times if t > 16.7)
    mean = lambda i: statistics.mean(f[i] for f in fill) if fill else 0
    return dict(cpu_ms=(c1 - c0) * 1e3 / drawn, cores=(c1 - c0) / ((t1 - t0) / 1e3), drawn=drawn, frames=len(frames),
                fps=drawn / ((t1 - t0) / 1e3),
                p99=p99, over=over, mib=kib / 1024, filled=mean(0), blended=mean(1), into=mean(2))


GCOMPRIS_CONF = """[Admin]
renderer=opengl

[%General]
fullscreen=false
enableAutomaticDownloads=false
exitConfirmation=false
isFirstRun=false
previousHeight={h}
previousWidth={w}
"""


def gcompris_home(home, w, h):
    """GCompris's settings in a home of its own: a W x H window, no downloads, not a first run."""
    os.makedirs(os.path.join(home, ".config/gcompris"), exist_ok=True)
    with open(os.path.join(home, ".config/gcompris/gcompris-qt.conf"), "w") as f:
        f.write(GCOMPRIS_CONF.format(w=w, h=h))


def stop_group(app):
    """Ends an app started in a session of its own, with everything it started."""
    os.killpg(app.pid, signal.SIGTERM)
    try:
        app.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(app.pid, signal.SIGKILL)
        app.wait()


def peer_row(args, key, peer, kind, w, h, cores, work):
    app_name, activity = peer
    disp = Display(w, h)
    presents = os.path.join(work, f"{key}.{app_name}.presents")
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, DISPLAY=disp.name, LD_PRELOAD=args.presents, LUMO_PRESENTS=presents, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    if app_name == "gcompris":
        gcompris_home(home, w, h)
        cmd = ["/usr/games/gcompris-qt", "--window", "--mute", "--launch", activity]
        settle = 10
    else:
        cmd = ["tuxpaint", "--windowed", f"--{w}x{h}", "--nosound", "--nofancycursors", "--noshortcuts",
               "--nosysconfig", "--savedir", home]
        settle = 6
    app = subprocess.Popen(pinned(cmd, cores), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           start_new_session=True)
    try:
        time.sleep(settle)
        if app_name == "gcompris":
            # The note GCompris shows on its first run is closed by its cross.
            xdo(disp.name, ["mousemove", int(w * 0.959), int(h * 0.07), "click", 1])
            time.sleep(2)
        words = play_words(kind, w, h, args.seconds, [], random.Random(1))
        if app_name == "tuxpaint":
            # The paint brush over the canvas (Tux Paint's canvas is the window's middle).
            words = play_words("stroke", w, h, args.seconds, [], random.Random(1))
        c0, t0 = tree_cpu(app.pid), wall_ms()
        xdo(disp.name, words, args.shots and os.path.join(args.shots, f"{key}-{app_name}.png"), w, h, args.seconds)
        c1, t1 = tree_cpu(app.pid), wall_ms()
        kib = peak_kib(app.pid)
    finally:
        stop_group(app)
        disp.close()
    shown = 0
    if os.path.exists(presents):
        shown = sum(1 for line in open(presents) if t0 <= float(line) <= t1)
    if not shown:
        return dict(error="no frames shown during play")
    return dict(cpu_ms=(c1 - c0) * 1e3 / shown, cores=(c1 - c0) / ((t1 - t0) / 1e3), drawn=shown,
                fps=shown / ((t1 - t0) / 1e3), mib=kib / 1024)


def menu_peak(args, app_name, w, h, cores, work):
    """Peak memory (MiB) of Lumo or GCompris started at its main menu in a W x H window and left still."""
    disp = Display(w, h)
    home = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, DISPLAY=disp.name, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    if app_name == "gcompris":
        gcompris_home(home, w, h)
        cmd, settle = ["/usr/games/gcompris-qt", "--window", "--mute"], 12
    else:
        set_prefs(args, home)
        env["LUMO_DATA_DIR"] = home
        cmd, settle = [f"{args.build}/app/lumo", "--window", f"{w}x{h}", "--data-dir", home], 14
    app = subprocess.Popen(pinned(cmd, cores), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           start_new_session=True)
    try:
        time.sleep(settle)
        kib = peak_kib(app.pid)
    finally:
        stop_group(app)
        disp.close()
    return kib / 1024


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--size", default="1280x720")
    ap.add_argument("--cores", default="all", help="all, or a taskset list such as 0,1")
    ap.add_argument("--rows", default=",".join(ROWS))
    ap.add_argument("--no-peers", action="store_true")
    ap.add_argument("--no-menu", action="store_true", help="leave out the main menu's memory")
    ap.add_argument("--presents", required=True)
    ap.add_argument("--shots", help="a folder for a screenshot of each run halfway through its play")
    args = ap.parse_args()
    args.build = os.path.abspath(args.build)
    w, h = (int(v) for v in args.size.split("x"))
    work = tempfile.mkdtemp()
    load = " / ".join(f"{x:.1f}" for x in os.getloadavg())
    print(f"Load average at the start: {load}")
    print()
    print(f"| Game ({w} × {h} window, cores: {args.cores}) | Lumo CPU per drawn frame | Peer | Ratio | "
          f"CPU share, Lumo against the peer (cores) | "
          f"Lumo frame p99, frames over 16.7 ms in {args.seconds:g} s | Lumo frames/s | Peak MiB, Lumo against the peer | "
          f"Overdraw per drawn frame: filled, blended (into render textures) |")
    print("|---|---|---|---|---|---|---|---|---|")
    try:
        for key in args.rows.split(","):
            row = ROWS[key]
            lumo = lumo_row(args, key, row, w, h, args.cores, work)
            if "error" in lumo:
                print(f"| {row['title']} | {lumo['error']} | | | | | | | |", flush=True)
                continue
            peers = []
            if not args.no_peers:
                for name in ("peer", "peer2"):
                    if name in row:
                        p = peer_row(args, key, row[name], row["play"], w, h, args.cores, work)
                        label = row[name][1] or row[name][0]
                        label = ("Tux Paint" if row[name][0] == "tuxpaint" else f"GCompris {label}")
                        peers.append((label, p))
            ok = [(l, p) for l, p in peers if "error" not in p]
            peer_txt = "; ".join(f"{l} {p['cpu_ms']:.1f} ({p['fps']:.0f}/s)" if "error" not in p else f"{l}: {p['error']}"
                                 for l, p in peers)
            ratio = "; ".join(f"{lumo['cpu_ms'] / p['cpu_ms']:.2f}" for _, p in ok)
            cores = f"{lumo['cores']:.3f}" + "".join(f"; {p['cores']:.3f}: {lumo['cores'] / p['cores']:.2f}"
                                                     for _, p in ok if p["cores"] > 0)
            mib = f"{lumo['mib']:.0f}" + "".join(f"; {p['mib']:.0f}: {lumo['mib'] / p['mib']:.2f}" for _, p in ok if p["mib"])
            share = 100 * lumo["over"] / max(1, lumo["frames"])
            print(f"| {row['title']} | {lumo['cpu_ms']:.1f} ms | {peer_txt} | {ratio} | {cores} | "
                  f"{lumo['p99']:.1f} ms, {lumo['over']} ({share:.1f} %) | {lumo['fps']:.0f} | {mib} | "
                  f"{lumo['filled']:.2f}, {lumo['blended']:.2f} ({lumo['into']:.2f}) |",
                  flush=True)
        if not args.no_peers and not args.no_menu:
            a = menu_peak(args, "lumo", w, h, args.cores, work)
            b = menu_peak(args, "gcompris", w, h, args.cores, work)
            print()
            print(f"Main menu, still, peak memory: Lumo {a:.0f} MiB, GCompris {b:.0f} MiB: {a / b:.2f}", flush=True)
        print(f"Load average at the end: {' / '.join(f'{x:.1f}' for x in os.getloadavg())}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
