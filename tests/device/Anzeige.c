/* A display driver for the drawing example of the format description: prints each row it
 * is given as "y x: words" in hexadecimal. */
#include <stdio.h>

int draw_logo(long x, unsigned y);

void display_write_row(unsigned x, unsigned y, const unsigned short* pixels, unsigned count) {
    unsigned i;
    printf("%u %u:", y, x);
    for (i = 0; i < count; ++i) printf(" %04x", pixels[i]);
    printf("\n");
}

int main(void) {
    /* Across the left edge, then across the right edge of the 320 columns. */
    return draw_logo(-5, 0) == 0 && draw_logo(305, 10) == 0 ? 0 : 1;
}
