#!/usr/bin/python3
"""Where two GIFs that are not byte-identical differ; tools/check-arch's
verdict uses it."""
import sys

USAGE = """\
Usage: tools/gif_difference.py EXPECTED ACTUAL
Prints where two GIFs that are not byte-identical differ, in one line: that
the frame counts differ; or in how many frames the pixels differ, from which
one on, by how many pixels in the frame with the most and by how much at most
of 255 on any channel in any frame; or that only the bytes differ while every
frame shows the same pixels."""


def frames(path):
    from PIL import Image

    image = Image.open(path)
    for index in range(image.n_frames):
        image.seek(index)
        yield image.convert("RGB")


def describe(expected_path, actual_path):
    # Python's imaging library only when there is something to compare: the
    # command's usage needs none.
    from PIL import Image, ImageChops

    expected_count = Image.open(expected_path).n_frames
    actual_count = Image.open(actual_path).n_frames
    if actual_count != expected_count:
        return f"{actual_count} frames instead of {expected_count}"
    first = None
    differing = 0
    most_pixels = 0
    most = 0
    pairs = zip(frames(expected_path), frames(actual_path))
    for index, (expected, actual) in enumerate(pairs):
        difference = ImageChops.difference(expected, actual)
        if difference.getbbox() is None:
            continue
        if first is None:
            first = index + 1
        differing += 1
        red, green, blue = difference.split()
        largest = ImageChops.lighter(red, ImageChops.lighter(green, blue))
        pixels = expected.width * expected.height - largest.histogram()[0]
        most_pixels = max(most_pixels, pixels)
        most = max(most, max(high for _, high in difference.getextrema()))
    if first is None:
        return "other bytes, though every frame shows the same pixels"
    plural = "s" if most_pixels != 1 else ""
    return (f"differs in {differing} of {expected_count} frames from frame {first}: "
            f"up to {most_pixels} pixel{plural} a frame, by up to {most} of 255 "
            f"({round(100 * most / 255)} %)")


def main(words):
    if words in (["-h"], ["--help"]):
        print(USAGE)
        return 0
    if len(words) != 2 or any(word.startswith("-") for word in words):
        print(USAGE, file=sys.stderr)
        return 2
    print(describe(*words))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
