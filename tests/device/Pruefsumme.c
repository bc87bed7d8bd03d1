/* Decodes every row of the three pictures that faro wrote (one per variant) and prints a
 * checksum of all colour words per picture. The same source runs on the host and on the
 * emulated Cortex-M3; their lines must be equal. */
#include <stdio.h>

#include "bild_c.h"
#include "bild_p16.h"
#include "bild_p8.h"
#include "faro_image.h"

/* The state must fit 32 bytes on a 32-bit target. */
typedef char StandPasst[sizeof(void*) > 4 || sizeof(faro_image) <= 32 ? 1 : -1];

static unsigned short zeile[4096];

static void pruefen(const char* name, const unsigned short* worte, size_t zahl) {
    faro_image img;
    unsigned long summe = 2166136261u;
    unsigned zeilen = 0, x;
    faro_status s = faro_open(&img, worte, zahl);
    if (s == FARO_OK && faro_width(&img) <= sizeof zeile / sizeof zeile[0]) {
        while ((s = faro_next_row(&img, zeile)) == FARO_OK) {
            for (x = 0; x < faro_width(&img); ++x) summe = ((summe ^ zeile[x]) * 16777619u) & 0xFFFFFFFFu;
            ++zeilen;
        }
    }
    printf("%s %ux%u rows %u status %d sum %08lx\n", name, faro_width(&img), faro_height(&img), zeilen,
           (int)s, summe);
}

int main(void) {
    pruefen("compressed", bild_c, BILD_C_WORDS);
    pruefen("plain8", bild_p8, BILD_P8_WORDS);
    pruefen("plain16", bild_p16, BILD_P16_WORDS);
    return 0;
}
