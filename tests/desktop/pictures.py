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


def shown(picture, origin, scale, x, y):
    """What device pixel (x, y) shows of a double-size picture drawn at `origin` in design pixels:
    sampled between its pixels at the device pixel's middle, as smooth scaling does; at 2 that is
    one of its pixels."""
    height, width = len(picture), len(picture[0])
    fx = min(max(((x + 0.5) / scale - origin[0]) * 2 - 0.5, 0), width - 1)
    fy = min(max(((y + 0.5) / scale - origin[1]) * 2 - 0.5, 0), height - 1)
    x0, y0 = int(fx), int(fy)
    x1, y1 = min(x0 + 1, width - 1), min(y0 + 1, height - 1)
    ax, ay = fx - x0, fy - y0
    top = [a * (1 - ax) + b * ax for a, b in zip(picture[y0][x0], picture[y0][x1])]
    bottom = [a * (1 - ax) + b * ax for a, b in zip(picture[y1][x0], picture[y1][x1])]
    return tuple(round(t * (1 - ay) + b * ay) for t, b in zip(top, bottom))


def difference(pixel, other):
    return max(abs(a - b) for a, b in zip(pixel, other))
