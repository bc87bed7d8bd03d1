/* The decoder compiled with the library's settings, so that it reads the arrays where FaroImage.h
 * places them. faro_image.inc is device/faro_image.c, put here when the library is packed. */
#include "FaroImage.h"

#include "faro_image.inc"
