// Colour packings shared by both programs: platform colours (TColor) and the
// 16-bit colour words (RGB565, blue in the top bits) of the C image source.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;     // red bits 0-7, green 8-15, blue 16-23; top byte non-zero = special value
using ColorWord = std::uint16_t;  // blue bits 15-11, green 10-5, red 4-0

// The hollow colour word before any pick (Farolin's IDHollow at start, faro's default and
// --hollow alpha): the colour word of magenta.
constexpr ColorWord kStartHollow = 0xF81F;

constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clInvalid = 0xFFFFFFFF;  // what a pixel read outside a picture gives

// Reads three bytes red, green, blue; the byte after them is not touched.
constexpr TColor TripleToColor(const std::uint8_t* p) {
    return TColor(p[0]) | TColor(p[1]) << 8 | TColor(p[2]) << 16;
}

// The bytes red, green, blue, 0 of a colour as one little-endian value.
constexpr std::uint32_t ColorToTriple(TColor c) {
    return c & 0x00FFFFFF;
}

// Truncates each channel; the top byte is ignored.
constexpr ColorWord ColorToColorWord(TColor c) {
    const std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return ColorWord((r >> 3) | (g >> 2) << 5 | (b >> 3) << 11);
}

// Each field goes to the top of its byte; the low bits stay zero.
constexpr TColor ColorWordToColor(ColorWord w) {
    return TColor((w & 0x1F) << 3) | TColor(((w >> 5) & 0x3F) << 2) << 8 | TColor((w >> 11) << 3) << 16;
}
