// The library and a generated picture used from C++: prints the rows and a checksum.
#include <stdio.h>

#include "bild.h"
#include "faro_image.h"

int main() {
    faro_image img;
    if (faro_open(&img, bild, BILD_WORDS) != FARO_OK) return 1;
    static unsigned short zeile[BILD_WIDTH];
    unsigned long summe = 0;
    unsigned zeilen = 0;
    while (faro_next_row(&img, zeile) == FARO_OK) {
        for (unsigned x = 0; x < BILD_WIDTH; ++x) summe = (summe * 31 + zeile[x]) & 0xFFFFFFFFul;
        ++zeilen;
    }
    printf("%u %lx\n", zeilen, summe);
    return zeilen == BILD_HEIGHT ? 0 : 1;
}
