#!/usr/bin/env python3
"""Decodes an animated GIF or WebP with Pillow, independently of the recorder.

Writes to standard output a line "loop N" (the file's loop count, -1 without
one), then for every frame in the order shown a line "duration D" (in
milliseconds) followed by the frame as 24-bit RGB, row by row.
"""
import sys

from PIL import Image, ImageSequence


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("Usage: decoded_frames.py FILE\n")
        return 2
    out = sys.stdout.buffer
    with Image.open(sys.argv[1]) as image:
        out.write(b"loop %d\n" % image.info.get("loop", -1))
        for frame in ImageSequence.Iterator(image):
            frame.load()  # the duration is known once the frame is read
            out.write(b"duration %d\n" % frame.info.get("duration", -1))
            out.write(frame.convert("RGB").tobytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
