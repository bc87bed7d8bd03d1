/* Decoder of the C image source arrays for firmware; see faro_image.h. */
#include "faro_image.h"

/* Array elements: Format-ID, hollow, dX, dY, then for the palette-coded variants
 * Palettenlaenge and the palette. */
enum { kFormat = 0, kHollow = 1, kBreite = 2, kHoehe = 3, kLaenge = 4, kPalette = 5 };

/* The code width that stands for "plain 16 Bit", whose pixel words are read as they are. */
enum { kWortBits = 16 };

/* What zeilenGeben does: rows into a row, over a row leaving hollow pixels, or passed over. */
enum { kZeile, kUeber, kPassieren };

/* What a refused array leaves: a picture of 0 x 0. */
static const unsigned short kLeer[4] = {0, 0, 0, 0};

void faro_rewind(faro_image* img) {
    const unsigned short* w;
    if (!img) return;
    w = img->worte;
    img->lesen = w + kLaenge;
    img->letzteFarbe = 0;
    if (img->codeBits != kWortBits) {
        img->lesen += 1u + w[kLaenge];
        /* A run code before any literal repeats entry 0. */
        img->letzteFarbe = w[kPalette];
    }
    img->BitSpeicher = 0;
    img->zeile = 0;
    img->BitZahl = 0;
    img->laufRest = 0;
}

faro_status faro_open(faro_image* img, const unsigned short* words, size_t count) {
    faro_status s = FARO_ERR_ARG;
    uint32_t k, b = 1;
    if (!img) return s;
    img->worte = kLeer;
    img->codeBits = kWortBits;
    if (words) {
        s = FARO_ERR_SHORT;
        /* The code width is the smallest with 2^b > K, K from 3 to 255, and L from 1 to K. */
        k = count ? words[kFormat] & 0xFFu : 0u;
        while ((1u << b) <= k) ++b;
        if (count < 4) {
        } else if (words[kFormat] == 0) {
            /* At most 65535 x 65535 pixels, which fits 32 bits. */
            if (count - 4 >= (uint32_t)words[kBreite] * words[kHoehe]) s = FARO_OK;
        } else if (k < 3 || words[kFormat] >> 8 != b) {
            s = FARO_ERR_FORMAT;
        } else if (count < 5) {
        } else if (words[kLaenge] == 0 || words[kLaenge] > k) {
            s = FARO_ERR_FORMAT;
        } else if (count - kPalette >= words[kLaenge]) {
            s = FARO_OK;
            img->codeBits = (uint8_t)b;
            img->farben = (uint8_t)k;
        }
        if (s == FARO_OK) {
            img->worte = words;
            img->ende = words + count;
        }
    }
    faro_rewind(img);
    return s;
}

unsigned faro_width(const faro_image* img) {
    return img ? img->worte[kBreite] : 0u;
}

unsigned faro_height(const faro_image* img) {
    return img ? img->worte[kHoehe] : 0u;
}

unsigned short faro_hollow(const faro_image* img) {
    return img ? img->worte[kHollow] : 0u;
}

int faro_is_paletted(const faro_image* img) {
    return img && img->codeBits != kWortBits;
}

/* `rows` rows into row (kZeile), over row leaving the pixels of the hollow colour as row
 * holds them (kUeber; hollow 0 means none), or passed over (kPassieren, row null). */
static faro_status zeilenGeben(faro_image* img, unsigned short* row, uint32_t rows, uint32_t art) {
    const unsigned short* palette;
    const unsigned short* lesen;
    uint32_t b, k, laenge, bits, bitZahl, farbe, offen, frei;
    /* Pixel counts as size_t: no zero extension of each index on a 64-bit host. */
    size_t zahl, n, i = 0;
    faro_status s = FARO_OK;
    if (!img || (!row && art != kPassieren)) return FARO_ERR_ARG;
    /* The colour word left untouched; no colour word has 0x10000. */
    frei = art == kUeber ? img->worte[kHollow] : 0u;
    if (!frei) frei = 0x10000u;
    /* A picture without columns has no rows either. */
    offen = img->worte[kBreite] ? (uint32_t)img->worte[kHoehe] - img->zeile : 0u;
    if (!offen) return FARO_END;
    if (rows > offen) {
        rows = offen;
        s = FARO_END;
    }
    /* Counted before the rows are read: after a stream that ends too soon every further row
     * ends it too. */
    img->zeile = (uint16_t)(img->zeile + rows);
    n = (size_t)img->worte[kBreite] * rows;
    palette = img->worte + kPalette;
    laenge = img->worte[kLaenge];
    lesen = img->lesen;
    b = img->codeBits;
    k = img->farben;
    bits = img->BitSpeicher;
    bitZahl = img->BitZahl;
    farbe = img->letzteFarbe;
    /* The rest of a run that the call before left. */
    zahl = img->laufRest;
    img->laufRest = 0;
    for (;;) {
        uint32_t c;
        size_t bis;
        if (zahl > n - i) {
            img->laufRest = (uint8_t)(zahl - (n - i));
            zahl = n - i;
        }
        bis = i + zahl;
        if (row && farbe != frei)
            for (; i < bis; ++i) row[i] = (unsigned short)farbe;
        i = bis;
        if (i == n) break;
        zahl = 1;
        if (b == kWortBits) {
            /* "plain 16 Bit": the pixel word itself, without the bit reader's shifts. */
            if (lesen == img->ende) {
                s = FARO_ERR_SHORT;
                break;
            }
            farbe = *lesen++;
            continue;
        }
        if (bitZahl < b) {
            if (lesen == img->ende) {
                s = FARO_ERR_SHORT;
                break;
            }
            bits |= (uint32_t)*lesen++ << bitZahl;
            bitZahl += 16;
        }
        c = bits & ((1u << b) - 1u);
        bits >>= b;
        bitZahl -= b;
        /* A literal gives its palette entry once (black beyond the palette, and for code
         * K, which never occurs); a run code c repeats the pixel before it c - K + 1 times. */
        if (c > k)
            zahl = (size_t)(c - k + 1);
        else
            farbe = c < laenge ? palette[c] : 0u;
    }
    img->lesen = lesen;
    img->BitSpeicher = bits;
    img->BitZahl = (uint8_t)bitZahl;
    img->letzteFarbe = (uint16_t)farbe;
    return s;
}

faro_status faro_next_row(faro_image* img, unsigned short* row) {
    return zeilenGeben(img, row, 1, kZeile);
}

faro_status faro_next_row_over(faro_image* img, unsigned short* row) {
    return zeilenGeben(img, row, 1, kUeber);
}

faro_status faro_skip_rows(faro_image* img, unsigned rows) {
    return zeilenGeben(img, 0, rows, kPassieren);
}

unsigned short faro_rgb565(unsigned short colour_word) {
    const unsigned w = colour_word;
    return (unsigned short)((w & 0x1Fu) << 11 | (w & 0x7E0u) | w >> 11);
}

unsigned short faro_rgb565_swapped(unsigned short colour_word) {
    const unsigned w = faro_rgb565(colour_word);
    return (unsigned short)((w & 0xFFu) << 8 | w >> 8);
}
