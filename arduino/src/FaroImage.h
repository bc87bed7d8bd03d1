/* The faro_image decoder for Arduino. On AVR the picture arrays stay in flash: the header that faro
 * convert --header writes declares them FARO_PLACEMENT (PROGMEM), and the decoder reads every word
 * through FARO_READ_WORD (pgm_read_word). Elsewhere flash is addressed as memory and both keep
 * their defaults. */
#ifndef FAROIMAGE_H
#define FAROIMAGE_H

#if defined(__AVR__)
#include <avr/pgmspace.h>
#ifndef FARO_READ_WORD
#define FARO_READ_WORD(p) pgm_read_word(p)
#endif
#ifndef FARO_PLACEMENT
#define FARO_PLACEMENT PROGMEM
#endif
#endif

#include "faro_image.h"

#endif /* FAROIMAGE_H */
