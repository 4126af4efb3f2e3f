#!/usr/bin/env python3
"""Edits a save one byte at a time and starts the game headless on each edit.

Every byte of the save takes five values in turn (0x00, 0xFF, 0x7F, its low bit flipped, its high
bit flipped; a value equal to the byte is skipped). Each edit gets a data folder of its own holding
the edited save and the unedited last good copy, and a short headless run (one game minute). A
run that ends on a signal is a crash, one still running after the time limit is a hang. The game
must use the edit, bring it into range or set it aside; it must never crash or hang.

Usage: scripts/save-byte-sweep.py BINARY SAVE_FOLDER [--jobs N] [--assets DIR] [--timeout S]
SAVE_FOLDER holds Master.dat (and Master.dat.lastgood) of a game in progress. Exit code 1 when
any edit crashed or hung. Not part of CI: a full sweep starts the game thousands of times.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
from collections import Counter


def edits(data):
    for offset, byte in enumerate(data):
        for value in (0x00, 0xFF, 0x7F, byte ^ 0x01, byte ^ 0x80):
            if value != byte:
                yield offset, value


def run_one(binary, assets, timeout, save, lastgood, offset, value):
    folder = tempfile.mkdtemp(prefix="whisker-sweep-")
    try:
        edited = bytearray(save)
        edited[offset] = value
        with open(os.path.join(folder, "Master.dat"), "wb") as out:
            out.write(edited)
        if lastgood is not None:
            with open(os.path.join(folder, "Master.dat.lastgood"), "wb") as out:
                out.write(lastgood)
        env = dict(os.environ, WHISKER_TIME_SERVER_URL="", SDL_VIDEODRIVER="dummy")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        command = [binary, "--headless", "--minutes", "1", "--speed", "100000",
                   "--data-dir", folder, "--assets", assets]
        try:
            done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=timeout)
        except subprocess.TimeoutExpired:
            return offset, value, "hang", ""
        log = done.stderr.decode("utf-8", "replace")
        if done.returncode < 0:
            return offset, value, "crash", log[-2000:]
        aside = any(name.startswith("Master.dat.bad-") for name in os.listdir(folder))
        if aside:
            verdict = "set aside"
        elif "save value out of range" in log:
            verdict = "clamped"
        else:
            verdict = "used"
        if done.returncode != 0:
            verdict += f" (exit {done.returncode})"
        return offset, value, verdict, ""
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("save_folder")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--assets", default="assets")
    parser.add_argument("--timeout", type=float, default=60.0)
    args = parser.parse_args()

    with open(os.path.join(args.save_folder, "Master.dat"), "rb") as f:
        save = f.read()
    lastgood_path = os.path.join(args.save_folder, "Master.dat.lastgood")
    lastgood = open(lastgood_path, "rb").read() if os.path.exists(lastgood_path) else None

    counts = Counter()
    failures = []
    all_edits = list(edits(save))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_one, args.binary, args.assets, args.timeout, save, lastgood,
                               offset, value) for offset, value in all_edits]
        for future in concurrent.futures.as_completed(futures):
            offset, value, verdict, log = future.result()
            counts[verdict] += 1
            if verdict in ("crash", "hang"):
                failures.append((offset, value, verdict, log))
                print(f"{verdict}: byte {offset} = 0x{value:02X}", flush=True)

    print(f"{len(save)} bytes, {len(all_edits)} edits")
    for verdict, count in sorted(counts.items()):
        print(f"  {verdict}: {count}")
    print(f"  crashes: {counts['crash']}, hangs: {counts['hang']}")
    for offset, value, verdict, log in failures[:5]:
        print(f"--- {verdict} at byte {offset} = 0x{value:02X}\n{log}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
