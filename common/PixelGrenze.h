// The largest picture, in pixels, that the programs take: one limit for loading a
// picture, reading a C source and drawing it, checked before anything large is
// allocated. faro sets it from --max-pixels; the windows keep the default.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A picture beyond the pixel limit, or too large for a Bitmap; refused before anything is allocated.
class BildZuGross : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One rule for both numbers. A Bitmap holds at most 2^28 pixels (16384 x 16384, about 1 GiB at
// 32 bit), whatever the limit; it refuses larger sizes itself, the last guard where a limit set
// higher (faro's --max-pixels) lets a picture through.
constexpr std::int64_t kBitmapPixelGrenze = std::int64_t(1) << 28;
// The limit is half of that by default: a conversion holds the decoded picture, its 24-bit drawing
// and the 8-bit result, about 8 bytes a pixel, so at 2^27 pixels a run stays near 1 GiB. Above
// every camera's picture, and small enough that a tiny hostile file cannot make a run take more.
constexpr std::int64_t kStandardPixelGrenze = kBitmapPixelGrenze / 2;

std::int64_t PixelGrenze();
void PixelGrenzeSetzen(std::int64_t grenze);

// Whether breite x hoehe lies within the limit; negative sizes never do.
bool InPixelGrenze(std::int64_t breite, std::int64_t hoehe);

// "B x H Pixel, erlaubt sind höchstens N Pixel": what is too large, for a text that names the file itself.
std::string PixelGrenzeGrund(std::int64_t breite, std::int64_t hoehe);
// "Bild \"pfad\" ist zu groß: B x H Pixel, erlaubt sind höchstens N Pixel"
std::string PixelGrenzeText(const std::string& pfad, std::int64_t breite, std::int64_t hoehe);

// Refuses breite x hoehe beyond the limit with BildZuGross carrying PixelGrenzeText; called
// from a header, before the pixels are allocated.
void PixelGrenzePruefen(const std::string& pfad, std::int64_t breite, std::int64_t hoehe);
