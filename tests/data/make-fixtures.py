#!/usr/bin/env python3
"""Writes the small picture and palette fixtures that stand for files other programs save.

Each is laid out byte by byte as those programs write them; run it from this folder to make them
again: python3 make-fixtures.py
"""
import struct
import zlib


def bmp_1bit():
    # A two-colour BMP with a 40-byte header, as paint programs save line art: the table lists
    # a dark blue first and a light yellow second, and the 8 x 2 pixels use both.
    width, height = 8, 2
    table = bytes([200, 30, 20, 0,    # entry 0: red 20, green 30, blue 200 (stored blue first)
                   10, 240, 250, 0])  # entry 1: red 250, green 240, blue 10
    rows = bytes([0b10110000, 0, 0, 0,   # bottom row first, each padded to 4 bytes
                  0b01001111, 0, 0, 0])
    offset = 14 + 40 + len(table)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 1, 0, len(rows), 2835, 2835, 2, 2)
    header = b'BM' + struct.pack('<IHHI', offset + len(rows), 0, 0, offset)
    return header + info + table + rows


def hex_list(count):
    # A colour list of "#rrggbb" lines with line feeds, as web and pixel-art tools export.
    return b''.join(b'#%02x%02x%02x\n' % (i, (i * 3) & 0xFF, 255 - i) for i in range(count))


def gif_indexed():
    # An 8 x 2 GIF89a whose colour table holds the same black at entries 0, 1 and 2 (as a picture
    # saved with a game palette does), a transparent index 3 and pixel values 0..15. LZW with a
    # clear code before every eighth pixel, so every code stays 9 bits wide.
    width, height = 8, 2
    colours = [(0, 0, 0)] * 3 + [((i * 16) & 0xFF, (255 - i * 16) & 0xFF, (i * 8) & 0xFF) for i in range(3, 256)]
    table = b''.join(bytes(c) for c in colours)
    pixels = list(range(16))
    clear, end = 256, 257
    codes = []
    for i, p in enumerate(pixels):
        if i % 8 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out = bytearray(b'GIF89a')
    out += struct.pack('<HHBBB', width, height, 0xF7, 0, 0)  # global table of 256
    out += table
    out += bytes([0x21, 0xF9, 4, 0x01, 0, 0, 3, 0])           # transparent index 3
    out += b'\x2C' + struct.pack('<HHHHB', 0, 0, width, height, 0)
    out += bytes([8])
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out += bytes([len(block)]) + block
    out += b'\x00\x3B'
    return bytes(out)


def png(width, height, bit_depth, colour_type, raw):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    ihdr = struct.pack('>IIBBBBB', width, height, bit_depth, colour_type, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(raw))
            + chunk(b'IEND', b''))


def png_grey16():
    # 4 x 2 pixels of 16-bit greyscale, as scanners and photo tools save.
    rows = b''.join(b'\x00' + b''.join(struct.pack('>H', (x + y) * 4000) for x in range(4)) for y in range(2))
    return png(4, 2, 16, 0, rows)


def png_too_wide():
    # An 8-bit greyscale strip of 40000 x 1 pixels: more than a side of 32768.
    return png(40000, 1, 8, 0, b'\x00' + bytes(40000))


FIXTURES = {
    'two-colour.bmp': bmp_1bit(),
    'colours-128.txt': hex_list(128),
    'colours-96.txt': hex_list(96),
    'indexed-dupes.gif': gif_indexed(),
    'grey-16bit.png': png_grey16(),
    'strip-40000.png': png_too_wide(),
}

if __name__ == '__main__':
    for name, data in FIXTURES.items():
        with open(name, 'wb') as f:
            f.write(data)
