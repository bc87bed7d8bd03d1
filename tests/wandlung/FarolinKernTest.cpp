/*
 * Checks the helper functions for names, palette lookup, display texts, colour counts and the
 * hollow colour against fixed values. The palette tests build a raw buffer of 256 four-byte
 * entries and pass its address, so the byte order they write is part of what is checked.
 * HollowPicken is expected to report the entry that a lookup of the same colour would find.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "wandlung/FarolinKern.h"

namespace {

TEST(FarolinKern, CNameFromThePath) {
    struct Fall {
        const char* pfad;
        const char* name;
    };
    const Fall faelle[] = {
        {"/bilder/Stra\u00DFe 2.bmp", "Strasse 2"},
        {"/bilder/B\u00E4ume.\u00DCbersicht.jpg", "Baeume"},
        {"/bilder/.bild.bmp", ".bild.bmp"},  // a leading dot keeps the whole name
        {"/bilder/foto.JPG", "foto"},
        {"/bilder/ohnepunkt", "ohnepunkt"},
        {"/ordner.mit.punkt/x-1_\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9.ico",
         "x-1_AeOeUeaeoeuess\u00E9"},
        {"rel.bmp", "rel"},
        {"/a/b..c", "b"},
        {"/a/.", "."},
    };
    for (const Fall& f : faelle) EXPECT_EQ(CNameAusPfad(f.pfad), f.name) << f.pfad;
}

TEST(FarolinKern, ExtensionOfTheFileNameOnly) {
    EXPECT_EQ(DateiEndung("/a.b/bild.bmp"), ".bmp");
    EXPECT_EQ(DateiEndung("/a/bild.tar.JPEG"), ".JPEG");
    EXPECT_EQ(DateiEndung("/a.b/ohne"), "");
    EXPECT_EQ(DateiEndung("/a/.bild.bmp"), ".bmp");
    EXPECT_EQ(DateiEndung("/a/name."), ".");
}

TEST(FarolinKern, PaletteLookupTakesTheFirstOfAll256Entries) {
    // Entries are stored red, green, blue, while a TColor has red in its lowest byte; blue at
    // offset 2 is therefore looked up as 0xFF0000.
    std::array<std::uint8_t, 1024> pal{};
    pal[4 * 0 + 0] = 0x10;  // entry 0: red 0x10
    pal[4 * 1 + 2] = 0xFF;  // entry 1: blue
    pal[4 * 3 + 2] = 0xFF;  // entry 3: blue again
    pal[4 * 2 + 3] = 0x55;  // a stray fourth byte is not part of the colour
    EXPECT_EQ(PaletteSuchen(pal.data(), 0x000010), 0);
    EXPECT_EQ(PaletteSuchen(pal.data(), 0xFF0000), 1);
    EXPECT_EQ(PaletteSuchen(pal.data(), 0x000000), 2);  // the first zero entry, beyond any used count
    EXPECT_EQ(PaletteSuchen(pal.data(), 0xFFFFFF), kKeinEintrag);
    EXPECT_EQ(PaletteSuchen(pal.data(), clInvalid), kKeinEintrag);  // never equal in all 32 bits
    // Green of the last entry, byte 1021 of 1024: a search ending one entry early would miss it.
    pal[4 * 255 + 1] = 0x80;
    EXPECT_EQ(PaletteSuchen(pal.data(), 0x008000), 255);

    EXPECT_EQ(PaletteText(7), " Palette[7]");
    EXPECT_EQ(PaletteText(kKeinEintrag), " Palette: fehlt");
    // Red is the low byte: 0x56 = 86, 0x34 = 52, 0x12 = 18.
    EXPECT_EQ(FarbText(0x00123456), " R:86 G:52 B:18");
    EXPECT_EQ(FarbText(clInvalid), " R:255 G:255 B:255");
}

TEST(FarolinKern, ColourCountOfTheItem) {
    // Item 0 takes the number passed in; items 1 to 3 have fixed counts and ignore the 17.
    EXPECT_EQ(FarbZahl(0, 17), 17);
    EXPECT_EQ(FarbZahl(1, 17), 48);
    EXPECT_EQ(FarbZahl(2, 17), 112);
    EXPECT_EQ(FarbZahl(3, 17), 240);
    EXPECT_EQ(FarbZahl(-1, 5), 5);  // no selection counts as "frei"
}

TEST(FarolinKern, HollowPick) {
    std::array<std::uint8_t, 1024> pal{};
    const std::uint8_t orange[] = {0xFF, 0x80, 0x10};
    // Bytes 20 to 22 become FF 80 10, which is the TColor 0x1080FF picked below.
    for (int k = 0; k < 3; ++k) pal[4 * 5 + k] = orange[k];
    for (int k = 0; k < 5; ++k) pal[4 * k] = std::uint8_t(10 + k);  // entries 0-4 dark reds

    const HollowWahl a = HollowPicken(pal.data(), 0x1080FF, true);
    EXPECT_EQ(a.Eintrag, 5);
    EXPECT_TRUE(a.Gesetzt);
    EXPECT_EQ(a.Wort, ColorToColorWord(0x1080FF));

    // With the flag false the entry is still reported, but Gesetzt stays false.
    const HollowWahl keine = HollowPicken(pal.data(), 0x1080FF, false);
    EXPECT_EQ(keine.Eintrag, 5);
    EXPECT_FALSE(keine.Gesetzt);

    // A colour without an entry leaves Gesetzt false even though the flag is true.
    const HollowWahl fehlt = HollowPicken(pal.data(), clInvalid, true);
    EXPECT_EQ(fehlt.Eintrag, kKeinEintrag);
    EXPECT_FALSE(fehlt.Gesetzt);

    // Selection 0 passes the word through; 1 and no selection both give 0.
    EXPECT_EQ(HollowWort(0, 0xF81F), 0xF81F);
    EXPECT_EQ(HollowWort(1, 0xF81F), 0);
    EXPECT_EQ(HollowWort(-1, 0xF81F), 0);
}

}  // namespace
