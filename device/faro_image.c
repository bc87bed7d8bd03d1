/* Decoder of the C image source arrays for firmware; see faro_image.h. */
#include "faro_image.h"

/* Array elements: Format-ID, hollow, dX, dY, then for the palette-coded variants
 * Palettenlaenge and the palette. */
enum { kFormat = 0, kHollow = 1, kBreite = 2, kHoehe = 3, kLaenge = 4, kPalette = 5 };

/* The code width that stands for "plain 16 Bit", whose pixel words are read as they are. */
enum { kWortBits = 16 };

/* What a stretch of pixels gets: written, written leaving the hollow ones, or walked over. */
enum { kZeile, kUeber, kPassieren };

/* No stored word has this value: the hollow word when there is none. */
#define FARO_KEIN_WORT 0x10000ul

#define LESEN(p) ((uint16_t)FARO_READ_WORD(p))

#if defined(__GNUC__)
/* Hides a pointer from the compiler's loop idioms: a copy loop never becomes a call to memcpy,
 * which the object may not need. */
#define FARO_VERBERGEN(p) __asm__("" : "+r"(p))
#else
#define FARO_VERBERGEN(p) ((void)0)
#endif

/* What a refused array leaves: a picture of 0 x 0. */
static const unsigned short kLeer[4] = {0, 0, 0, 0};

/* A stored colour word in the given order; REV16 where the target has it. */
static unsigned umordnen(unsigned w, unsigned ordnung) {
    if (ordnung == FARO_ORDER_WORD) return w;
    w = (w & 0x1Fu) << 11 | (w & 0x7E0u) | w >> 11;
    if (ordnung == FARO_ORDER_RGB565_SWAPPED) w = (w & 0xFFu) << 8 | w >> 8;
    return w;
}

void faro_rewind(faro_image* img) {
    const unsigned short* w;
    if (!img) return;
    w = img->worte;
    img->lesen = w + kLaenge;
    img->letzteFarbe = 0;
    if (img->codeBits != kWortBits) {
        img->lesen += 1u + LESEN(w + kLaenge);
        /* A run code before any literal repeats entry 0. */
        img->letzteFarbe = LESEN(w + kPalette);
    }
    img->BitSpeicher = 0;
    img->zeile = 0;
    img->BitZahl = 0;
    img->laufRest = 0;
}

faro_status faro_open(faro_image* img, const unsigned short* words, size_t count) {
    faro_status s = FARO_ERR_ARG;
    unsigned k = 0, b = 1, format;
    if (!img) return s;
    img->worte = kLeer;
    img->codeBits = kWortBits;
    if (words) {
        s = FARO_ERR_SHORT;
        format = count ? LESEN(words + kFormat) : 0u;
        /* The code width is the smallest with 2^b > K, K from 3 to 255, and L from 1 to K. */
        k = format & 0xFFu;
        while ((1u << b) <= k) ++b;
        if (count < 4) {
        } else if (format == 0) {
            /* At most 65535 x 65535 pixels, which fits 32 bits. */
            if ((uint32_t)(count - 4) >= (uint32_t)LESEN(words + kBreite) * LESEN(words + kHoehe))
                s = FARO_OK;
        } else if (k < 3 || format >> 8 != b) {
            s = FARO_ERR_FORMAT;
        } else if (count < 5) {
        } else if (LESEN(words + kLaenge) == 0 || LESEN(words + kLaenge) > k) {
            s = FARO_ERR_FORMAT;
        } else if (count - kPalette >= LESEN(words + kLaenge)) {
            s = FARO_OK;
            img->codeBits = (uint8_t)b;
            img->farben = (uint8_t)k;
        }
        if (s == FARO_OK) {
            img->worte = words;
            img->ende = words + count;
        }
    }
    img->ordnung = FARO_ORDER_WORD;
    img->spalte = 0;
    img->spalten = LESEN(img->worte + kBreite);
    faro_rewind(img);
    return s;
}

faro_status faro_set_order(faro_image* img, faro_order order) {
    if (!img || (unsigned)order > FARO_ORDER_RGB565_SWAPPED) return FARO_ERR_ARG;
    img->ordnung = (uint8_t)order;
    return FARO_OK;
}

faro_status faro_set_columns(faro_image* img, unsigned x, unsigned w) {
    unsigned breite;
    if (!img) return FARO_ERR_ARG;
    breite = LESEN(img->worte + kBreite);
    /* x + w is not formed: it may not fit an unsigned of 16 bits. */
    if (w == 0 || x > breite || w > breite - x) return FARO_ERR_ARG;
    img->spalte = (uint16_t)x;
    img->spalten = (uint16_t)w;
    return FARO_OK;
}

unsigned faro_width(const faro_image* img) {
    return img ? LESEN(img->worte + kBreite) : 0u;
}

unsigned faro_height(const faro_image* img) {
    return img ? LESEN(img->worte + kHoehe) : 0u;
}

unsigned short faro_hollow(const faro_image* img) {
    return img ? LESEN(img->worte + kHollow) : 0u;
}

int faro_is_paletted(const faro_image* img) {
    return img && img->codeBits != kWortBits;
}

/* The hot loops are small functions of their own, so that their few variables stay in
 * registers even on a Cortex-M0+. */
#if defined(__GNUC__)
#define FARO_EIGEN __attribute__((noinline))
#else
#define FARO_EIGEN
#endif

/* n stored words into out, two a turn: "plain 16 Bit" in the stored order. */
static FARO_EIGEN void kopieren(unsigned short* out, const unsigned short* lesen, unsigned n) {
    if (n & 1u) *out++ = LESEN(lesen++);
    for (n >>= 1; n; --n) {
        const unsigned short a = LESEN(lesen), b = LESEN(lesen + 1);
        FARO_VERBERGEN(out);
        out[0] = a;
        out[1] = b;
        out += 2;
        lesen += 2;
    }
}

/* n pixels of one word: a run. */
static FARO_EIGEN void fuellen(unsigned short* out, unsigned short farbe, unsigned n) {
    for (; n; --n) *out++ = farbe;
}

/* Literals of the palette into out in the stored order, from out up to bis (out != bis),
 * until a code that is no palette index comes, which stays unread, or the stream ends.
 * Gives where it stopped. */
static FARO_EIGEN unsigned short* literale(faro_image* img, unsigned short* out, const unsigned short* bis) {
    const unsigned short* const palette = img->worte + kPalette;
    const unsigned short* lesen = img->lesen;
    const unsigned b = img->codeBits, laenge = LESEN(img->worte + kLaenge);
    const uint32_t maske = (uint32_t)((1u << b) - 1u);
    uint32_t bits = img->BitSpeicher;
    unsigned bitZahl = img->BitZahl;
    unsigned short* const anfang = out;
    do {
        uint32_t c;
        if (bitZahl < b) {
            if (lesen == img->ende) break;
            bits |= (uint32_t)LESEN(lesen) << bitZahl;
            ++lesen;
            bitZahl += 16;
        }
        c = bits & maske;
        if (c >= laenge) break;
        bits >>= b;
        bitZahl -= b;
        *out++ = LESEN(palette + c);
    } while (out != bis);
    img->lesen = lesen;
    img->BitSpeicher = bits;
    img->BitZahl = (uint8_t)bitZahl;
    if (out != anfang) img->letzteFarbe = out[-1];
    return out;
}

/* n pixels of "plain 16 Bit": into out in the order given, leaving those whose stored word is
 * frei (FARO_KEIN_WORT for none), or walked over (art kPassieren). */
static faro_status woerterGeben(faro_image* img, unsigned short* out, unsigned n, unsigned art,
                                uint32_t frei) {
    const unsigned short* lesen = img->lesen;
    const size_t da = (size_t)(img->ende - lesen);
    const unsigned ordnung = img->ordnung;
    faro_status s = FARO_OK;
    unsigned i;
    if (n > da) {
        n = (unsigned)da;
        s = FARO_ERR_SHORT;
    }
    img->lesen = lesen + n;
    if (art == kPassieren) return s;
    if (frei == FARO_KEIN_WORT && ordnung == FARO_ORDER_WORD) {
        kopieren(out, lesen, n);
        return s;
    }
    for (i = 0; i < n; ++i) {
        const unsigned w = LESEN(lesen + i);
        if (w != frei) out[i] = (unsigned short)umordnen(w, ordnung);
    }
    return s;
}

/* n pixels of a palette-coded stream, as woerterGeben. A literal is looked up and put in order
 * once, a run code's pixels are filled with the word of the literal before. */
static faro_status codesGeben(faro_image* img, unsigned short* out, unsigned n, unsigned art, uint32_t frei) {
    const unsigned short* const palette = img->worte + kPalette;
    const unsigned b = img->codeBits, k = img->farben, laenge = LESEN(img->worte + kLaenge);
    const unsigned ordnung = img->ordnung;
    /* Literals in the stored order without hollow pixels go through the fast loop. */
    const int schnell = art != kPassieren && frei == FARO_KEIN_WORT && ordnung == FARO_ORDER_WORD;
    unsigned i = 0, z = img->laufRest;
    faro_status s = FARO_OK;
    img->laufRest = 0;
    if (z) goto lauf;
    while (i != n) {
        uint32_t c;
        if (schnell) {
            i = (unsigned)(literale(img, out + i, out + n) - out);
            if (i == n) break;
        }
        if (img->BitZahl < b) {
            if (img->lesen == img->ende) {
                s = FARO_ERR_SHORT;
                break;
            }
            img->BitSpeicher |= (uint32_t)LESEN(img->lesen) << img->BitZahl;
            ++img->lesen;
            img->BitZahl = (uint8_t)(img->BitZahl + 16u);
        }
        c = img->BitSpeicher & ((1u << b) - 1u);
        img->BitSpeicher >>= b;
        img->BitZahl = (uint8_t)(img->BitZahl - b);
        /* A literal gives its palette entry once (black beyond the palette, and for code K,
         * which never occurs); a run code c repeats the pixel before it c - K + 1 times. */
        if (c <= k) {
            const unsigned w = c < laenge ? LESEN(palette + c) : 0u;
            img->letzteFarbe = (uint16_t)w;
            if (art != kPassieren && w != frei) out[i] = (unsigned short)umordnen(w, ordnung);
            ++i;
            continue;
        }
        z = (unsigned)(c - k + 1u);
    lauf:
        if (z > n - i) {
            img->laufRest = (uint8_t)(z - (n - i));
            z = n - i;
        }
        if (art != kPassieren && img->letzteFarbe != frei)
            fuellen(out + i, (unsigned short)umordnen(img->letzteFarbe, ordnung), z);
        i += z;
    }
    return s;
}

/* n pixels of either kind. */
static faro_status pixelGeben(faro_image* img, unsigned short* out, unsigned n, unsigned art, uint32_t frei) {
    if (!n) return FARO_OK;
    if (img->codeBits == kWortBits) return woerterGeben(img, out, n, art, frei);
    return codesGeben(img, out, n, art, frei);
}

/* `rows` rows: the column window into row (kZeile), over row leaving the pixels of the hollow
 * colour as row holds them (kUeber; hollow 0 means none), or passed over (kPassieren, row null).
 * The columns outside the window are walked over. */
static faro_status zeilenGeben(faro_image* img, unsigned short* row, unsigned rows, unsigned art) {
    unsigned offen, breite, vor, nach;
    uint32_t frei = FARO_KEIN_WORT;
    faro_status s = FARO_OK;
    if (!img || (!row && art != kPassieren)) return FARO_ERR_ARG;
    breite = LESEN(img->worte + kBreite);
    /* A picture without columns has no rows either. */
    offen = breite ? (unsigned)(LESEN(img->worte + kHoehe) - img->zeile) : 0u;
    if (!offen) return FARO_END;
    if (art == kUeber && LESEN(img->worte + kHollow)) frei = LESEN(img->worte + kHollow);
    if (rows > offen) {
        rows = offen;
        s = FARO_END;
    }
    /* Counted before the rows are read: after a stream that ends too soon every further row
     * ends it too. */
    img->zeile = (uint16_t)(img->zeile + rows);
    vor = img->spalte;
    nach = breite - vor - img->spalten;
    /* Row by row: no pixel count beyond one row, which fits 16 bits. */
    for (; rows; --rows) {
        faro_status t;
        if (art == kPassieren) {
            t = pixelGeben(img, 0, breite, kPassieren, frei);
        } else if ((t = pixelGeben(img, 0, vor, kPassieren, frei)) == FARO_OK &&
                   (t = pixelGeben(img, row, img->spalten, art, frei)) == FARO_OK) {
            t = pixelGeben(img, 0, nach, kPassieren, frei);
        }
        if (t != FARO_OK) return t;
    }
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
    return (unsigned short)umordnen(colour_word, FARO_ORDER_RGB565);
}

unsigned short faro_rgb565_swapped(unsigned short colour_word) {
    return (unsigned short)umordnen(colour_word, FARO_ORDER_RGB565_SWAPPED);
}
