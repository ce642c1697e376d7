"""The shared table of keys, tests/keys.json, for the desktop tests of both programs; the unit
tests read the same file. Also how the shop's server reads the key back out of a page address."""

import json
import os
from collections import namedtuple
from urllib.parse import parse_qs, urlsplit

from layout import SOURCE_DIR

TABLE = os.path.join(SOURCE_DIR, "tests", "keys.json")

KeyCase = namedtuple("KeyCase", "name typed reads sent goes")


def _case(entry, base_bytes):
    fill = entry.get("fill")
    if fill:
        room = fill["to_bytes"] - base_bytes
        times, padding = divmod(room, len(fill["unit_sent"].encode()))
        typed = "K" * padding + fill["unit"] * times
        sent = "K" * padding + fill["unit_sent"] * times
        reads = typed
    else:
        typed = entry["typed"]
        reads = entry.get("reads", typed)
        sent = entry.get("sent", reads)
    return KeyCase(entry["name"], typed, reads, sent, entry.get("goes", True))


def key_cases(base_address, program):
    """The cases that this program ("linux" or "windows") can take, behind this base address."""
    with open(TABLE, encoding="utf-8") as table:
        entries = json.load(table)["cases"]
    base_bytes = len(base_address.encode())
    return [_case(entry, base_bytes) for entry in entries if entry.get("only", program) == program]


def key_the_shop_reads(address):
    """The key field of the address's query as a server decodes it (percent escapes as UTF-8,
    '+' as a blank); None unless the query holds exactly one field, key, once."""
    fields = parse_qs(urlsplit(address).query, keep_blank_values=True, errors="strict")
    if list(fields) != ["key"] or len(fields["key"]) != 1:
        return None
    return fields["key"][0]
