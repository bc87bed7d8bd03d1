// Conversions between the Bitmap model and Qt's QImage, for drawing bitmaps in the
// windows.
#pragma once

#include <QImage>

#include "common/Bitmap.h"

// A deep copy: 24-bit -> Format_BGR888, 32-bit -> Format_RGB32, 8-bit -> Format_Indexed8 with
// the 256-entry palette, 4-bit -> Format_Indexed8 with 16 entries, 1-bit -> Format_Mono.
QImage BitmapAlsQImage(const Bitmap& bmp);

// A QImage that shows the rows of a Bitmap without copying them (4-bit rows, which Qt
// lacks, are copied); valid while the Bitmap lives unchanged.
QImage BitmapAnsicht(const Bitmap& bmp);

// A 24-bit bitmap of the picture; alpha is dropped (BildAufBitmap composites).
Bitmap QImageAlsBitmap(const QImage& bild);
