// Reading picture files (BMP, icon, JPEG, PNG) and drawing them onto a Bitmap.
// The kind is chosen by the caller, never guessed from the extension.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bitmap.h"

enum class BildArt { Ikone, Bmp, Jpeg, Png };

// A picture that cannot be read or decoded; what() names the file and says what is wrong.
class BildFehler : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A read picture: its colours as a 24-bit bitmap and, for pictures with
// transparency, one alpha byte per pixel (255 opaque, 0 transparent).
class Bild {
  public:
    Bild() = default;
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

// Reads the file (UTF-8 path) as the given kind; an icon gives its largest image.
// Throws BildFehler, or BildZuGross for a picture beyond Bitmap::kMaxPixel, which
// is refused from its header before the pixels are allocated.
Bild BildLesen(const std::string& pfad, BildArt art);

// ziel takes the picture's size (keeping its top-left pixels), becomes 24-bit, and
// the picture is drawn at (0, 0) with alpha compositing: where the picture is
// transparent ziel keeps what it held. An opaque picture is moved in without a copy.
void BildAufBitmap(Bild&& bild, Bitmap& ziel);

// The kind by the file's first bytes; nullopt when unknown or unreadable.
std::optional<BildArt> BildArtErkennen(const std::string& pfad);

// "Bild \"pfad\" kann nicht gelesen werden: grund", the text of every BildFehler.
std::string BildFehlerText(const std::string& pfad, const std::string& grund);
// Refuses a width x height beyond Bitmap::kMaxPixel with BildZuGross naming the file.
void GroessePruefen(const std::string& pfad, std::int64_t breite, std::int64_t hoehe);
