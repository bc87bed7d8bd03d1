#include "common/Farbpalette.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "common/FarbTexte.h"

namespace {

TEST(Farbpalette, LookupTakesTheFirstOfAll256Entries) {
    std::array<std::uint8_t, Farbpalette::kPufferBytes> puffer{};
    puffer[4 * 0 + 0] = 0x10;  // entry 0: red 0x10
    puffer[4 * 1 + 2] = 0xFF;  // entry 1: blue
    puffer[4 * 3 + 2] = 0xFF;  // entry 3: blue again
    puffer[4 * 2 + 3] = 0x55;  // a stray fourth byte is not part of the colour
    Farbpalette pal = Farbpalette::AusPuffer(puffer.data(), 2);
    EXPECT_EQ(pal.Anzahl, 2);
    EXPECT_EQ(pal.Suchen(0x000010), 0);
    EXPECT_EQ(pal.Suchen(0xFF0000), 1);
    EXPECT_EQ(pal.Suchen(0x000000), 2);  // the first zero entry, beyond the count in use
    EXPECT_EQ(pal.Suchen(0xFFFFFF), kKeinEintrag);
    EXPECT_EQ(pal.Suchen(clInvalid), kKeinEintrag);  // never equal in all 32 bits
    pal.Farben[255] = 0x008000;
    EXPECT_EQ(pal.Suchen(0x008000), 255);

    EXPECT_EQ(PaletteText(7), " Palette[7]");
    EXPECT_EQ(PaletteText(kKeinEintrag), " Palette: fehlt");
    EXPECT_EQ(FarbText(0x00123456), " R:86 G:52 B:18");
    EXPECT_EQ(FarbText(clInvalid), " R:255 G:255 B:255");
}

// The window's buffer holds red, green, blue, 0 per entry; its stray fourth bytes do not come back.
TEST(Farbpalette, BufferRoundTrip) {
    std::array<std::uint8_t, Farbpalette::kPufferBytes> puffer{};
    for (std::size_t i = 0; i < puffer.size(); ++i) puffer[i] = std::uint8_t(i * 7 + 3);
    const Farbpalette pal = Farbpalette::AusPuffer(puffer.data(), 256);
    EXPECT_EQ(pal.Farben[1], 0x2D261Fu);  // bytes 4, 5, 6
    std::array<std::uint8_t, Farbpalette::kPufferBytes> zurueck;
    zurueck.fill(0xAB);
    pal.InPuffer(zurueck.data());
    for (std::size_t i = 0; i < puffer.size(); ++i) ASSERT_EQ(zurueck[i], i % 4 == 3 ? 0 : puffer[i]) << i;
}

}  // namespace
