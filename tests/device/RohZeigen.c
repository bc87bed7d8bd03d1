/* Reads the raw file named by argv[1] into memory as a firmware would hold it, opens it with
 * open_raw of the format description and prints the status of the open, then every row as colour
 * words in hexadecimal and the status after the last row. */
#include <stdio.h>
#include <stdlib.h>

#include "faro_image.h"

faro_status open_raw(faro_image* img, const void* data, size_t size);

static unsigned short daten[1 << 16];
static unsigned short zeile[4096];

int main(int argc, char** argv) {
    faro_image img;
    faro_status s;
    size_t groesse;
    unsigned x;
    FILE* f = argc > 1 ? fopen(argv[1], "rb") : NULL;
    if (!f) return 2;
    groesse = fread(daten, 1, sizeof daten, f);
    fclose(f);
    s = open_raw(&img, daten, groesse);
    printf("open %d %ux%u\n", (int)s, faro_width(&img), faro_height(&img));
    if (faro_width(&img) > sizeof zeile / sizeof zeile[0]) return 3;
    while (s == FARO_OK && (s = faro_next_row(&img, zeile)) == FARO_OK) {
        for (x = 0; x < faro_width(&img); ++x) printf("%04x ", zeile[x]);
        printf("\n");
    }
    printf("status %d\n", (int)s);
    return 0;
}
