#!/usr/bin/env python3
"""docs/make_pictures.py draws valid pictures from the tool's networks, and the
README shows every picture it draws, from docs/images.

Usage: pictures_test.py SOURCE_DIR RUX   (exit status 77: matplotlib or
NetworkX is missing)
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

source, rux = sys.argv[1], sys.argv[2]
try:
    import matplotlib.image
    import networkx  # noqa: F401  (the drawing's layout)
    import numpy as np
except ImportError as missing:
    print("skipped: %s (sudo apt-get install python3-matplotlib python3-networkx)" % missing)
    sys.exit(77)

failures = []


def check_png(path):
    """A well-formed PNG (signature, chunks with valid checksums, IHDR first,
    IEND last) that decodes to an image with something drawn on it."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature"
    position, chunks = 8, []
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        (crc,) = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return "bad checksum in chunk %r" % kind
        chunks.append((kind, body))
        position += 12 + length
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        return "chunks out of order"
    width, height = struct.unpack(">II", chunks[0][1][:8])
    if width < 300 or height < 300:
        return "only %d x %d pixels" % (width, height)
    pixels = matplotlib.image.imread(path)
    if pixels.shape[:2] != (height, width):
        return "decodes to %s, not %d x %d" % (pixels.shape, height, width)
    # A blank or nearly blank canvas means nothing was drawn.
    ink = np.mean(pixels[..., :3] < 0.9)
    if ink < 0.01:
        return "almost nothing drawn (%.4f of the pixels)" % ink
    return None


with tempfile.TemporaryDirectory() as out:
    run = subprocess.run([sys.executable, os.path.join(source, "docs", "make_pictures.py"), "--rux", rux,
                          "--out", out], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print("FAIL: make_pictures.py failed:\n" + run.stderr)
        sys.exit(1)
    made = sorted(os.listdir(out))
    if made != ["adjacency.png", "degree_distribution.png", "network_drawing.png"]:
        failures.append("the script made %s" % made)
    for name in made:
        problem = check_png(os.path.join(out, name))
        if problem:
            failures.append("%s: %s" % (name, problem))

readme = open(os.path.join(source, "README.md")).read()
shown = set(re.findall(r"!\[[^\]]*\]\(docs/images/([^)]+)\)", readme))
for name in made:
    if name not in shown:
        failures.append("the README does not show docs/images/%s" % name)
    if not os.path.isfile(os.path.join(source, "docs", "images", name)):
        failures.append("docs/images/%s is missing" % name)
    elif check_png(os.path.join(source, "docs", "images", name)):
        failures.append("docs/images/%s is not a valid picture" % name)

for failure in failures:
    print("FAIL: " + failure)
if failures:
    sys.exit(1)
print("all checks passed")
