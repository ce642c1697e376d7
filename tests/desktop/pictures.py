"""The art folder's pictures as the screen should show them."""

import functools
import os

from layout import BUTTON, SOURCE_DIR


def read_bmp(name):
    """A picture of the art folder, as rows of (r, g, b) from the top."""
    with open(os.path.join(SOURCE_DIR, "art", name), "rb") as f:
        data = f.read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * stride:]
        rows.append([(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]) for x in range(width)])
    return rows


@functools.cache
def ground():
    """The background's bottom row colour: plain ground, where the window's face ends."""
    return read_bmp("background.bmp")[-1][0]


def composed_button(picture):
    """The button's rectangle as the design composes it: the picture's top rows as high as the
    button, and the background in the columns the picture does not cover."""
    background, button = read_bmp("background.bmp"), read_bmp(picture)
    left, top, width, height = BUTTON
    return [[button[y][x] if x < len(button[0]) else background[top + y][left + x] for x in range(width)]
            for y in range(height)]
