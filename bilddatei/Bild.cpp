#include "bilddatei/Bild.h"

#include <algorithm>
#include <stdexcept>

Bild::Bild(Bitmap farben, std::vector<std::uint8_t> alpha)
    : farben_(std::move(farben)), alpha_(std::move(alpha)) {
    if (farben_.Format() != PixelFormat::pf24bit) farben_.SetPixelFormat(PixelFormat::pf24bit);
    if (!alpha_.empty() && alpha_.size() != std::size_t(Width()) * std::size_t(Height()))
        throw std::invalid_argument("Bild: alpha does not match the picture's size");
    // An alpha plane without effect is none: such a picture is opaque.
    if (std::all_of(alpha_.begin(), alpha_.end(), [](std::uint8_t a) { return a == 255; })) alpha_ = {};
}

void BildAufBitmap(Bild&& bild, Bitmap& ziel) {
    if (bild.Deckend()) {
        // Covers every pixel of its size, so nothing of ziel would remain.
        ziel = std::move(bild.farben_);
        bild = Bild();
        return;
    }
    // Composited in the picture's own rows, which then replace ziel: the picture is never
    // held twice. What lies behind it is ziel's pixel, or white beyond ziel's size.
    const int w = bild.Width(), h = bild.Height();
    ziel.SetPixelFormat(PixelFormat::pf24bit);
    static const std::uint8_t weiss[3] = {255, 255, 255};
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = bild.farben_.ScanLine(y);
        const std::uint8_t* a = bild.alpha_.data() + std::size_t(y) * std::size_t(w);
        const std::uint8_t* unten = y < ziel.Height() ? ziel.ScanLine(y) : nullptr;
        for (int x = 0; x < w; ++x, d += 3) {
            const int alpha = a[x];
            const std::uint8_t* u = unten && x < ziel.Width() ? unten + 3 * x : weiss;
            for (int k = 0; k < 3; ++k)
                d[k] = std::uint8_t((d[k] * alpha + u[k] * (255 - alpha) + 127) / 255);
        }
    }
    ziel = std::move(bild.farben_);
    bild = Bild();
}
