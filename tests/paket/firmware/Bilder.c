/* Prints each picture that faro_add_images converted: its name, size and every row as colour words in
 * hexadecimal, then the status after the last row. */
#include <stdio.h>

#include "Strasse_2.h"
#include "faro_image.h"
#include "logo.h"
#include "symbol.h"

static unsigned short zeile[64];

static void drucken(const char* name, const unsigned short* worte, size_t zahl) {
    faro_image img;
    faro_status s = faro_open(&img, worte, zahl);
    unsigned x;
    printf("%s %ux%u\n", name, faro_width(&img), faro_height(&img));
    if (faro_width(&img) > sizeof zeile / sizeof zeile[0]) s = FARO_ERR_ARG;
    while (s == FARO_OK && (s = faro_next_row(&img, zeile)) == FARO_OK) {
        for (x = 0; x < faro_width(&img); ++x) printf("%04x ", zeile[x]);
        printf("\n");
    }
    printf("status %d\n", (int)s);
}

int main(void) {
    drucken("logo", logo, LOGO_WORDS);
    drucken("Strasse_2", Strasse_2, STRASSE_2_WORDS);
    drucken("symbol", symbol, SYMBOL_WORDS);
    return 0;
}
