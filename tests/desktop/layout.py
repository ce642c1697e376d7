"""The launcher's layout as its stored design gives it, for the window tests of both programs to
aim at: the design is the one place these numbers live."""

import os
import re

SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

# The page address's fixed front, as the customer's browser must get it.
BASE_ADDRESS = f"https://{os.environ.get('SHOP_HOST', 'shop.tarnovi.example')}/ecommerce/reg/TQR/index.aspx?key="


def read_design(path):
    """Each object of a design by name, with its properties as the design writes them."""
    objects, stack = {}, []
    with open(path, encoding="utf-8") as design:
        for line in design:
            text = line.strip()
            if header := re.fullmatch(r"object (\w+): \w+", text):
                stack.append(objects.setdefault(header.group(1), {}))
            elif text == "end":
                stack.pop()
            elif prop := re.fullmatch(r"([\w.]+) = (.*)", text):
                stack[-1][prop.group(1)] = prop.group(2)
    return objects


def text_value(value):
    """A quoted text of the design, unquoted."""
    return value[1:-1].replace("''", "'")


def rectangle(control):
    """left, top, width, height in the window."""
    return tuple(int(control[name]) for name in ("Left", "Top", "Width", "Height"))


_DESIGN = read_design(os.path.join(SOURCE_DIR, "app", "main.design"))

CLIENT = (int(_DESIGN["Form1"]["ClientWidth"]), int(_DESIGN["Form1"]["ClientHeight"]))
BUTTON = rectangle(_DESIGN["BtnImage"])
FIELD = rectangle(_DESIGN["RegKeyEdit"])
PROMPT = text_value(_DESIGN["RegKeyEdit"]["Text"])


PILL_POINT = (157, 10)  # a point of the pill, in the button picture


def _edge_clicks(button):
    """Clicks at the button's edges, each with whether it counts: a first pixel outside each edge,
    then a last pixel inside."""
    left, top, width, height = button
    outside = [(left - 1, top + 15), (left + width, top + 15), (left + 100, top - 1), (left + 100, top + height)]
    inside = [(left, top), (left + width - 1, top + height - 1), (left + width - 4, top + 15)]
    return [(point, False) for point in outside] + [(point, True) for point in inside]


BUTTON_EDGE_CLICKS = _edge_clicks(BUTTON)


def middle(rect):
    """The point at the middle of a rectangle, in the window."""
    left, top, width, height = rect
    return left + width // 2, top + height // 2
