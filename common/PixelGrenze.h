// The largest picture, in pixels, that the programs take: one limit for loading a
// picture, reading a C source and drawing it, checked before anything large is
// allocated. faro sets it from --max-pixels; the windows keep the default.
#pragma once

#include <cstdint>
#include <string>

// Above every camera's picture, and small enough that a tiny hostile file cannot
// make a run take gigabytes.
constexpr std::int64_t kStandardPixelGrenze = std::int64_t(1) << 27;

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
