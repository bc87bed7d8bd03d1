#!/usr/bin/python3
"""Writes the tiny seed pictures of fuzz_bild into bild-seeds/ (run from this folder)."""
import io
import struct

from PIL import Image


def bmp(breite, hoehe, bits, kompression, pixel, palette=b""):
    info = struct.pack("<IiiHHIIiiII", 40, breite, hoehe, 1, bits, kompression, len(pixel), 2835, 2835,
                       len(palette) // 4, 0)
    versatz = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", versatz + len(pixel), 0, 0, versatz) + info + palette + pixel


def ablegen(name, daten):
    with open("bild-seeds/" + name, "wb") as f:
        f.write(daten)


def gespeichert(bild, format, **optionen):
    puffer = io.BytesIO()
    bild.save(puffer, format, **optionen)
    return puffer.getvalue()


verlauf = Image.new("RGB", (7, 5))
verlauf.putdata([(x * 36, y * 60, (x + y) * 20) for y in range(5) for x in range(7)])
farbig = Image.new("RGBA", (6, 6), (0, 0, 0, 0))
for y in range(1, 5):
    for x in range(1, 5):
        farbig.putpixel((x, y), (200, 30, 40, 255 if x < 4 else 100))

palette4 = bytes([0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0])
# 8 x 4 RLE8: a run, an absolute stretch, a delta over a row and the end of the picture.
rle8 = bytes([8, 1, 0, 0, 0, 3, 1, 2, 3, 0, 5, 0, 0, 0, 0, 2, 2, 1, 6, 3, 0, 1])
ablegen("rle8.bmp", bmp(8, 4, 8, 1, rle8, palette4))
# 8 x 3 RLE4: runs of two alternating indices and an absolute stretch.
rle4 = bytes([8, 0x12, 0, 0, 0, 8, 0x01, 0x23, 0x30, 0x21, 0, 0, 4, 0x33, 4, 0x11, 0, 1])
ablegen("rle4.bmp", bmp(8, 3, 4, 2, rle4, palette4))
ablegen("24bit.bmp", gespeichert(verlauf, "BMP"))
ablegen("1bit.bmp", gespeichert(verlauf.convert("1"), "BMP"))
ablegen("8bit.bmp", gespeichert(verlauf.convert("P"), "BMP"))
ablegen("rgba.png", gespeichert(farbig, "PNG"))
ablegen("palette.png", gespeichert(verlauf.convert("P"), "PNG"))
ablegen("grau.png", gespeichert(verlauf.convert("L"), "PNG"))
ablegen("zwei.ico", gespeichert(farbig, "ICO", sizes=[(6, 6), (4, 4)]))
ablegen("bmp.ico", gespeichert(farbig, "ICO", sizes=[(6, 6)], bitmap_format="bmp"))
ablegen("grundlinie.jpg", gespeichert(verlauf.resize((20, 12)), "JPEG", quality=80))
ablegen("progressiv.jpg", gespeichert(verlauf.resize((20, 12)), "JPEG", quality=80, progressive=True))
ablegen("grau.jpg", gespeichert(verlauf.convert("L").resize((18, 10)), "JPEG", quality=70))
ablegen("cmyk.jpg", gespeichert(verlauf.convert("CMYK"), "JPEG", quality=70))
