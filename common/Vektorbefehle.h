// Whether the cores use the machine's vector instructions. A build with
// FARO_OHNE_SIMD compiles every core to its plain C++ branch, so those
// branches are built and tested on machines that have the instructions too.
#pragma once

#if defined(__SSE2__) && !defined(FARO_OHNE_SIMD)
#define FARO_SSE2 1
#include <emmintrin.h>
#else
#define FARO_SSE2 0
#endif

// SSSE3 and AVX2 are chosen at run time on x86 (see ZeilenMuster.cpp).
#if (defined(__x86_64__) || defined(__i386__)) && !defined(FARO_OHNE_SIMD)
#define FARO_X86_LAUFZEITWAHL 1
#include <immintrin.h>
#else
#define FARO_X86_LAUFZEITWAHL 0
#endif
