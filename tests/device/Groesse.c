/* The state fits 32 bytes on a 32-bit target; does not compile otherwise. */
#include "faro_image.h"

typedef char faro_stand_passt[sizeof(void*) > 4 || sizeof(faro_image) <= 32 ? 1 : -1];
