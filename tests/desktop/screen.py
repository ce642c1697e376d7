"""The X screen's pixels, read over one open connection to the server with libxcb.

Starting a grabbing program for each look takes tens of milliseconds, and several times that on a
loaded machine: longer than the press action's pause. One request over an open connection takes
about a millisecond, so a look that lasts a fifth of a second is caught on any machine."""

import ctypes
import ctypes.util
import threading
import time

ZPIXMAP = 2
LSB_FIRST = 0


class _Screen(ctypes.Structure):
    _fields_ = [("root", ctypes.c_uint32)]  # the rest of xcb_screen_t is not needed


class _ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(_Screen)), ("rem", ctypes.c_int), ("index", ctypes.c_int)]


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class _ImageReply(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("depth", ctypes.c_uint8), ("sequence", ctypes.c_uint16),
                ("length", ctypes.c_uint32), ("visual", ctypes.c_uint32)]


def _library(name):
    path = ctypes.util.find_library(name)
    if path is None:
        raise RuntimeError(f"lib{name} is missing; run scripts/setup first")
    return ctypes.CDLL(path)


_xcb = _library("xcb")
_libc = ctypes.CDLL(None)
_xcb.xcb_connect.restype = ctypes.c_void_p
_xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
_xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
_xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
_xcb.xcb_get_setup.restype = ctypes.POINTER(ctypes.c_uint8)
_xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
_xcb.xcb_setup_roots_iterator.restype = _ScreenIterator
_xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
_xcb.xcb_screen_next.argtypes = [ctypes.POINTER(_ScreenIterator)]
_xcb.xcb_get_image.restype = _Cookie
_xcb.xcb_get_image.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_int16, ctypes.c_int16,
                               ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32]
_xcb.xcb_get_image_reply.restype = ctypes.POINTER(_ImageReply)
_xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
_xcb.xcb_get_image_data.restype = ctypes.POINTER(ctypes.c_uint8)
_xcb.xcb_get_image_data.argtypes = [ctypes.POINTER(_ImageReply)]
_xcb.xcb_get_image_data_length.argtypes = [ctypes.POINTER(_ImageReply)]
_libc.free.argtypes = [ctypes.c_void_p]


class Screen:
    """One connection to the X server named by `display` (":3"); grabs are rows of (r, g, b)."""

    def __init__(self, display):
        number = ctypes.c_int()
        self._connection = _xcb.xcb_connect(display.encode(), ctypes.byref(number))
        if _xcb.xcb_connection_has_error(self._connection):
            _xcb.xcb_disconnect(self._connection)
            raise RuntimeError(f"cannot connect to the X server {display}")
        setup = _xcb.xcb_get_setup(self._connection)
        self._lsb_first = setup[30] == LSB_FIRST  # the setup's image byte order
        screens = _xcb.xcb_setup_roots_iterator(setup)
        for _ in range(number.value):
            _xcb.xcb_screen_next(ctypes.byref(screens))
        self._root = screens.data.contents.root
        self._lock = threading.Lock()  # one request at a time on the connection

    def grab(self, left, top, width, height):
        """The pixels of a rectangle of the screen."""
        with self._lock:
            cookie = _xcb.xcb_get_image(self._connection, ZPIXMAP, self._root, left, top, width, height, 0xFFFFFFFF)
            reply = _xcb.xcb_get_image_reply(self._connection, cookie, None)
        if not reply:
            raise RuntimeError(f"the X server refused to give the pixels of {width}x{height}+{left}+{top}")
        try:
            depth = reply.contents.depth
            data = ctypes.string_at(_xcb.xcb_get_image_data(reply), _xcb.xcb_get_image_data_length(reply))
        finally:
            _libc.free(reply)
        if depth != 24 or len(data) != 4 * width * height or not self._lsb_first:
            raise RuntimeError("expected a 24-bit screen at 32 bits a pixel, least significant byte first")
        return Grab(data, width, height)

    def close(self):
        if self._connection:
            _xcb.xcb_disconnect(self._connection)
            self._connection = None


class Grab:
    """Pixels as the server sends them, 4 bytes each: blue, green, red, unused."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def pixel(self, x, y):
        i = 4 * (y * self.width + x)
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def rows(self):
        """As rows of (r, g, b) from the top."""
        d, w = self.data, self.width
        return [[(d[i + 2], d[i + 1], d[i]) for i in range(4 * w * y, 4 * w * (y + 1), 4)] for y in range(self.height)]


def first_grab_where(screen, area, condition, action, timeout=5.0):
    """Grabs `area` (left, top, width, height on the screen) over and over from just before
    `action` until a grab meets `condition`, for at most `timeout` seconds; returns that grab,
    or None."""
    found = []

    def watch():
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pixels = screen.grab(*area)
            if condition(pixels):
                found.append(pixels)
                return

    watcher = threading.Thread(target=watch)
    watcher.start()
    try:
        action()
    finally:
        watcher.join()
    return found[0] if found else None
