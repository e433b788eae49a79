#!/usr/bin/python3
"""Turns the screen of an Xvfb display into a PNG file, so that a program's window can be looked at.

Start the display with a frame-buffer folder, run the program on it, then convert its screen:
    Xvfb :87 -screen 0 1600x1000x24 -fbdir /tmp/fb &
    DISPLAY=:87 "VORTE LUX" &
    tools/screenshots/xwd_to_png.py /tmp/fb/Xvfb_screen0 screen.png
Reads 24- and 32-bit TrueColor screens (the way Xvfb stores them); uses Debian's numpy.
"""
import struct
import sys
import zlib

import numpy as np

XWD_HEADER_WORDS = 25


def read_screen(path):
    data = open(path, 'rb').read()
    header = struct.unpack('>%dI' % XWD_HEADER_WORDS, data[:4 * XWD_HEADER_WORDS])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, colour_count = header[11], header[12], header[19]
    if bits_per_pixel != 32:
        raise SystemExit('only 32-bit pixels are supported, not %d' % bits_per_pixel)
    start = header_size + colour_count * 12
    pixels = np.frombuffer(data[start:start + bytes_per_line * height], dtype=np.uint8)
    pixels = pixels.reshape(height, bytes_per_line)[:, :width * 4].reshape(height, width, 4)
    return np.ascontiguousarray(pixels[:, :, [2, 1, 0]])  # stored as blue, green, red, unused


def write_png(path, rgb):
    height, width, _ = rgb.shape
    raw = b''.join(b'\x00' + rgb[y].tobytes() for y in range(height))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw, 6)))
        out.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        raise SystemExit('usage: xwd_to_png.py <Xvfb_screen0> <out.png>')
    write_png(sys.argv[2], read_screen(sys.argv[1]))
