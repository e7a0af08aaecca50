#!/usr/bin/python3
"""tools/check-wave-edges' runs and comparisons: runs a build of
tools/wave_edges.cpp over the angles in parallel and compares its lines with
those of the amd64 build computing the edges the plain way."""
import hashlib
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

USAGE = """\
Usage: tools/wave_edge_check.py [--heights N] [--tall M] reference OUT
       tools/wave_edge_check.py [--heights N] [--tall M] [--plain] check OUT TARGET COMMAND...
reference: runs OUT/amd64 --plain over every angle the wave reaches, for the
heights 1 to N (2000 by default), into OUT/reference.txt.
check: runs COMMAND (with --plain, COMMAND --plain) the same way into
OUT/TARGET.txt (OUT/TARGET-plain.txt), then, at the angles where its sine is
not the reference's in the last bit, for every height up to M (131,072 by
default); prints a digest of its lines, how many angles get another sine and
the first differing edges; exits with 1 if any edge differs."""

# 15 times (131,071 + 192) degrees: the largest angle a glyph reaches.
ANGLE_END = 15 * (131071 + 192) + 1
PARTS = 64
DIFFERENCES_SHOWN = 50


def write_run(path, command, max_height, angles=None):
    """Runs command over the angles into path, in PARTS parts at once on
    every core: every angle the wave reaches, or those listed."""
    if angles is None:
        chunk = (ANGLE_END + PARTS - 1) // PARTS
        parts = [("", [str(first), str(min(first + chunk, ANGLE_END))])
                 for first in range(0, ANGLE_END, chunk)]
    else:
        size, extra = divmod(len(angles), PARTS)
        starts = [part * size + min(part, extra) for part in range(PARTS + 1)]
        parts = [("".join(f"{angle}\n" for angle in angles[start:end]), [])
                 for start, end in zip(starts, starts[1:])]

    def run(part):
        given, bounds = part
        return subprocess.run(command + [str(max_height)] + bounds, input=given, text=True,
                              stdout=subprocess.PIPE, check=True).stdout

    with ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool, open(path, "w") as file:
        for text in pool.map(run, parts):
            file.write(text)


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()[:16]


def edge_differences(command, angles, max_height, reference_command):
    """Lines naming the first (angle, height) pairs whose edge differs."""
    shown = []
    for angle in angles[:DIFFERENCES_SHOWN]:
        bounds = ["--edges", str(max_height), angle, str(int(angle) + 1)]
        expected = subprocess.run(reference_command + bounds, stdout=subprocess.PIPE, text=True,
                                  check=True).stdout.split("\n")
        actual = subprocess.run(command + bounds, stdout=subprocess.PIPE, text=True,
                                check=True).stdout.split("\n")
        for want, got in zip(expected, actual):
            want, got = want.split(), got.split()
            if want and got and want[2] != got[2]:
                shown.append(f"  {want[0]} degrees, height {want[1]}: {want[2]} on amd64, "
                             f"{got[2]} here")
        if len(shown) >= DIFFERENCES_SHOWN:
            break
    return shown[:DIFFERENCES_SHOWN]


def compare(name, command, path, reference_path, max_height, reference_command):
    """Prints how the lines of path ("ANGLE SINE-BITS EDGE-DIGEST") differ
    from the reference's and the first edges that differ; returns the angles
    whose sine differs, and whether no edge does."""
    sines, edges = [], []
    with open(reference_path) as reference, open(path) as lines:
        for want, got in zip(reference, lines):
            want, got = want.split(), got.split()
            if want[1] != got[1]:
                sines.append(want[0])
            if want[2] != got[2]:
                edges.append(want[0])
    print(f"{name}, heights 1 to {max_height}: digest {digest(path)}, "
          f"sine differs at {len(sines)} angles, edges at {len(edges)} angles", flush=True)
    for line in edge_differences(command, edges, max_height, reference_command):
        print(line, flush=True)
    return sines, not edges


def check(out, target, command, plain, heights, tall):
    """Both checks of one target's way: every angle for the ordinary heights,
    then the angles where its sine is not the reference's for every height
    up to tall."""
    reference_command = [f"{out}/amd64", "--plain"]
    name, path = target, f"{out}/{target}.txt"
    if plain:
        command = command + ["--plain"]
        name, path = f"{target} (plain)", f"{out}/{target}-plain.txt"
    write_run(path, command, heights)
    angles, same = compare(name, command, path, f"{out}/reference.txt", heights,
                           reference_command)
    if not same:
        return False
    with open(f"{path}.angles", "w") as file:
        file.write("".join(f"{angle}\n" for angle in angles))
    if not angles:
        return True
    write_run(f"{path}.reference-tall", reference_command, tall, angles)
    write_run(f"{path}.tall", command, tall, angles)
    return compare(name, command, f"{path}.tall", f"{path}.reference-tall", tall,
                   reference_command)[1]


def main(words):
    if words in (["-h"], ["--help"]):
        print(USAGE)
        return 0
    settings = {"--heights": 2000, "--tall": 131072}
    plain = False
    while words and words[0] in ("--heights", "--tall", "--plain"):
        if words[0] == "--plain":
            plain, words = True, words[1:]
        elif len(words) > 1 and words[1].isdigit():
            settings[words[0]], words = int(words[1]), words[2:]
        else:
            break
    heights, tall = settings["--heights"], settings["--tall"]
    if words[:1] == ["reference"] and len(words) == 2:
        out = words[1]
        path = f"{out}/reference.txt"
        write_run(path, [f"{out}/amd64", "--plain"], heights)
        print(f"reference (amd64, plain): digest {digest(path)}, {ANGLE_END} angles, "
              f"heights 1 to {heights}", flush=True)
        return 0
    if words[:1] == ["check"] and len(words) >= 4:
        return 0 if check(words[1], words[2], words[3:], plain, heights, tall) else 1
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
