#!/usr/bin/env python3
# Runs one game to its end and prints when, in milliseconds after the start,
# the app kept its report ("kept until the server confirms it" in the log)
# and when the game was over: "KEPT_MS WHOLE_MS". The kill scripts aim
# their kills by these times, as this machine measures them.
#
#   game_end_times.py LOG COMMAND...      (the app's log goes to LOG)
import subprocess, sys, time

log, command = sys.argv[1], sys.argv[2:]
start = time.monotonic()
with open(log, "w") as err:
    p = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err)
    kept = None
    while p.poll() is None:
        if kept is None and "kept until the server confirms it" in open(log, errors="replace").read():
            kept = time.monotonic()
        time.sleep(0.001)
end = time.monotonic()
if p.returncode != 0:
    sys.exit(f"the game ended with exit status {p.returncode}; see {log}")
kept = kept or end
print(int((kept - start) * 1000), int((end - start) * 1000))
