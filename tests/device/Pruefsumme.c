/* Decodes the four pictures that faro wrote (one per variant and a wide one of more pixels
 * than 16 bits count) and prints checksums of their rows: whole rows in the stored order and
 * byte-swapped RGB565, a column window, and the lower half after skipping rows. The same source
 * runs on the host, on an emulated Cortex-M3 and M0+ and on an emulated ATmega328P; their lines must
 * be equal. */
#include <stdio.h>

#include "bild_c.h"
#include "bild_p16.h"
#include "bild_p8.h"
#include "bild_weit.h"
#include "faro_image.h"

#ifdef __AVR__
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>

/* stdout on the UART, which the simulator prints. */
static int senden(char c, FILE* f) {
    (void)f;
    while (!(UCSR0A & (1 << UDRE0))) {
    }
    UDR0 = (uint8_t)c;
    return 0;
}
static FILE uart = FDEV_SETUP_STREAM(senden, NULL, _FDEV_SETUP_WRITE);
#endif

/* The state must fit 32 bytes on a 32-bit target. */
typedef char StandPasst[sizeof(void*) > 4 || sizeof(faro_image) <= 32 ? 1 : -1];

/* Room for one row: the ATmega328P has 2 KiB of RAM. */
enum { kPlatz = 128 };
static unsigned short zeile[kPlatz];

/* The checksum of the rows left, each `breite` words. */
static void summe(const char* name, const char* fall, faro_image* img, unsigned breite) {
    unsigned long s = 2166136261u;
    unsigned zeilen = 0, x;
    faro_status status;
    while ((status = faro_next_row(img, zeile)) == FARO_OK) {
        for (x = 0; x < breite; ++x) s = ((s ^ zeile[x]) * 16777619u) & 0xFFFFFFFFu;
        ++zeilen;
    }
    printf("%s %s rows %u status %d sum %08lx\n", name, fall, zeilen, (int)status, s);
}

static void pruefen(const char* name, const unsigned short* worte, size_t zahl) {
    faro_image img;
    const faro_status s = faro_open(&img, worte, zahl);
    const unsigned breite = faro_width(&img), fenster = breite / 2 < kPlatz ? breite / 2 : kPlatz;
    printf("%s %ux%u status %d\n", name, breite, faro_height(&img), (int)s);
    if (s != FARO_OK) return;
    if (breite <= kPlatz) summe(name, "word", &img, breite);
    faro_rewind(&img);
    faro_set_order(&img, FARO_ORDER_RGB565_SWAPPED);
    if (breite <= kPlatz) summe(name, "swapped", &img, breite);
    /* rewind keeps the order: the window is in swapped RGB565 too. */
    faro_rewind(&img);
    if (faro_set_columns(&img, breite - fenster - breite / 5, fenster) != FARO_OK) return;
    summe(name, "columns swapped", &img, fenster);
    faro_rewind(&img);
    faro_set_order(&img, FARO_ORDER_WORD);
    printf("%s skip %d\n", name, (int)faro_skip_rows(&img, faro_height(&img) / 2));
    summe(name, "columns lower half", &img, fenster);
}

int main(void) {
#ifdef __AVR__
    UCSR0B = 1 << TXEN0;
    stdout = &uart;
#endif
    pruefen("compressed", bild_c, BILD_C_WORDS);
    pruefen("plain8", bild_p8, BILD_P8_WORDS);
    pruefen("plain16", bild_p16, BILD_P16_WORDS);
    pruefen("wide", bild_weit, BILD_WEIT_WORDS);
#ifdef __AVR__
    /* Sleeping with interrupts off ends the simulation. */
    cli();
    sleep_cpu();
#endif
    return 0;
}
