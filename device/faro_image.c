/* Decoder of the C image source arrays for firmware; see faro_image.h. */
/* The hand-written decoding reads the array directly: only with the default FARO_READ_WORD. */
#ifdef FARO_READ_WORD
#define FARO_OWN_READ
#endif
#include "faro_image.h"

#include <stddef.h>

/* Array elements: format id, hollow word, width, height, then for the palette-coded variants
 * the palette length and the palette. */
enum { kFormat = 0, kHollow = 1, kWidth = 2, kHeight = 3, kLength = 4, kPalette = 5 };

/* The code width that stands for "plain 16 Bit", whose pixel words are read as they are. */
enum { kWordBits = 16 };

/* No stored word has this value: the hollow word when there is none. */
#define FARO_NO_WORD 0x10000ul

#define READ(p) ((uint16_t)FARO_READ_WORD(p))

#if defined(__GNUC__)
/* Hides a pointer from the compiler's loop idioms: a copy or fill loop never becomes a call to
 * memcpy or memset, which the object may not need. */
#define FARO_HIDE(p) __asm__("" : "+r"(p))
/* The hot loops are functions of their own, so that their few variables stay in registers
 * even on a Cortex-M0+. */
#define FARO_OWN __attribute__((noinline))
#else
#define FARO_HIDE(p) ((void)0)
#define FARO_OWN
#endif

/* What a refused array leaves: a picture of 0 x 0. */
static const unsigned short kEmpty[4] = {0, 0, 0, 0};

void faro_rewind(faro_image* img) {
    const unsigned short* w;
    if (!img) return;
    w = img->words;
    img->next = w + kLength;
    /* "plain 16 Bit" has no runs and never reads last. */
    if (img->code_bits != kWordBits) {
        img->next += 1u + READ(w + kLength);
        /* A run code before any literal repeats entry 0. */
        img->last = READ(w + kPalette);
    }
    img->bits = 0;
    img->row = 0;
    img->bit_count = 0;
    img->run_left = 0;
}

faro_status faro_open(faro_image* img, const unsigned short* words, size_t count) {
    faro_status s = FARO_ERR_ARG;
    if (!img) return s;
    img->words = kEmpty;
    img->code_bits = kWordBits;
    if (words) {
        s = FARO_ERR_SHORT;
        if (count >= 4) {
            const unsigned format = READ(words + kFormat), k = format & 0xFFu;
            unsigned b = 1;
            /* The code width is the smallest with 2^b > K, K from 3 to 255, and L from 1 to K. */
            while ((1u << b) <= k) ++b;
            if (format == 0) {
                /* At most 65535 x 65535 pixels, which fits 32 bits. */
                if ((uint32_t)(count - 4) >= (uint32_t)READ(words + kWidth) * READ(words + kHeight))
                    s = FARO_OK;
            } else if (k < 3 || format >> 8 != b) {
                s = FARO_ERR_FORMAT;
            } else if (count >= 5) {
                const unsigned length = READ(words + kLength);
                if (length - 1u >= k) {
                    s = FARO_ERR_FORMAT;
                } else if (count - kPalette >= length) {
                    s = FARO_OK;
                    img->code_bits = (uint8_t)b;
                    img->colours = (uint8_t)k;
                }
            }
        }
        if (s == FARO_OK) {
            img->words = words;
            img->end = words + count;
        }
    }
    img->order = FARO_ORDER_WORD;
    img->first_column = 0;
    img->columns = READ(img->words + kWidth);
    faro_rewind(img);
    return s;
}

faro_status faro_set_order(faro_image* img, faro_order order) {
    if (!img || (unsigned)order > FARO_ORDER_RGB565_SWAPPED) return FARO_ERR_ARG;
    img->order = (uint8_t)order;
    return FARO_OK;
}

faro_status faro_set_columns(faro_image* img, unsigned x, unsigned w) {
    unsigned width;
    if (!img) return FARO_ERR_ARG;
    width = READ(img->words + kWidth);
    /* x + w is not formed: it may not fit an unsigned of 16 bits; w = 0 wraps to the largest. */
    if (x > width || w - 1u >= width - x) return FARO_ERR_ARG;
    img->first_column = (uint16_t)x;
    img->columns = (uint16_t)w;
    return FARO_OK;
}

unsigned faro_width(const faro_image* img) {
    return img ? READ(img->words + kWidth) : 0u;
}

unsigned faro_height(const faro_image* img) {
    return img ? READ(img->words + kHeight) : 0u;
}

unsigned short faro_hollow(const faro_image* img) {
    return img ? READ(img->words + kHollow) : 0u;
}

int faro_is_paletted(const faro_image* img) {
    return img && img->code_bits != kWordBits;
}

/* A stored colour word in the given order. */
static unsigned in_order(unsigned w, unsigned order) {
    if (order == FARO_ORDER_WORD) return w;
    return order == FARO_ORDER_RGB565 ? faro_rgb565((unsigned short)w)
                                      : faro_rgb565_swapped((unsigned short)w);
}

#if defined(__ARM_ARCH_6M__) && defined(__GNUC__) && !defined(FARO_OWN_READ)
/* n stored words into out: "plain 16 Bit" in the stored order, one offset for both. */
static void copy_words(unsigned short* out, const unsigned short* from, unsigned n) {
    unsigned w;
    __asm__ volatile(
        ".syntax unified\n\t"
        "lsls %2, %2, #1\n\t"
        "adds %0, %0, %2\n\t"
        "adds %1, %1, %2\n\t"
        "negs %2, %2\n\t"
        "beq 2f\n\t"
        "1: ldrh %3, [%1, %2]\n\t"
        "strh %3, [%0, %2]\n\t"
        "adds %2, #2\n\t"
        "bne 1b\n\t"
        "2:\n\t"
        : "+l"(out), "+l"(from), "+l"(n), "=&l"(w)
        :
        : "cc", "memory");
}

/* A Cortex-M0/M0+: gcc keeps too few of the loop's variables in the eight low registers, so
 * the codes are decoded by hand. The bits are kept shifted left by one, so that a code masked
 * out is already the byte offset of its palette entry; the spare count is the valid bits minus
 * the code width, negative when the next code needs a word more. The output offset runs from
 * -2n up to 0.
 * Registers: r0 bits, r1 the end of out, r2 the offset, r3 the code, r4 the spare count, r5 the
 * code width, r6 the palette, r7 the next word; r8 the mask, r9 twice the palette length (0 when
 * literals take the slow way), r10 the end of the array, r12 the palette again.
 * Stack: 0 img, 4 the first offset, 8 the last colour, 12 hollow, 16 the order (3: walked
 * over), 20 2 - 2K, 24 twice the palette length, 28 the run left over, 32 the code width.
 * The offsets of the state's fields are checked here. */
typedef char faro_layout_fits[offsetof(faro_image, end) == 4 && offsetof(faro_image, next) == 8 &&
                                      offsetof(faro_image, bits) == 12 && offsetof(faro_image, last) == 18 &&
                                      offsetof(faro_image, bit_count) == 24 &&
                                      offsetof(faro_image, run_left) == 25 &&
                                      offsetof(faro_image, code_bits) == 26 &&
                                      offsetof(faro_image, colours) == 27 && offsetof(faro_image, order) == 28
                                  ? 1
                                  : -1];

/* Palette codes: n pixels (n > 0) as pixels says. The arguments arrive in r0 to r3. */
#define FARO_ASM_ARG __attribute__((unused))
__attribute__((naked, noinline)) static faro_status codes(faro_image* img FARO_ASM_ARG,
                                                          unsigned short* out FARO_ASM_ARG,
                                                          unsigned n FARO_ASM_ARG,
                                                          uint32_t hollow FARO_ASM_ARG) {
    __asm__(
        ".syntax unified\n\t"
        "push {r4-r7, lr}\n\t"
        "mov r4, r8\n\t"
        "mov r5, r9\n\t"
        "mov r6, r10\n\t"
        "push {r4-r6}\n\t"
        "sub sp, #36\n\t"
        "str r0, [sp, #0]\n\t"
        "str r3, [sp, #12]\n\t"
        "ldrb r3, [r0, #28]\n\t"
        "cmp r1, #0\n\t"
        "bne 1f\n\t"
        "movs r3, #3\n\t"
        "1: str r3, [sp, #16]\n\t"
        "lsls r2, r2, #1\n\t"
        "adds r1, r1, r2\n\t"
        "negs r2, r2\n\t"
        "str r2, [sp, #4]\n\t"
        "ldrh r3, [r0, #18]\n\t"
        "str r3, [sp, #8]\n\t"
        "movs r3, #0\n\t"
        "str r3, [sp, #28]\n\t"
        "ldr r7, [r0, #4]\n\t"
        "mov r10, r7\n\t"
        "ldr r7, [r0, #8]\n\t"
        "ldrb r5, [r0, #26]\n\t"
        "str r5, [sp, #32]\n\t"
        "ldrb r4, [r0, #24]\n\t"
        "subs r4, r4, r5\n\t"
        "ldrb r3, [r0, #27]\n\t"
        "lsls r3, r3, #1\n\t"
        "movs r6, #2\n\t"
        "subs r3, r6, r3\n\t"
        "str r3, [sp, #20]\n\t"
        "lsls r6, r5\n\t"
        "subs r6, #2\n\t"
        "mov r8, r6\n\t"
        "ldr r6, [r0, #0]\n\t"
        "ldrh r3, [r6, #8]\n\t"
        "lsls r3, r3, #1\n\t"
        "str r3, [sp, #24]\n\t"
        "adds r6, #10\n\t"
        "mov r12, r6\n\t"
        /* Literals take the fast way when written as stored, without hollow. */
        "ldr r0, [sp, #16]\n\t"
        "cmp r0, #0\n\t"
        "bne 1f\n\t"
        "ldr r0, [sp, #12]\n\t"
        "lsrs r0, r0, #16\n\t"
        "bne 2f\n\t"
        "1: movs r3, #0\n\t"
        "2: mov r9, r3\n\t"
        "ldr r0, [sp, #0]\n\t"
        "ldrb r3, [r0, #25]\n\t"
        "ldr r0, [r0, #12]\n\t"
        "lsls r0, r0, #1\n\t"
        /* A run left over from the stretch before. */
        "lsls r3, r3, #1\n\t"
        "beq .Lfaro_start\n\t"
        "b .Lfaro_run\n\t"
        ".Lfaro_start:\n\t"
        "cmp r4, #0\n\t"
        "blt .Lfaro_refill\n\t"
        /* The literal loop. */
        ".Lfaro_top:\n\t"
        "mov r3, r8\n\t"
        "ands r3, r0\n\t"
        "cmp r3, r9\n\t"
        "bhs .Lfaro_other\n\t"
        "ldrh r3, [r6, r3]\n\t"
        "strh r3, [r1, r2]\n\t"
        "lsrs r0, r5\n\t"
        "adds r2, #2\n\t"
        "beq .Lfaro_last\n\t"
        "subs r4, r5\n\t"
        "bpl .Lfaro_top\n\t"
        ".Lfaro_refill:\n\t"
        "cmp r7, r10\n\t"
        "beq .Lfaro_short\n\t"
        "ldrh r3, [r7]\n\t"
        "adds r7, #2\n\t"
        "adds r4, r5\n\t"
        "adds r4, #1\n\t"
        "lsls r3, r4\n\t"
        "orrs r0, r3\n\t"
        "adds r4, #15\n\t"
        "subs r4, r5\n\t"
        "b .Lfaro_top\n\t"
        /* Any other code: a run, a literal the slow way, or black beyond the palette. */
        ".Lfaro_other:\n\t"
        "lsrs r0, r5\n\t"
        "subs r4, r5\n\t"
        "ldr r5, [sp, #20]\n\t"
        "adds r3, r5\n\t"
        "cmp r3, #2\n\t"
        "bgt .Lfaro_run\n\t"
        "subs r3, r3, r5\n\t"
        "ldr r5, [sp, #24]\n\t"
        "cmp r3, r5\n\t"
        "bhs 1f\n\t"
        "ldrh r3, [r6, r3]\n\t"
        "b 2f\n\t"
        "1: movs r3, #0\n\t"
        "2: str r3, [sp, #8]\n\t"
        "movs r6, r3\n\t"
        "movs r3, #2\n\t"
        "b .Lfaro_clamp\n\t"
        ".Lfaro_run:\n\t"
        "bl .Lfaro_colour\n\t"
        ".Lfaro_clamp:\n\t"
        "adds r3, r2\n\t"
        "ble 1f\n\t"
        "lsrs r5, r3, #1\n\t"
        "str r5, [sp, #28]\n\t"
        "movs r3, #0\n\t"
        /* Pixels from offset r2 to r3 of colour r6: walked over, or put in order and written. */
        "1: mov r5, r9\n\t"
        "cmp r5, #0\n\t"
        "bne 2f\n\t"
        "ldr r5, [sp, #16]\n\t"
        "cmp r5, #3\n\t"
        "beq 3f\n\t"
        "ldr r5, [sp, #12]\n\t"
        "cmp r6, r5\n\t"
        "beq 3f\n\t"
        "ldr r5, [sp, #16]\n\t"
        "cmp r5, #0\n\t"
        "beq 2f\n\t"
        "lsrs r5, r6, #11\n\t"
        "eors r5, r6\n\t"
        "lsls r5, r5, #27\n\t"
        "lsrs r5, r5, #27\n\t"
        "eors r6, r5\n\t"
        "lsls r5, r5, #11\n\t"
        "eors r6, r5\n\t"
        "ldr r5, [sp, #16]\n\t"
        "cmp r5, #2\n\t"
        "bne 2f\n\t"
        "rev16 r6, r6\n\t"
        "2: subs r2, r2, r3\n\t"
        "adds r3, r1, r3\n\t"
        "4: strh r6, [r3, r2]\n\t"
        "adds r2, #2\n\t"
        "bne 4b\n\t"
        "subs r3, r3, r1\n\t"
        "3: movs r2, r3\n\t"
        "mov r6, r12\n\t"
        "ldr r5, [sp, #32]\n\t"
        "beq .Lfaro_ok\n\t"
        "cmp r4, #0\n\t"
        "bge .Lfaro_top\n\t"
        "b .Lfaro_refill\n\t"
        /* The colour a run repeats: the pixel written before, else the one kept. Gives it in
         * r6, spoils r5. */
        ".Lfaro_colour:\n\t"
        "ldr r6, [sp, #8]\n\t"
        "mov r5, r9\n\t"
        "cmp r5, #0\n\t"
        "beq 1f\n\t"
        "ldr r5, [sp, #4]\n\t"
        "cmp r2, r5\n\t"
        "beq 1f\n\t"
        "subs r5, r2, #2\n\t"
        "ldrh r6, [r1, r5]\n\t"
        "1: bx lr\n\t"
        ".Lfaro_last:\n\t"
        "subs r4, r5\n\t"
        ".Lfaro_ok:\n\t"
        "movs r3, #0\n\t"
        "b 1f\n\t"
        ".Lfaro_short:\n\t"
        "movs r3, #1\n\t"
        "negs r3, r3\n\t"
        "1: adds r4, r5\n\t"
        "bl .Lfaro_colour\n\t"
        "ldr r5, [sp, #0]\n\t"
        "strh r6, [r5, #18]\n\t"
        "str r7, [r5, #8]\n\t"
        "lsrs r0, r0, #1\n\t"
        "str r0, [r5, #12]\n\t"
        "strb r4, [r5, #24]\n\t"
        "ldr r6, [sp, #28]\n\t"
        "strb r6, [r5, #25]\n\t"
        "movs r0, r3\n\t"
        "add sp, #36\n\t"
        "pop {r4-r6}\n\t"
        "mov r8, r4\n\t"
        "mov r9, r5\n\t"
        "mov r10, r6\n\t"
        "pop {r4-r7, pc}\n\t");
}
#else
/* n stored words into out, two a turn: "plain 16 Bit" in the stored order. */
static FARO_OWN void copy_words(unsigned short* out, const unsigned short* from, unsigned n) {
    if (n & 1u) *out++ = READ(from++);
    if (n >>= 1) do {
            const unsigned short a = READ(from), b = READ(from + 1);
            FARO_HIDE(out);
            out[0] = a;
            out[1] = b;
            out += 2;
            from += 2;
        } while (--n);
}

/* n pixels of one word: a run. */
static FARO_OWN void fill(unsigned short* out, unsigned short w, unsigned n) {
    for (; n; --n) {
        FARO_HIDE(out);
        *out++ = w;
    }
}

/* The literals loop of codes: writes each literal as `colour` gives it, stops before any other
 * code, where the stream ends and when the n pixels are there. */
#define FARO_LITERALS(colour)                      \
    for (;;) {                                     \
        if (count < b) {                           \
            if (next == end) break;                \
            bits |= (uint32_t)READ(next) << count; \
            ++next;                                \
            count += 16;                           \
        }                                          \
        c = bits & mask;                           \
        if (c >= length) break;                    \
        bits >>= b;                                \
        count -= b;                                \
        last = READ(palette + c);                  \
        out[i++] = (unsigned short)(colour);       \
        if (i == n) break;                         \
    }

/* Palette codes: n pixels (n > 0) as pixels says. The stream state lives in locals and goes
 * back to img at the end. */
static faro_status codes(faro_image* img, unsigned short* out, unsigned n, uint32_t hollow) {
    const unsigned short* const palette = img->words + kPalette;
    const unsigned short* const end = img->end;
    const unsigned short* next = img->next;
    const unsigned b = img->code_bits, k = img->colours, order = img->order,
                   length = READ(img->words + kLength);
    const uint32_t mask = ((uint32_t)1 << b) - 1u;
    /* Literals written without hollow take the short way. */
    const int fast = out && hollow == FARO_NO_WORD;
    uint32_t bits = img->bits;
    unsigned count = img->bit_count, i = 0, run = img->run_left, last = img->last;
    faro_status s = FARO_OK;
    while (i != n) {
        uint32_t c;
        unsigned z = n - i, w;
        if (run) {
            if (run < z) z = run;
            run -= z;
        } else {
            /* Literals as long as they come, each put in order on its own. */
            if (fast && order == FARO_ORDER_WORD) {
                FARO_LITERALS(last)
            } else if (fast) {
                FARO_LITERALS(in_order(last, order))
            }
            if (i == n) break;
            if (count < b) {
                if (next == end) {
                    s = FARO_ERR_SHORT;
                    break;
                }
                bits |= (uint32_t)READ(next) << count;
                ++next;
                count += 16;
            }
            c = bits & mask;
            bits >>= b;
            count -= b;
            /* A literal gives its palette entry once (black beyond the palette, and for code K,
             * which never occurs); a run code c repeats the pixel before it c - K + 1 times. */
            if (c > k) {
                run = (unsigned)(c - k + 1u);
                continue;
            }
            last = c < length ? READ(palette + c) : 0u;
            z = 1;
        }
        if (out && last != hollow) {
            w = in_order(last, order);
            if (z == 1)
                out[i] = (unsigned short)w;
            else
                fill(out + i, (unsigned short)w, z);
        }
        i += z;
    }
    img->next = next;
    img->bits = bits;
    img->bit_count = (uint8_t)count;
    img->run_left = (uint8_t)run;
    img->last = (uint16_t)last;
    return s;
}
#endif

/* n words of "plain 16 Bit" into out in the order given, leaving the hollow ones (FARO_NO_WORD
 * for none), or walked over when out is null. */
static faro_status words_give(faro_image* img, unsigned short* out, unsigned n, uint32_t hollow) {
    const unsigned short* const next = img->next;
    const size_t left = (size_t)(img->end - next);
    const unsigned order = img->order;
    faro_status s = FARO_OK;
    unsigned i;
    if (n > left) {
        n = (unsigned)left;
        s = FARO_ERR_SHORT;
    }
    img->next = next + n;
    if (!out) return s;
    if (hollow == FARO_NO_WORD && order == FARO_ORDER_WORD) {
        copy_words(out, next, n);
        return s;
    }
    for (i = 0; i < n; ++i) {
        const unsigned w = READ(next + i);
        if (w != hollow) out[i] = (unsigned short)in_order(w, order);
    }
    return s;
}

/* n pixels into out in the order given, leaving those whose stored word is hollow
 * (FARO_NO_WORD for none), or walked over when out is null. */
static FARO_OWN faro_status pixels(faro_image* img, unsigned short* out, unsigned n, uint32_t hollow) {
    if (!n) return FARO_OK;
    if (img->code_bits == kWordBits) return words_give(img, out, n, hollow);
    return codes(img, out, n, hollow);
}

/* What rows_give does with the rows. */
enum { kWrite, kOver, kSkip };

/* `rows` rows: the column window into row (kWrite), over row leaving the pixels of the hollow
 * colour as row holds them (kOver; hollow 0 means none), or passed over (kSkip, row null).
 * The columns outside the window are walked over. */
static faro_status rows_give(faro_image* img, unsigned short* row, unsigned rows, unsigned mode) {
    unsigned left, width, before, window;
    uint32_t hollow = FARO_NO_WORD;
    faro_status s = FARO_OK;
    if (!img || (!row && mode != kSkip)) return FARO_ERR_ARG;
    width = READ(img->words + kWidth);
    /* A picture without columns has no rows either. */
    left = width ? (unsigned)(READ(img->words + kHeight) - img->row) : 0u;
    if (!left) return FARO_END;
    if (mode == kOver && READ(img->words + kHollow)) hollow = READ(img->words + kHollow);
    if (rows > left) {
        rows = left;
        s = FARO_END;
    }
    /* Counted before the rows are read: after a stream that ends too soon every further row
     * ends it too. */
    img->row = (uint16_t)(img->row + rows);
    before = row ? img->first_column : 0u;
    window = row ? img->columns : width;
    /* Row by row: no pixel count beyond one row, which fits 16 bits. Each row in three parts:
     * the columns before the window, the window, the columns after it. */
    for (; rows; --rows) {
        faro_status t = pixels(img, 0, before, hollow);
        if (t == FARO_OK) t = pixels(img, row, window, hollow);
        if (t == FARO_OK) t = pixels(img, 0, width - before - window, hollow);
        if (t != FARO_OK) return t;
    }
    return s;
}

faro_status faro_next_row(faro_image* img, unsigned short* row) {
    return rows_give(img, row, 1, kWrite);
}

faro_status faro_next_row_over(faro_image* img, unsigned short* row) {
    return rows_give(img, row, 1, kOver);
}

faro_status faro_skip_rows(faro_image* img, unsigned rows) {
    return rows_give(img, 0, rows, kSkip);
}

unsigned short faro_rgb565(unsigned short colour_word) {
    /* Blue and red exchanged. */
    return (unsigned short)((colour_word & 0x1Fu) << 11 | (colour_word & 0x7E0u) | colour_word >> 11);
}

unsigned short faro_rgb565_swapped(unsigned short colour_word) {
    const unsigned w = faro_rgb565(colour_word);
    return (unsigned short)((w & 0xFFu) << 8 | w >> 8);
}
