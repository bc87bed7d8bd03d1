// The picture every decoder gives and what every decoder takes besides the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/Bitmap.h"

// A read picture: its colours as a 24-bit bitmap and, for pictures with
// transparency, one alpha byte per pixel (255 opaque, 0 transparent).
class Bild {
  public:
    Bild() = default;
    // alpha is empty or one byte per pixel, rows without padding; when every byte is 255 it is dropped.
    explicit Bild(Bitmap farben, std::vector<std::uint8_t> alpha = {});

    int Width() const { return farben_.Width(); }
    int Height() const { return farben_.Height(); }
    bool Deckend() const { return alpha_.empty(); }

    const Bitmap& Farben() const { return farben_; }
    // Alpha of a pixel inside the picture.
    std::uint8_t Alpha(int x, int y) const {
        return alpha_.empty() ? 255 : alpha_[std::size_t(y) * std::size_t(Width()) + std::size_t(x)];
    }

  private:
    friend void BildAufBitmap(Bild&& bild, Bitmap& ziel);
    Bitmap farben_;
    std::vector<std::uint8_t> alpha_;
};

// ziel takes the picture's size (keeping its top-left pixels), becomes 24-bit, and
// the picture is drawn at (0, 0) with alpha compositing: where the picture is
// transparent ziel keeps what it held. An opaque picture is moved in without a copy.
void BildAufBitmap(Bild&& bild, Bitmap& ziel);

struct LeseOptionen {
    // For a picture of breite x hoehe, the smallest size the caller needs. A JPEG may then be decoded at
    // 1/2, 1/4 or 1/8 scale (libjpeg's scale_num/scale_denom), the smallest of those that still covers
    // it in both directions. Unset: full size.
    std::function<std::pair<int, int>(int breite, int hoehe)> Mindestgroesse;
    // Told, while the picture is decoded, that rows [0, bis) of its colours are final, so a caller can
    // work on them beside the decode. Only the JPEG decoder tells (after each batch of rows, from the
    // decoding thread); the others never do.
    std::function<void(const Bitmap& farben, int bis)> ZeilenFertig;
};

// Called with the offset below which the decoder needs the file's bytes no more.
using GelesenBis = std::function<void(std::size_t)>;

// Every decoder: the file's bytes (at least one), pfad only naming them in messages. Each
// checks the size from its header against the pixel limit before it allocates the picture,
// and throws BildFehler naming pfad for a damaged, truncated or foreign file, BildZuGross
// beyond the limit.
using BildDekoder = Bild(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                         const LeseOptionen& optionen, const GelesenBis& gelesen);
