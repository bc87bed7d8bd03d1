#!/usr/bin/python3
"""Writes the tiny seed pictures of fuzz_bild into bild-seeds/ (run from this folder)."""
import io
import struct
import zlib

from PIL import Image


def bmp(breite, hoehe, bits, kompression, pixel, palette=b""):
    info = struct.pack("<IiiHHIIiiII", 40, breite, hoehe, 1, bits, kompression, len(pixel), 2835, 2835,
                       len(palette) // 4, 0)
    versatz = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", versatz + len(pixel), 0, 0, versatz) + info + palette + pixel


def bmp_masken(breite, hoehe, bits, masken, pixel):
    """Bit fields in a 108-byte info header: red, green, blue and alpha masks."""
    info = struct.pack("<IiiHHIIiiII", 108, breite, hoehe, 1, bits, 3, len(pixel), 2835, 2835, 0, 0)
    info += struct.pack("<IIII", *masken) + bytes(108 - 56)
    versatz = 14 + len(info)
    return b"BM" + struct.pack("<IHHI", versatz + len(pixel), 0, 0, versatz) + info + pixel


def png_verschraenkt(bild):
    """An RGBA picture as an interlaced PNG, its seven passes unfiltered."""
    breite, hoehe = bild.size
    roh = b""
    for x0, y0, dx, dy in [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
                           (0, 1, 1, 2)]:
        if x0 >= breite or y0 >= hoehe:
            continue
        for y in range(y0, hoehe, dy):
            roh += b"\0" + b"".join(bytes(bild.getpixel((x, y))) for x in range(x0, breite, dx))

    def stueck(art, daten):
        return struct.pack(">I", len(daten)) + art + daten + struct.pack(">I", zlib.crc32(art + daten))

    kopf = struct.pack(">IIBBBBB", breite, hoehe, 8, 6, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + stueck(b"IHDR", kopf) + stueck(b"IDAT", zlib.compress(roh)) +
            stueck(b"IEND", b""))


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
ablegen("rgba-verschraenkt.png", png_verschraenkt(farbig))
# 4 x 2 in 8-8-8-8 bit fields with alpha, and 3 x 2 in 10-10-10-2.
ablegen("alpha-felder.bmp", bmp_masken(4, 2, 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                       bytes(range(0, 256, 8))))
ablegen("zehn-felder.bmp", bmp_masken(3, 2, 32, (0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000),
                                      bytes(range(7, 7 + 24 * 9, 9))))
ablegen("palette.png", gespeichert(verlauf.convert("P"), "PNG"))
ablegen("grau.png", gespeichert(verlauf.convert("L"), "PNG"))
ablegen("zwei.ico", gespeichert(farbig, "ICO", sizes=[(6, 6), (4, 4)]))
ablegen("bmp.ico", gespeichert(farbig, "ICO", sizes=[(6, 6)], bitmap_format="bmp"))
ablegen("grundlinie.jpg", gespeichert(verlauf.resize((20, 12)), "JPEG", quality=80))
ablegen("progressiv.jpg", gespeichert(verlauf.resize((20, 12)), "JPEG", quality=80, progressive=True))
ablegen("grau.jpg", gespeichert(verlauf.convert("L").resize((18, 10)), "JPEG", quality=70))
ablegen("cmyk.jpg", gespeichert(verlauf.convert("CMYK"), "JPEG", quality=70))
