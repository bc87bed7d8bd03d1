// Reading picture files (BMP, icon, JPEG, PNG) and drawing them onto a Bitmap. A file
// is read once into memory, so pipes work; the kind is recognised from its content or
// chosen by the caller, never guessed from the extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bilddatei/BildDateiFehler.h"
#include "common/Bitmap.h"

enum class BildArt { Ikone, Bmp, Jpeg, Png };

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

struct LeseOptionen {
    // For a picture of breite x hoehe, the smallest size the caller needs. A JPEG may then be decoded at
    // 1/2, 1/4 or 1/8 scale (libjpeg's scale_num/scale_denom), the smallest of those that still covers
    // it in both directions. Unset: full size.
    std::function<std::pair<int, int>(int breite, int hoehe)> Mindestgroesse;
};

// Reads the file (UTF-8 path) once into memory (so pipes and /dev/stdin work), recognises
// the kind by content and decodes it; an icon gives its largest image. Throws BildFehler
// naming the file and the reason (empty file, link loop, missing, folder, unknown kind,
// damaged data), or BildZuGross for a picture beyond the pixel limit, which is refused
// from its header before the pixels are allocated.
Bild BildDateiLesen(const std::string& pfad, const LeseOptionen& optionen = {});
// The same for bytes already in memory; pfad only names them in messages.
Bild BildAusSpeicherLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                          const LeseOptionen& optionen = {});

// Reads the file as the given kind, whatever its content, with BildDateiLesen's errors.
Bild BildLesen(const std::string& pfad, BildArt art);

// ziel takes the picture's size (keeping its top-left pixels), becomes 24-bit, and
// the picture is drawn at (0, 0) with alpha compositing: where the picture is
// transparent ziel keeps what it held. An opaque picture is moved in without a copy.
void BildAufBitmap(Bild&& bild, Bitmap& ziel);

// The kind by the first bytes; nullopt when unknown.
std::optional<BildArt> BildArtErkennen(const std::uint8_t* daten, std::size_t groesse);
// The kind by the file's first bytes; nullopt when unknown or unreadable.
std::optional<BildArt> BildArtErkennen(const std::string& pfad);
