/*
 * Checks the packing of colours into 16-bit words and back, first on chosen values, then over all
 * 65536 words, where each direction tests the other.
 */
#include "common/Convert.h"

#include <gtest/gtest.h>

namespace {

struct PackCase {
    TColor color;
    ColorWord word;
};

TEST(Convert, ColorToColorWordTruncates) {
    // 0x00123456 holds blue 0x12, green 0x34, red 0x56; shifted right by 3, 2 and 3 they give 2,
    // 13 and 10, packed 5-6-5 with blue on top as 0x11AA.
    const PackCase cases[] = {
        {0x00FFFFFF, 0xFFFF}, {0x00123456, 0x11AA}, {0x00070307, 0x0000},
        {0x00FF00FF, 0xF81F}, {0xFFFFFFFF, 0xFFFF}, {0xFF00000F, 0x0001},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToColorWord(c.color), c.word) << std::hex << c.color;
}

TEST(Convert, ColorWordToColorLeavesLowBitsZero) {
    const PackCase cases[] = {
        {0x00F8FCF8, 0xFFFF}, {0x000000F8, 0x001F}, {0x0000FC00, 0x07E0},
        {0x00F80000, 0xF800}, {0x001044A0, 0x1234},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorWordToColor(c.word), c.color) << std::hex << c.word;
}

TEST(Convert, Triples) {
    EXPECT_EQ(ColorToTriple(0x12345678), 0x00345678u);
    const std::uint8_t bytes[4] = {0x56, 0x34, 0x12, 0xEE};
    EXPECT_EQ(TripleToColor(bytes), 0x00123456u);  // the fourth byte is not read
}

TEST(Convert, RoundTripsOverAllWords) {
    // A 16-bit counter would wrap from 0xFFFF to 0 and never end the loop.
    for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
        const TColor c = ColorWordToColor(ColorWord(w));
        ASSERT_EQ(ColorToColorWord(c), w);
        ASSERT_EQ(c & 0xFF000000u, 0u);
        // Packing loses exactly the low bits: expanding a packed colour gives c AND $00F8FCF8.
        const TColor spread = c | 0x00070307;
        ASSERT_EQ(ColorWordToColor(ColorToColorWord(spread)), spread & 0x00F8FCF8u);
    }
}

// Fails the build, not the test run, once the function is no longer constexpr.
static_assert(ColorToColorWord(0x00FF00FF) == 0xF81F, "usable at compile time");

}  // namespace
