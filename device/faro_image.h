/* Decoder of the C image source arrays that faro and Farolin write, for firmware.
 *
 * Plain C99, freestanding: no heap, no stdio, no floating point. The caller owns the
 * faro_image (static or on the stack) and takes the picture one row at a time, rows
 * from the top, each pixel as the colour word the array stores (blue in the high five
 * bits, red in the low five; faro_rgb565 turns it into the common order).
 * Nothing is ever read outside words[0 .. count-1]. */
#ifndef FARO_IMAGE_H
#define FARO_IMAGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum faro_status {
    FARO_OK = 0,
    FARO_END = 1,         /* faro_next_row*: every row has been given */
    FARO_ERR_SHORT = -1,  /* the array ends before the header, the palette or the pixels it announces */
    FARO_ERR_FORMAT = -2, /* header words that the writer never makes */
    FARO_ERR_ARG = -3     /* a null pointer */
} faro_status;

/* The fields are private to faro_image.c; they are here so that the caller can own
 * the state: 24 bytes on a 32-bit target. */
typedef struct faro_image {
    const unsigned short* worte; /* the array */
    const unsigned short* ende;  /* one past its last element */
    const unsigned short* lesen; /* the next word to read */
    uint32_t BitSpeicher;        /* stream bits read and not used, the next in bit 0 */
    uint16_t zeile;              /* rows given so far */
    uint16_t letzteFarbe;        /* the colour word that a run code repeats */
    uint8_t BitZahl;             /* valid bits in BitSpeicher */
    uint8_t laufRest;            /* pixels still due from the last run code */
    uint8_t codeBits;            /* 16 for "plain 16 Bit" */
    uint8_t farben;              /* K */
} faro_image;

/* Checks the header against count and sets img to the first row. On failure img holds
 * a picture of 0 x 0, whose first row call gives FARO_END. */
faro_status faro_open(faro_image* img, const unsigned short* words, size_t count);
unsigned faro_width(const faro_image* img);
unsigned faro_height(const faro_image* img);
unsigned short faro_hollow(const faro_image* img); /* the hollow colour word, 0 for none */
int faro_is_paletted(const faro_image* img);       /* 1 for "compressed" and "plain 8" */
/* Width colour words of the next row into row. FARO_END once every row has been given;
 * FARO_ERR_SHORT when the stream ends first (row then holds what was decoded of it). */
faro_status faro_next_row(faro_image* img, unsigned short* row);
/* The same, hollow pixels left untouched: the row is drawn over what row holds. */
faro_status faro_next_row_over(faro_image* img, unsigned short* row);
/* Passes over rows without writing them; FARO_END when fewer rows are left. */
faro_status faro_skip_rows(faro_image* img, unsigned rows);
/* Back to the first row. */
void faro_rewind(faro_image* img);
unsigned short faro_rgb565(unsigned short colour_word);         /* red in the high five bits */
unsigned short faro_rgb565_swapped(unsigned short colour_word); /* the same with its two bytes swapped */

#ifdef __cplusplus
}
#endif

#endif /* FARO_IMAGE_H */
