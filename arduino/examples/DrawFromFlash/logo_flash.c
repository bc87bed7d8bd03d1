/* The picture's array, defined after the header's declaration: the definition takes the declaration's
 * FARO_PLACEMENT, which keeps it in flash on AVR. logo_source.h is faro's C source under a name that
 * the builder does not compile on its own. */
#include <FaroImage.h>

#include "logo.h"
#include "logo_source.h"
