#!/usr/bin/env python3
"""Usage: xwd_to_png.py SCREEN.xwd OUT.png [X Y WIDTH HEIGHT]
       xwd_to_png.py SCREEN.xwd --hash X Y WIDTH HEIGHT

Writes the picture of an X screen dump (the file Xvfb keeps with -fbdir, 24-bit TrueColor in
32-bit pixels) as a PNG, cut to the rectangle when one is given; --hash prints a digest of the
rectangle's pixels instead, so a script can wait until part of the screen changes. Standard
library only, so the end-to-end run needs no image tools.
"""
import hashlib
import struct
import sys
import zlib

HEADER_FIELDS = 25


class Screen:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        fields = struct.unpack(">%dI" % HEADER_FIELDS, self.data[: 4 * HEADER_FIELDS])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, self.bytes_per_line = fields[7], fields[11], fields[12]
        red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
        if bits_per_pixel != 32 or (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF):
            raise SystemExit("%s: only 32-bit pixels with 8-bit RGB masks are read" % path)
        self.offset = header_size + 12 * ncolors
        # Byte positions of red, green and blue inside a pixel.
        self.rgb = (2, 1, 0) if byte_order == 0 else (1, 2, 3)

    def clip(self, x, y, w, h):
        x, y = max(0, x), max(0, y)
        return x, y, max(0, min(w, self.width - x)), max(0, min(h, self.height - y))

    def raw_row(self, x, y, w):
        start = self.offset + y * self.bytes_per_line + 4 * x
        return self.data[start: start + 4 * w]

    def rgb_row(self, x, y, w):
        raw = self.raw_row(x, y, w)
        row = bytearray(3 * w)
        for channel, at in enumerate(self.rgb):
            row[channel::3] = raw[at::4]
        return bytes(row)


def write_png(path, width, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main(argv):
    if len(argv) not in (3, 7):
        raise SystemExit(__doc__)
    screen = Screen(argv[1])
    if len(argv) == 7:
        x, y, w, h = screen.clip(*(int(v) for v in argv[3:7]))
    else:
        x, y, w, h = 0, 0, screen.width, screen.height
    if argv[2] == "--hash":
        digest = hashlib.md5()
        for row in range(y, y + h):
            digest.update(screen.raw_row(x, row, w))
        print(digest.hexdigest())
        return
    write_png(argv[2], w, [screen.rgb_row(x, row, w) for row in range(y, y + h)])


if __name__ == "__main__":
    main(sys.argv)
