#!/usr/bin/env python3
"""Clients for the server figures (bench/server/figures.sh).

    loadtools.py side PORT PATH SECONDS SRC    one request every 50 ms on its own
                                               connection from address SRC; prints count
                                               p50 p99 max (ms) and how many failed
    loadtools.py slow PORT COUNT SECONDS SRC   COUNT connections from address SRC that
                                               send a head one byte every 2 s; prints
                                               how many were accepted, refused, timed out
    loadtools.py header-flood PORT COUNT       COUNT connections each sending a million
                                               header lines (14 MB); prints the answers
    loadtools.py body-flood PORT KIND          KIND "multipart" (512 MiB to the report
                                               address) or "text" (1 GiB text/plain to /);
                                               prints the answer and the bytes the server took
"""
import socket
import sys
import threading
import time


def connect(port, source=None, timeout=10):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.settimeout(timeout)
    if source:
        s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def read_answer(s, limit=1 << 16):
    data = b""
    try:
        while b"\r\n\r\n" not in data and len(data) < limit:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    except OSError:
        pass
    return data


def status_of(data):
    line = data.split(b"\r\n", 1)[0].decode("latin1")
    parts = line.split(" ")
    return parts[1] if len(parts) > 1 else "none"


def side(port, path, seconds, source):
    times, failed = [], 0
    end = time.time() + seconds
    while time.time() < end:
        t0 = time.time()
        try:
            s = connect(port, source, timeout=10)
            s.sendall(f"GET {path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
            s.close()
            if status_of(data) == "200":
                times.append((time.time() - t0) * 1000)
            else:
                failed += 1
        except OSError:
            failed += 1
        time.sleep(max(0.0, 0.05 - (time.time() - t0)))
    times.sort()
    if not times:
        print(f"0 - - - {failed}")
        return
    pick = lambda q: times[min(len(times) - 1, int(q * len(times)))]
    print(f"{len(times)} {pick(0.5):.1f} {pick(0.99):.1f} {times[-1]:.1f} {failed}")


def slow(port, count, seconds, source):
    results = {"accepted": 0, "refused": 0, "timed_out": 0, "other": 0}
    lock = threading.Lock()

    def one():
        try:
            s = connect(port, source, timeout=seconds + 30)
        except OSError:
            with lock:
                results["refused"] += 1
            return
        head = b"GET / HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"a" * 64 + b"\r\n\r\n"
        outcome = "other"
        s.setblocking(False)
        end = time.time() + seconds
        i = 0
        data = b""
        while time.time() < end and i < len(head):
            try:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
                break
            except BlockingIOError:
                pass
            except OSError:
                break
            try:
                s.send(head[i:i + 1])
                i += 1
            except OSError:
                break
            time.sleep(2)
        s.setblocking(True)
        s.settimeout(5)
        data += read_answer(s)
        st = status_of(data)
        if st == "408":
            outcome = "timed_out"
        elif st == "503":
            outcome = "refused"
        with lock:
            results[outcome] += 1
            if outcome != "refused":
                results["accepted"] += 1
        s.close()

    threads = [threading.Thread(target=one) for _ in range(count)]
    for t in threads:
        t.start()
        time.sleep(0.002)
    for t in threads:
        t.join()
    print(f"{results['accepted']} {results['refused']} {results['timed_out']}")


def header_flood(port, count):
    line = b"X-Flood: 1234567890\r\n"
    block = line * 5000

    def one(out, i):
        try:
            s = connect(port, timeout=20)
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
            sent = 0
            for _ in range(200):  # 200 x 5000 = a million lines
                try:
                    s.sendall(block)
                    sent += len(block)
                except OSError:
                    break
            out[i] = status_of(read_answer(s))
            s.close()
        except OSError as e:
            out[i] = "error"

    out = [None] * count
    threads = [threading.Thread(target=one, args=(out, i)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print(" ".join(sorted(set(str(o) for o in out))))


def body_flood(port, kind):
    if kind == "multipart":
        size = 512 << 20
        head = ("POST /api/performance/save HTTP/1.1\r\nHost: x\r\n"
                "Content-Type: multipart/form-data; boundary=b\r\n"
                f"Content-Length: {size}\r\n\r\n").encode()
    else:
        size = 1 << 30
        head = f"POST / HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: {size}\r\n\r\n".encode()
    s = connect(port, timeout=10)
    s.sendall(head)
    block = b"x" * (1 << 20)
    sent = 0
    try:
        while sent < size:
            s.sendall(block)
            sent += len(block)
    except OSError:
        pass
    answer = status_of(read_answer(s))
    print(f"{answer} {sent >> 20}MiB")


if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "side":
        side(int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), sys.argv[5])
    elif cmd == "slow":
        slow(int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), sys.argv[5])
    elif cmd == "header-flood":
        header_flood(int(sys.argv[2]), int(sys.argv[3]))
    elif cmd == "body-flood":
        body_flood(int(sys.argv[2]), sys.argv[3])
    else:
        sys.exit(__doc__)
