// Shared helpers of the picture-file tests: a temporary folder per test, raw file
// bytes, generated pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "common/Bitmap.h"

namespace fs = std::filesystem;

class OrdnerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string Pfad(const std::string& name) const { return (ordner_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Inhalt() const;
    fs::path ordner_;
};

std::string DateiLesen(const std::string& pfad);
void DateiSchreiben(const std::string& pfad, const std::string& bytes);

// A 24-bit picture whose every pixel differs from its neighbours.
Bitmap Verlauf(int w, int h);
// A 24-bit picture of flat 16 x 16 blocks, each its own colour: JPEG keeps their
// centres close to the original.
Bitmap Bloecke(int w, int h);
TColor BlockFarbe(int bx, int by);

// The little-endian 32-bit value at `at`, as BMP and icon headers hold it.
std::uint32_t Le32(const std::string& s, std::size_t at);
void Le32Setzen(std::string& s, std::size_t at, std::uint32_t v);
// A BMP file header and info header for an uncompressed 24-bit picture, without pixels.
std::string BmpKopf(std::int32_t w, std::int32_t h);
// A BMP file of the given pixel bytes (stored rows or runs), with a 4-byte-entry palette.
std::string BmpDatei(std::int32_t w, std::int32_t h, int bits, int kompression, const std::string& pixel,
                     const std::string& palette = {});
std::string Bytes(std::initializer_list<int> werte);
// Black, red, green, blue and a grey for the indexed BMPs.
extern const std::string kTestPalette;

// Same size, format and pixels.
::testing::AssertionResult GleicheBitmap(const Bitmap& a, const Bitmap& b);
