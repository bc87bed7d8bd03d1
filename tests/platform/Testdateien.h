// Shared helpers of the picture-file tests: a temporary folder per test, raw file
// bytes, generated pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Bitmap.h"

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

// Same size, format and pixels.
::testing::AssertionResult GleicheBitmap(const Bitmap& a, const Bitmap& b);
