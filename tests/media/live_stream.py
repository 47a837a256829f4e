#!/usr/bin/env python3
"""An endless live stream on loopback, for the video player's tests.

    live_stream.py FFMPEG [--port N]

ffmpeg makes an HLS stream in real time into a fresh folder: a test picture
at 10 frames a second with a 440 Hz tone, one one-second piece each second,
the playlist naming the last six and never an end list (the pieces before
them are deleted). A small HTTP server serves the folder on 127.0.0.1. Prints
"listening on http://127.0.0.1:PORT" once the playlist names its first piece
(the stream is then at "/live.m3u8"), then serves until SIGTERM or SIGINT,
which end ffmpeg too; ffmpeg also ends when this process dies.
"""
import ctypes
import functools
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time


def die_with_parent():
    # PR_SET_PDEATHSIG: ffmpeg gets SIGTERM when this server goes, however it goes.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ffmpeg = sys.argv[1]
    port = 0
    if "--port" in sys.argv:
        port = int(sys.argv[sys.argv.index("--port") + 1])
    folder = tempfile.mkdtemp(prefix="lumo-live-")
    cmd = [ffmpeg, "-v", "error", "-re",
           "-f", "lavfi", "-i", "testsrc=size=160x90:rate=10",
           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
           "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-g", "10", "-pix_fmt", "yuv420p",
           "-threads", "1", "-c:a", "aac", "-b:a", "64k",
           "-f", "hls", "-hls_time", "1", "-hls_list_size", "6",
           "-hls_flags", "delete_segments+temp_file+omit_endlist+independent_segments",
           "-hls_segment_filename", os.path.join(folder, "piece%d.ts"), os.path.join(folder, "live.m3u8")]
    encoder = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)

    def finish(*_):
        encoder.terminate()
        try:
            encoder.wait(5)
        except subprocess.TimeoutExpired:
            encoder.kill()
        shutil.rmtree(folder, ignore_errors=True)
        os._exit(0)

    signal.signal(signal.SIGTERM, finish)
    signal.signal(signal.SIGINT, finish)
    playlist = os.path.join(folder, "live.m3u8")
    deadline = time.monotonic() + 20
    while not (os.path.exists(playlist) and ".ts" in open(playlist).read()):
        if encoder.poll() is not None or time.monotonic() > deadline:
            print("ffmpeg made no live stream", file=sys.stderr)
            finish()
        time.sleep(0.05)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Quiet, directory=folder))
    threading.Thread(target=lambda: (encoder.wait(), finish()), daemon=True).start()
    print(f"listening on http://127.0.0.1:{server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
