// Shared by the firmware decoder's tests: generated pictures and the arrays the writer makes of them.
#pragma once

#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "leser/QuellWorte.h"

// Gradients with noise and a flat area, so that runs of every length occur; enough
// distinct colours for 255 palette entries once it has some 600 pixels.
Bitmap GeraeteBild(int breite, int hoehe, unsigned seed);

enum class Variante { Compressed, Plain8, Plain16 };

// The array that the writer makes of `bild` reduced to k colours, with the hollow word given.
std::vector<unsigned short> ArrayVon(const Bitmap& bild, int k, Variante v, unsigned short hollow = 0);
