// Generated pictures for the tests and benchmarks, the same for the same arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Bitmap.h"

// Photo-like: smooth gradients, noise and a flat area, so that runs of every length occur.
Bitmap FotoBild(int width, int height, unsigned seed = 1);
// A 24-bit picture whose every pixel differs from its neighbours.
Bitmap Verlauf(int w, int h);
// A 24-bit picture of flat 16 x 16 blocks, each its own colour: JPEG keeps their
// centres close to the original.
Bitmap Bloecke(int w, int h);
TColor BlockFarbe(int bx, int by);

// The low `bytes` bytes of v at `at`, least significant first, as BMP and icon headers hold them.
void KleinEndianSetzen(std::string& s, std::size_t at, std::uint32_t v, int bytes = 4);
// The file header and the first fields of an info header of `infoKopf` bytes, with the pixels right
// behind it; the file size field is the size of `datei`.
void BmpKopfSetzen(std::string& datei, int w, int h, int bits, std::uint32_t infoKopf,
                   std::uint32_t kompression);
