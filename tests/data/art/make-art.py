#!/usr/bin/env python3
# Makes the indexed pictures of tests/data/art: python3 make-art.py tests/data/art; the GIFs then by
# ImageMagick from the PNGs: convert art-4bit.png art-4bit.gif (and so for 1 and 8 bits).
# Small indexed pictures of 1, 4 and 8 bits a pixel, entry 1 see-through where the format can say so.
import struct, sys, zlib
out = sys.argv[1]
W, H = 19, 7
def colour(i):
    return (i, (i * 37) & 255, 255 - i)
def pixels(n):
    return [[(x * 3 + y * 5) % n for x in range(W)] for y in range(H)]
def pack(row, depth):
    bits = ''.join(format(v, '0%db' % depth) for v in row)
    bits += '0' * (-len(bits) % 8)
    return bytes(int(bits[k:k + 8], 2) for k in range(0, len(bits), 8))
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
for depth in (1, 4, 8):
    n = 1 << depth
    rows = pixels(n)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, depth, 3, 0, 0, 0))
    png += chunk(b'PLTE', b''.join(bytes(colour(i)) for i in range(n)))
    png += chunk(b'tRNS', bytes([255, 0]))
    png += chunk(b'IDAT', zlib.compress(b''.join(b'\0' + pack(r, depth) for r in rows)))
    png += chunk(b'IEND', b'')
    open(f'{out}/art-{depth}bit.png', 'wb').write(png)
    stride = (W * depth + 31) // 32 * 4
    data = b''.join(pack(r, depth).ljust(stride, b'\0') for r in reversed(rows))
    table = b''.join(bytes(reversed(colour(i))) + b'\0' for i in range(n))
    offset = 14 + 40 + len(table)
    bmp = b'BM' + struct.pack('<IHHI', offset + len(data), 0, 0, offset)
    bmp += struct.pack('<IiiHHIIiiII', 40, W, H, 1, depth, 0, len(data), 2835, 2835, n, 0)
    open(f'{out}/art-{depth}bit.bmp', 'wb').write(bmp + table + data)
