// Draws a picture that stays in flash, one row at a time, into 2 bytes of RAM per pixel of a row.
// logo_source.h and logo.h come from
//   faro convert logo.png --name logo -o logo_source.h --header logo.h
// and logo_flash.c compiles the array with the header's declaration before it, so that on AVR it goes
// to flash (FARO_PLACEMENT is PROGMEM) and the decoder reads it with pgm_read_word (FARO_READ_WORD).
// The "display" here is the serial port at 115200 baud: each row as "y: pixel pixel ..." with the
// pixels in RGB565, in hexadecimal. Put your display driver's row write into sendRow.
#include <FaroImage.h>

#include "logo.h"

static unsigned short row[LOGO_WIDTH];

static void sendRow(unsigned y, const unsigned short* pixels, unsigned count) {
  Serial.print(y);
  Serial.print(':');
  for (unsigned i = 0; i < count; ++i) {
    Serial.print(' ');
    Serial.print(pixels[i], HEX);
  }
  Serial.println();
}

void setup() {
  Serial.begin(115200);
  faro_image img;
  faro_status s = faro_open(&img, logo, LOGO_WORDS);
  unsigned y = 0;
  while (s == FARO_OK && (s = faro_next_row(&img, row)) == FARO_OK) {
    for (unsigned i = 0; i < LOGO_WIDTH; ++i) row[i] = faro_rgb565(row[i]);
    sendRow(y++, row, LOGO_WIDTH);
  }
  Serial.print("status ");
  Serial.println((int)s);
}

void loop() {}
