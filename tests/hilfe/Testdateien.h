// Shared helpers of the picture-file and command-line tests: a temporary folder per test, raw file
// bytes, generated pictures and files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "tests/hilfe/DateiInhalt.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace fs = std::filesystem;

// A fresh temporary folder for each test.
class OrdnerTest : public ::testing::Test {
  protected:
    std::string Pfad(const std::string& name) const { return (ordner_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Inhalt() const;

    TempOrdner temp_;
    const fs::path ordner_ = temp_.Ordner();
};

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
