// The tests and benchmarks of the decoder take the array words of a source as the core does.
#pragma once

#include "leser/QuellWorte.h"
