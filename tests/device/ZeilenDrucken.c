/* Prints the picture that faro wrote as bild.c and bild.h: its header values, then every
 * row as colour words in hexadecimal, then the status after the last row. */
#include <stdio.h>

#include "bild.h"
#include "faro_image.h"

static unsigned short zeile[BILD_WIDTH + 1];

int main(void) {
    faro_image img;
    faro_status s = faro_open(&img, bild, BILD_WORDS);
    unsigned x;
    printf("%u %u %u %u %u %04x %d\n", (unsigned)BILD_WIDTH, (unsigned)BILD_HEIGHT, (unsigned)BILD_WORDS,
           faro_width(&img), faro_height(&img), faro_hollow(&img), faro_is_paletted(&img));
    while (s == FARO_OK && (s = faro_next_row(&img, zeile)) == FARO_OK) {
        for (x = 0; x < faro_width(&img); ++x) printf("%04x ", zeile[x]);
        printf("\n");
    }
    printf("status %d\n", (int)s);
    return 0;
}
