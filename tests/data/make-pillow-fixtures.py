#!/usr/bin/python3
"""Writes the TGA and GIF fixtures as Pillow saves them, the files users bring from other tools.

Run it from this folder with a Python that has Pillow (Debian's python3-pil): ./make-pillow-fixtures.py
Each picture is 8 x 6 pixels whose colour at (x, y) is (30 x, 40 y, 200 - 20 x).
"""
from PIL import Image


def picture(mode='RGB'):
    im = Image.new('RGB', (8, 6))
    im.putdata([(30 * x, 40 * y, 200 - 20 * x) for y in range(6) for x in range(8)])
    return im.convert(mode)


picture().save('pillow.tga')  # uncompressed, with the TGA 2.0 footer
picture().save('pillow-rle.tga', compression='tga_rle')
with open('pillow.tga', 'rb') as f:
    data = f.read()
assert data.endswith(b'TRUEVISION-XFILE.\0')
with open('pillow-no-footer.tga', 'wb') as f:  # as writers before TGA 2.0 leave it
    f.write(data[:-26])
picture().save('pillow.gif')
