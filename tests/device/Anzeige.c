/* A display driver for the drawing example of the format description: prints each row it
 * is given as "y x: words" in hexadecimal. */
#include <stdio.h>

int draw_logo(unsigned x, unsigned y);

void display_write_row(unsigned x, unsigned y, const unsigned short* pixels, unsigned count) {
    unsigned i;
    printf("%u %u:", y, x);
    for (i = 0; i < count; ++i) printf(" %04x", pixels[i]);
    printf("\n");
}

int main(void) {
    return draw_logo(3, 0) == 0 ? 0 : 1;
}
