#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made from the sample content pack.

    make_seeds.py SAMPLE_PACK TEST_PACK OUT_DIR

SAMPLE_PACK is the generated pack (build/content-pack); TEST_PACK is the
fixture pack the routes fuzzer serves (tests/packs/basic). Writes one folder
per target under OUT_DIR, replacing what was there.
"""
import hashlib
import json
import os
import shutil
import sys
import urllib.parse

FIELDS = ["data0", "data1", "data2", "data3", "data4", "data5", "data6", "data7", "data8", "data9",
          "_token", "code", "student_id"]


def write(out, target, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()[:16]), "wb") as f:
        f.write(data)


def records_of(pack):
    folder = os.path.join(pack, "records")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), "rb") as f:
                yield name[:-5], f.read()


def strings_of(pack):
    seen = []
    for _, raw in records_of(pack):
        try:
            doc = json.loads(raw)
        except ValueError:
            continue
        for rec in doc.get("Gdata", []) if isinstance(doc, dict) else []:
            s = rec.get("data_string") if isinstance(rec, dict) else None
            if isinstance(s, str) and s not in seen:
                seen.append(s)
    return seen


def reports(strings):
    """Reports in the layouts the result panels send, with the pack's texts."""
    letters = next((s for s in strings if "\u060c" in s), "\u0628\u060c\u062a")
    answers = ",".join(letters.split("\u060c")[:12]) + "," * 4
    layouts = [
        ["999999960", answers, "01:07", "7", "", "", "", "", "", "2"],        # car, spider, ...
        ["1", "", answers, "00:42", "9", "", "", "", "", "3"],              # bee, bird, ...
        ["999999960", "1", "8", answers, "02:10", "", "", "", "", "1"],    # exact photo
        ["", "", "1", "4", "01:30", "", "", "", "", "2"],                  # cards
        ["", "1", "95", "", "", "", "", "", "", "3"],                      # puzzle
        [json.dumps({"game_code": "AppG045-002", "answers": letters.split("\u060c")[:5],
                     "time_period": 37.5, "result": 4}, ensure_ascii=False)] + [""] * 9,  # mole status
    ]
    for i, s in enumerate(strings[:40]):
        layouts.append([s] + [""] * 8 + [str(i % 4)])
    return [values + ["N/A", "POST", "1"] for values in layouts]


def main():
    sample, test_pack, out = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(out, ignore_errors=True)
    strings = strings_of(sample)

    for code, raw in records_of(sample):
        write(out, "fuzz_records", raw)
    for s in strings[:3000]:
        write(out, "fuzz_formats", s)
    for s in ["0", "12", " -7 ", "2147483647", "1.5", "00:59"]:
        write(out, "fuzz_formats", s)
    for raw in ['{"id":1}', '{"id":2147483647}', '{"id":-3}', '{"id":"9"}', '{"id":1.0}', '{}']:
        write(out, "fuzz_player_id", raw)
    for _, raw in list(records_of(sample))[:20]:
        write(out, "fuzz_player_id", raw)

    for pack in [sample, test_pack] + [os.path.join(os.path.dirname(test_pack), p)
                                       for p in sorted(os.listdir(os.path.dirname(test_pack)))]:
        path = os.path.join(pack, "settings.json")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                write(out, "fuzz_remote_settings", f.read())

    reps = reports(strings)
    for fields in reps:
        write(out, "fuzz_reports", "\0".join(fields))
        body = urllib.parse.urlencode(list(zip(FIELDS, fields)))
        write(out, "fuzz_form", "application/x-www-form-urlencoded\n" + body)
    boundary = "lumoBoundary7MA4YWxk"
    multipart = "".join(f'--{boundary}\r\nContent-Disposition: form-data; name="{n}"\r\n\r\n{v}\r\n'
                        for n, v in zip(FIELDS, reps[0])) + f"--{boundary}--\r\n"
    write(out, "fuzz_form", f"multipart/form-data; boundary={boundary}\n" + multipart)

    # Requests the app (and a browser, and the tests) send to the test pack.
    requests = []
    for code, _ in records_of(test_pack):
        requests.append(f"GET /App/Get.php?game_code={code}&lumo=42 HTTP/1.1\r\nHost: 127.0.0.1:8765\r\n"
                        "Accept-Encoding: deflate, gzip, br, zstd\r\nUser-Agent: LumoWorld/1.0\r\n\r\n")
    for root, _, files in os.walk(os.path.join(test_pack, "media")):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), test_pack).replace(os.sep, "/")
            requests.append(f"GET /{rel} HTTP/1.1\r\nHost: x\r\nRange: bytes=0-3\r\n\r\n")
    requests += [
        "GET / HTTP/1.1\r\nHost: x\r\n\r\n",
        "HEAD /home HTTP/1.1\r\nHost: x\r\nTOKEN:\r\n\r\n",
        "GET /game/3 HTTP/1.0\r\nTOKEN: abc\r\nAuthorization: Basic cGFyZW50OmtleQ==\r\n\r\n",
        "GET /App/GetLumo.php?os=1 HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /App/RemoteSettings.json HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n",
        "GET /reports?student=1 HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /test/requests HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET /test/reports HTTP/1.1\r\nHost: x\r\n\r\n",
        "POST /test/reset HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n",
    ]
    for fields in reps[:8]:
        body = urllib.parse.urlencode(list(zip(FIELDS, fields)))
        requests.append("POST /api/performance/save HTTP/1.1\r\nHost: x\r\n"
                        "Content-Type: application/x-www-form-urlencoded\r\n"
                        f"Content-Length: {len(body.encode())}\r\n\r\n{body}")
    chunk = urllib.parse.urlencode(list(zip(FIELDS, reps[1])))
    requests.append("POST /api/performance/save HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                    f"{len(chunk.encode()):x}\r\n{chunk}\r\n0\r\n\r\n")
    requests.append("POST /api/performance/save HTTP/1.1\r\nHost: x\r\n"
                    f"Content-Type: multipart/form-data; boundary={boundary}\r\n"
                    f"Content-Length: {len(multipart.encode())}\r\nExpect: 100-continue\r\n\r\n{multipart}")
    # Byte ranges: served by the server itself, each answer in step with the next.
    for asked in ["bytes=4-7", "bytes=-5", "bytes=30-", "bytes=99999999-", "bytes=0-18446744073709551615",
                 "bytes=0-0,5-6", "bytes=7-4", "BYTES=1-2", "bytes=-0", "items=0-3"]:
        ranged = f"GET /media/sounds/a.mp3 HTTP/1.1\r\nHost: x\r\nRange: {asked}\r\n\r\n"
        requests.append(ranged)
        write(out, "fuzz_routes", ranged + "GET /media/sounds/a.mp3 HTTP/1.1\r\nHost: x\r\n\r\n")
    requests.append("GET /App/Get.php?game_code=AppG001-002&lumo= HTTP/1.1\r\nHost: x\r\n"
                    "Range: bytes=0-9\r\nAccept-Encoding: gzip\r\n\r\n")
    requests.append("GET /App/GetLumo.php?os=1 HTTP/1.1\r\nHost: x\r\nRange: bytes=0-1\r\n\r\n")
    report = urllib.parse.urlencode(list(zip(FIELDS, reps[0])) + [("report_id", "0123456789abcdef0123456789abcdef")])
    requests.append("POST /api/performance/save HTTP/1.1\r\nHost: x\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\n"
                    f"Content-Length: {len(report.encode())}\r\n\r\n{report}")
    origin = [("player_id", "7"), ("game", "BeeGame"), ("played_on", "002"), ("app_version", "1.0"),
              ("ended_at", "2027-01-04T18:20:00+01:00")]
    report = urllib.parse.urlencode(list(zip(FIELDS, reps[0])) + [("report_id", "0123456789abcdef0123456789abcdee")] + origin)
    requests.append("POST /api/performance/save HTTP/1.1\r\nHost: x\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\n"
                    f"Content-Length: {len(report.encode())}\r\n\r\n{report}")
    write(out, "fuzz_form", "application/x-www-form-urlencoded\n" + report)
    write(out, "fuzz_reports", "\0".join(list(reps[0]) + [v for _, v in origin]))
    named = urllib.parse.urlencode([("child", "7"), ("name", "سارة")])
    requests.append("POST /reports/name HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                    f"Content-Length: {len(named.encode())}\r\n\r\n{named}")
    requests += ["GET /reports HTTP/1.1\r\nHost: x\r\n\r\n", "GET /reports?child=7 HTTP/1.1\r\nHost: x\r\n\r\n",
                 "GET /reports/csv?child=7 HTTP/1.1\r\nHost: x\r\n\r\n"]
    for r in requests:
        write(out, "fuzz_routes", r)
    write(out, "fuzz_routes", requests[0] + requests[-3])  # two on one connection


if __name__ == "__main__":
    main()
