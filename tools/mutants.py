#!/usr/bin/python3
"""Reads the list of faults that tools/check-mutants plants, and plants them.

The list (tests/mutants.txt) holds entries of "file:", "find:", "replace:",
"breaks:" and an optional "check: package", "check: web" or "check: windows" line, separated
by blank lines;
"find+:" and "replace+:" continue the text before them on a new line, and
lines that start with "#" are comments.
"""
import re
import sys

USAGE = """\
Usage: tools/mutants.py list [LIST]
       tools/mutants.py check [LIST [TREE]]
       tools/mutants.py plant NUMBER TREE [LIST]
       tools/mutants.py failed-tests CTEST-LOG
list: one line per fault of LIST (tests/mutants.txt by default), its number,
how it is judged (suite, package, web or windows), its file and what it breaks, separated
by tabs; status 2 when the list is malformed.
check: whether every fault of LIST can be planted into the checkout at TREE
(this one by default): one line for each that cannot, and status 1 then.
plant: plants fault NUMBER into the copy of the checkout at TREE; when it
cannot, says why on standard output and exits with 1.
failed-tests: the tests that failed in a ctest log, as one line."""

DEFAULT_LIST = "tests/mutants.txt"
PROGRAM = "tools/check-mutants"
KEYS = ("file", "find", "replace", "breaks", "check")
FAILED_TEST = re.compile(r"\s*[0-9]* - ([^ ]*) ")
FAILED_TESTS_SHOWN = 3


def read_list(path):
    """The entries of the list at path, each a dict of its keys."""
    entries = []
    entry = None
    with open(path, encoding="utf-8", errors="surrogateescape", newline="\n") as lines:
        for line in lines.read().split("\n"):
            if line.startswith("#"):
                continue
            if line == "":
                entry = None
                continue
            key, _, value = line.partition(":")
            if value.startswith(" "):
                value = value[1:]
            if entry is None:
                entry = {"file": "", "find": "", "replace": "", "breaks": "", "check": "suite", "given": set()}
                entries.append(entry)
            if key in ("find+", "replace+"):
                entry[key[:-1]] += "\n" + value
            elif key in KEYS:
                # Two entries without a blank line between them would be
                # read as one, the second replacing the first.
                if key in entry["given"]:
                    raise ValueError(f"{path}: {key} twice in one entry: {line}")
                entry["given"].add(key)
                entry[key] = value
            else:
                raise ValueError(f"{path}: a line that is no entry's: {line}")
    for number, entry in enumerate(entries, 1):
        if not (entry["file"] and entry["find"] and entry["breaks"]):
            raise ValueError(f"{path}: entry {number} lacks its file, text or what it breaks")
    return entries


def planted_content(entry, tree):
    """The entry's file in the checkout at tree with the fault planted, and
    None; or None and why it cannot be planted. The file keeps one line feed
    at its end."""
    path = f"{tree}/{entry['file']}"
    try:
        with open(path, encoding="utf-8", errors="surrogateescape", newline="\n") as file:
            content = file.read().rstrip("\n")
    except FileNotFoundError:
        return None, f"no file {entry['file']}"
    found = content.count(entry["find"])
    if found != 1:
        return None, f"its text is found {found} times in {entry['file']}, not once"
    return content.replace(entry["find"], entry["replace"]) + "\n", None


def plant(entry, tree):
    """Plants the entry's fault into the checkout copy at tree; returns why it
    could not, or None."""
    content, why = planted_content(entry, tree)
    if why is None:
        with open(f"{tree}/{entry['file']}", "w", encoding="utf-8", errors="surrogateescape",
                  newline="\n") as file:
            file.write(content)
    return why


def failed_tests(log_path):
    """The names of the tests a ctest log reports failed, the first few of
    them and how many more, as one line."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        names = [match.group(1) for match in map(FAILED_TEST.match, log) if match]
    shown = ", ".join(names[:FAILED_TESTS_SHOWN])
    if len(names) > FAILED_TESTS_SHOWN:
        shown += f" and {len(names) - FAILED_TESTS_SHOWN} more"
    return shown


def main(words):
    if words and words[0] in ("-h", "--help"):
        print(USAGE)
        return 0
    command, arguments = (words[0], words[1:]) if words else ("", [])
    try:
        if command == "list" and len(arguments) <= 1:
            entries = read_list(arguments[0] if arguments else DEFAULT_LIST)
            for number, entry in enumerate(entries, 1):
                print(number, entry["check"], entry["file"], entry["breaks"], sep="\t")
            return 0
        if command == "check" and len(arguments) <= 2:
            entries = read_list(arguments[0] if arguments else DEFAULT_LIST)
            tree = arguments[1] if len(arguments) == 2 else "."
            unplantable = 0
            for number, entry in enumerate(entries, 1):
                _, why = planted_content(entry, tree)
                if why is not None:
                    print(f"{number} {entry['file']} ({entry['breaks']}): {why}")
                    unplantable += 1
            return 1 if unplantable else 0
        if command == "plant" and len(arguments) in (2, 3) and arguments[0].isdigit():
            entries = read_list(arguments[2] if len(arguments) == 3 else DEFAULT_LIST)
            number = int(arguments[0])
            if not 1 <= number <= len(entries):
                raise ValueError(f"no fault {number} in the list")
            why = plant(entries[number - 1], arguments[1])
            if why is not None:
                print(f"NOT PLANTED: {why}")
                return 1
            return 0
        if command == "failed-tests" and len(arguments) == 1:
            print(failed_tests(arguments[0]))
            return 0
    except ValueError as error:
        print(f"{PROGRAM}: {error}", file=sys.stderr)
        return 2
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
