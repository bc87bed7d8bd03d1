/* The counted program: decodes the picture of bild.c PAESSE times per case, whole rows in the
 * stored order, whole rows byte-swapped RGB565, and a column window of 160 pixels, and calls
 * Grenze after each case. The bench counts the instructions executed between the calls in
 * a build with three passes and one with two; the difference is one decode. */
#include "faro_image.h"

#include "bild.c"

static unsigned short zeile[sizeof bild > 4 ? 1024 : 1];

/* Where the bench finds the end of a case in QEMU's log. */
__attribute__((noinline)) void Grenze(unsigned fall) {
    __asm__ volatile("" : : "r"(fall) : "memory");
}

static int Dekodieren(faro_order ordnung, unsigned x, unsigned w) {
    faro_image img;
    unsigned zeilen = 0;
    if (faro_open(&img, bild, sizeof bild / sizeof bild[0]) != FARO_OK) return 1;
    if (faro_set_order(&img, ordnung) != FARO_OK) return 1;
    if (w && faro_set_columns(&img, x, w) != FARO_OK) return 1;
    while (faro_next_row(&img, zeile) == FARO_OK) ++zeilen;
    return zeilen != faro_height(&img);
}

int main(void) {
    int fehler = 0, p;
    for (p = 0; p < PAESSE; ++p) fehler |= Dekodieren(FARO_ORDER_WORD, 0, 0);
    Grenze(0);
    for (p = 0; p < PAESSE; ++p) fehler |= Dekodieren(FARO_ORDER_RGB565_SWAPPED, 0, 0);
    Grenze(1);
    for (p = 0; p < PAESSE; ++p) fehler |= Dekodieren(FARO_ORDER_WORD, 80, 160);
    Grenze(2);
    return fehler;
}
