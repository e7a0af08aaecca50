#!/usr/bin/python3
"""tools/check-arch's verdict on one system: compares what the system
recorded and what its bare probes printed with the same on this machine, and
prints a line per SDL build and text."""
import filecmp
import re
import sys

from gif_difference import describe

USAGE = """\
Usage: tools/arch_verdict.py [--tests] SYSTEM NATIVE-OUT SYSTEM-OUT "BUILD..." CASE...
Compares the recordings, the glyph probe's and the blit probe's outputs in
SYSTEM-OUT, made on SYSTEM on each SDL build named in BUILD... (classic,
compat, sdl3) for each CASE in its order, with those in NATIVE-OUT. Prints
one line for each, and with --tests the test suite's result; exits with 1
when a recording differs through more than a library's fault, or the tests
failed."""

# The SDL 1.2 builds by name, and the build of this machine whose recording
# each is compared with.
SDL_NAMES = {"classic": "the classic SDL 1.2", "compat": "sdl12-compat",
             "sdl3": "sdl12-compat on SDL 3"}
REFERENCE_OF = {"classic": "classic", "compat": "compat", "sdl3": "compat"}
# The most, of 255 on any channel, by which the font engine's glyphs may make
# a frame differ: a level or two of coverage at their edges.
LARGEST_GLYPH_DIFFERENCE = 8
# The most blends a pixel of these texts goes through: the glyph over the
# background, then a neighbour that overlaps it.
BLENDS_PER_PIXEL = 2
LARGEST_DIFFERENCE = re.compile(r"by up to ([0-9]+) of 255")


def same(first, second):
    try:
        return filecmp.cmp(first, second, shallow=False)
    except FileNotFoundError:
        return False


def probe_difference(expected_path, actual_path):
    """By how much, at most, of 255 on any channel, two outputs of the blit
    probe ("BACKGROUND ALPHA: RED GREEN BLUE" a line) differ."""
    with open(expected_path) as expected, open(actual_path) as actual:
        pairs = zip(expected, actual)
        return max((abs(int(a) - int(b)) for e, f in pairs
                    for a, b in zip(e.split()[2:5], f.split()[2:5])), default=0)


def verdict(system, sdl, other, reference, other_reference, out, case):
    """The line's text after its label for one recording, and whether it
    holds: identical, or different only through a library's fault."""
    recording = f"{out}/{sdl}-{case}.gif"
    if same(f"{reference}-{case}.gif", recording):
        return "identical", True
    how = describe(f"{reference}-{case}.gif", recording)
    # A library's fault, shown by the bare programs: the font engine renders
    # this text's glyphs differently here, or this SDL build blends
    # differently here while the other build records the same text exactly,
    # or differs only through the glyphs. Glyphs that differ at their edges by
    # a level or two of coverage cannot excuse a larger difference: that would
    # hide a fault of the program's own, such as a capture that depends on
    # byte order.
    faults = []
    glyphs_differ = not same(f"{reference}-{case}-glyphs.txt", f"{out}/{sdl}-{case}-glyphs.txt")
    excusable = 0
    if glyphs_differ:
        faults.append(f"SDL_ttf with FreeType renders these glyphs differently on {system}")
        excusable = LARGEST_GLYPH_DIFFERENCE
    # Nor can a blend that differs by a few levels excuse more than that: the
    # bare blit shows how far its colours may be off, and a pixel where two
    # glyphs overlap is blended twice, each time off by as much.
    probe, system_probe = f"{reference}-blit-probe.txt", f"{out}/{sdl}-blit-probe.txt"
    if not same(probe, system_probe) and (
            glyphs_differ or same(f"{other_reference}-{case}.gif", f"{out}/{other}-{case}.gif")):
        faults.append(f"{SDL_NAMES[sdl]}'s alpha blit gives other colours on {system}")
        excusable += BLENDS_PER_PIXEL * probe_difference(probe, system_probe)
    largest = LARGEST_DIFFERENCE.search(how)
    if faults and (largest is None or int(largest.group(1)) > excusable):
        return f"{how}, more than the libraries' differences account for", False
    if not faults:
        return how, False
    return (f"{how}; a library's fault, not this program's: {'; '.join(faults)}"
            " (a bare program shows it)"), True


def report(system, native, out, builds, case_names, tests):
    """Prints the lines of one system; returns whether every one holds."""
    all_good = True
    for sdl in builds:
        # The system's other SDL build, whose recording of the same text tells
        # whether this build's blend alone makes a difference.
        other = builds[1] if sdl == builds[0] else builds[0]
        for case, case_name in enumerate(case_names):
            text, holds = verdict(system, sdl, other, f"{native}/{REFERENCE_OF[sdl]}",
                                  f"{native}/{REFERENCE_OF[other]}", out, case)
            print(f"{system:<8} {sdl:<8} {case_name:<28} {text}")
            all_good = all_good and holds
    if tests:
        with open(f"{out}/tests") as file:
            result = file.read().rstrip("\n")
        print(f"{system:<8} {'test suite':<37} {result}")
        all_good = all_good and result.startswith("passed")
    return all_good


def main(words):
    if words in (["-h"], ["--help"]):
        print(USAGE)
        return 0
    tests = words[:1] == ["--tests"]
    arguments = words[1:] if tests else words
    if len(arguments) < 5 or any(word.startswith("-") for word in arguments[:4]):
        print(USAGE, file=sys.stderr)
        return 2
    system, native, out, builds = arguments[:4]
    return 0 if report(system, native, out, builds.split(), arguments[4:], tests) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
