// Generated pictures for the tests and benchmarks, the same for the same arguments.
#pragma once

#include "common/Bitmap.h"

// Photo-like: smooth gradients, noise and a flat area, so that runs of every length occur.
Bitmap FotoBild(int width, int height, unsigned seed = 1);
// A 24-bit picture whose every pixel differs from its neighbours.
Bitmap Verlauf(int w, int h);
// A 24-bit picture of flat 16 x 16 blocks, each its own colour: JPEG keeps their
// centres close to the original.
Bitmap Bloecke(int w, int h);
TColor BlockFarbe(int bx, int by);
