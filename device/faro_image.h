/* Decoder of the C image source arrays that faro and Farolin write, for firmware.
 *
 * Plain C99, freestanding: no heap, no stdio, no floating point. The caller owns the
 * faro_image (static or on the stack) and takes the picture one row at a time, rows
 * from the top, each pixel as the colour word the array stores (blue in the high five
 * bits, red in the low five) or, after faro_set_order, in the order the display takes.
 * Nothing is ever read outside words[0 .. count-1]; every counter fits 16 bits where
 * int has 16. */
#ifndef FARO_IMAGE_H
#define FARO_IMAGE_H

#include <stddef.h>
#include <stdint.h>

/* Every array word is read through FARO_READ_WORD(p); an AVR firmware that keeps the array in
 * program memory compiles faro_image.c with -include avr/pgmspace.h
 * "-DFARO_READ_WORD(p)=pgm_read_word(p)". */
#ifndef FARO_READ_WORD
#define FARO_READ_WORD(p) (*(p))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum faro_status {
    FARO_OK = 0,
    FARO_END = 1,         /* faro_next_row*: every row has been given */
    FARO_ERR_SHORT = -1,  /* the array ends before the header, the palette or the pixels it announces */
    FARO_ERR_FORMAT = -2, /* header words that the writer never makes */
    FARO_ERR_ARG = -3     /* a null pointer, an unknown order, a column window outside the picture */
} faro_status;

typedef enum faro_order {
    FARO_ORDER_WORD = 0,          /* the stored colour word (blue high), the default */
    FARO_ORDER_RGB565 = 1,        /* red in the high five bits */
    FARO_ORDER_RGB565_SWAPPED = 2 /* the same with its two bytes exchanged, as SPI displays take it */
} faro_order;

/* The fields are private to faro_image.c; they are here so that the caller can own
 * the state: 32 bytes on a 32-bit target, 22 on an 8-bit AVR. */
typedef struct faro_image {
    const unsigned short* words; /* the array */
    const unsigned short* end;   /* one past its last element */
    const unsigned short* next;  /* the next word to read */
    uint32_t bits;               /* stream bits read and not used, the next in bit 0 */
    uint16_t row;                /* rows given so far */
    uint16_t last;               /* the stored colour word that a run code repeats */
    uint16_t first_column;       /* the column window: its first column */
    uint16_t columns;            /* and its width */
    uint8_t bit_count;           /* valid bits in bits */
    uint8_t run_left;            /* pixels still due from the last run code */
    uint8_t code_bits;           /* 16 for "plain 16 Bit" */
    uint8_t colours;             /* K */
    uint8_t order;               /* a faro_order */
} faro_image;

/* Checks the header against count and sets img to the first row, the stored word order and
 * the whole width. On failure img holds a picture of 0 x 0, whose first row call gives FARO_END. */
faro_status faro_open(faro_image* img, const unsigned short* words, size_t count);
unsigned faro_width(const faro_image* img);
unsigned faro_height(const faro_image* img);
unsigned short faro_hollow(const faro_image* img); /* the hollow colour word, 0 for none */
int faro_is_paletted(const faro_image* img);       /* 1 for "compressed" and "plain 8" */
/* The order in which row calls write each pixel; faro_rewind keeps it. Hollow pixels are
 * still those whose stored word is the hollow word. */
faro_status faro_set_order(faro_image* img, faro_order order);
/* Row calls then write the w pixels of columns x .. x + w - 1 to row[0 .. w-1] and walk over
 * the others. w = 0 or x + w beyond the width gives FARO_ERR_ARG and changes nothing;
 * faro_rewind keeps the window. */
faro_status faro_set_columns(faro_image* img, unsigned x, unsigned w);
/* The colour words of the next row (of its column window) into row. FARO_END once every row
 * has been given; FARO_ERR_SHORT when the stream ends first (row then holds what was decoded
 * of it). */
faro_status faro_next_row(faro_image* img, unsigned short* row);
/* The same, hollow pixels left untouched: the row is drawn over what row holds. */
faro_status faro_next_row_over(faro_image* img, unsigned short* row);
/* Passes over rows without writing them; FARO_END when fewer rows are left. */
faro_status faro_skip_rows(faro_image* img, unsigned rows);
/* Back to the first row; the order and the column window stay. */
void faro_rewind(faro_image* img);
unsigned short faro_rgb565(unsigned short colour_word);         /* red in the high five bits */
unsigned short faro_rgb565_swapped(unsigned short colour_word); /* the same with its two bytes swapped */

#ifdef __cplusplus
}
#endif

#endif /* FARO_IMAGE_H */
