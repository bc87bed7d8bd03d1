// The palette strip of both windows: 256 cells of W div 52 by H div 4 pixels on silver, each cell after
// the first of a row behind a one-pixel gap; a new row begins where a cell would reach W - 1. Cells of
// rows below the strip's height are cut off.
#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <functional>

#include "common/Convert.h"

class TImage;

constexpr int kStreifenZellen = 256;

std::array<QRect, kStreifenZellen> StreifenZellen(QSize streifen);

// Draws the strip over the whole of `bild`; `farbe(i)` gives the colour of cell i.
void PalettenStreifenZeichnen(TImage& bild, const std::function<TColor(int)>& farbe);
