/*
 * Checks how stored picture words become colours, first with the Dekoder pixel by pixel, then with
 * BildDekodieren, which runs over a whole picture and draws it into a Bitmap. The BildDaten come
 * either from worked examples parsed as source text or from Strom, which sets header fields and
 * words directly. Indizes resets the decoder, asks for colours one at a time and collects
 * LetzterIndex, so that cases compare palette entries. Read position and run state live in the
 * Dekoder between calls, which is why a pass has to begin with Zuruecksetzen.
 */
#include "Dekoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "Beispiele.h"
#include "QuelleLeser.h"

namespace {

std::unique_ptr<BildDaten> Gelesen(const std::string& text) {
    auto d = std::make_unique<BildDaten>();
    QuelleAusSpeicherLesen(text, *d);
    return d;
}

// Palette-coded picture data set by hand: entry i has the colour i + 1.
std::unique_ptr<BildDaten> Strom(std::uint16_t formatId, std::vector<std::uint16_t> worte) {
    auto d = std::make_unique<BildDaten>();
    d->FormatID = formatId;
    // The high byte of the format is the code width, the low byte the number of entries K: 0x0305
    // gives 3 bits, mask 7 and K = 5.
    d->CodeBits = formatId >> 8;
    d->CodeMaske = (1 << d->CodeBits) - 1;
    d->FarbAnzahl = formatId & 255;
    for (int i = 0; i < 256; ++i) d->FarbTabelle[i] = TColor(i + 1);
    std::copy(worte.begin(), worte.end(), d->WortPuffer.begin());
    d->WorteGelesen = std::int32_t(worte.size());
    return d;
}

std::vector<int> Indizes(const BildDaten& d, Dekoder& k, int pixel) {
    std::vector<int> r;
    k.Zuruecksetzen();
    for (int i = 0; i < pixel; ++i) {
        const TColor c = k.NaechsteFarbe();
        EXPECT_EQ(c, d.FarbTabelle[std::size_t(k.LetzterIndex)]) << "pixel " << i;
        r.push_back(k.LetzterIndex);
    }
    return r;
}

TEST(Dekoder, CompressedWorkedExample) {
    const auto d = Gelesen(beispiel::kCompressed);
    Dekoder k(*d);
    k.Zuruecksetzen();
    std::vector<int> codes;
    for (int i = 0; i < 6; ++i) codes.push_back(k.CodeLesen());
    EXPECT_THAT(codes, ::testing::ElementsAre(0, 7, 0, 1, 1, 2));

    k.Zuruecksetzen();
    const int index[] = {0, 0, 0, 0, 0, 1, 1, 2};
    // Code 7 is above K = 5, so it repeats entry 0. RestLauf counts down from 7 and the run ends
    // once it is below K: 6, 5, 4 make three pixels. Literal codes leave the 4 standing.
    const int restLauf[] = {0, 6, 5, 4, 4, 4, 4, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(k.NaechsteFarbe(), d->FarbTabelle[std::size_t(index[i])]) << "pixel " << i;
        EXPECT_EQ(k.LetzterIndex, index[i]) << "pixel " << i;
        EXPECT_EQ(k.RestLauf, restLauf[i]) << "pixel " << i;
    }
}

TEST(Dekoder, Plain8WorkedExampleGivesTheSameEntries) {
    const auto d = Gelesen(beispiel::kPlain8);
    Dekoder k(*d);
    EXPECT_THAT(Indizes(*d, k, 8), ::testing::ElementsAre(0, 0, 0, 0, 0, 1, 1, 2));
}

TEST(Dekoder, CodeWidthsRunsAndShortStreams) {
    // Codes come from the low bits upwards: 7 | 3 << 3 is code 7, then code 3. LesePos counts
    // words for 3-bit codes but bytes for 8-bit ones, hence 4 after two words.
    const struct {
        const char* was;
        std::uint16_t formatId;
        std::vector<std::uint16_t> worte;
        std::vector<int> indizes;
        std::size_t lesePos;  // after the pixels
    } faelle[] = {
        {"a run code first repeats entry 0", 0x0305, {0x0007 | 3 << 3}, {0, 0, 0, 3}, 1},
        {"8 bits: every code is a byte", 0x08FF, {0x0201, 0xFF03}, {1, 2, 3, 255}, 4},
        {"8 bits: a code above K is a run", 0x0880, {0xFF05}, {5, 5, 5, 5}, 2},
        {"no code bits: entry 0, nothing read", 0x0005, {0xFFFF}, {0, 0, 0}, 0},
        {"9 bits are refused: entry 0, nothing read", 0x0905, {0xFFFF}, {0, 0, 0}, 0},
        {"past the stored words the stream is 0", 0x08FF, {0x0201}, {1, 2, 0, 0}, 4},
        {"a run cut by the end of the picture", 0x0305, {2 | 7 << 3}, {2, 2, 2}, 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        auto d = Strom(f.formatId, f.worte);
        // WorteGelesen, not the buffer, ends the stream. If this word were read, the case with one
        // stored word would end in 255, 255 instead of 0, 0.
        d->WortPuffer[f.worte.size()] = 0xFFFF;  // beyond the words stored: must not be read
        Dekoder k(*d);
        // Two passes: the reset drops whatever the first one left.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_THAT(Indizes(*d, k, int(f.indizes.size())), ::testing::ElementsAreArray(f.indizes));
            EXPECT_EQ(k.LesePos, f.lesePos);
        }
    }
}

TEST(BildDekodieren, DrawsPaletteAndPlainPicturesInto24Bit) {
    const auto d = Gelesen(beispiel::kCompressed);
    Dekoder k(*d);
    // Size and format are wrong on purpose: drawing has to replace both, here and again for the 5
    // x 1 picture below.
    Bitmap bild(3, 3, PixelFormat::pf8bit);
    k.RestLauf = 99;  // a pass starts with a reset
    BildDekodieren(*d, k, bild);
    ASSERT_EQ(bild.Format(), PixelFormat::pf24bit);
    ASSERT_EQ(bild.Width(), 4);
    ASSERT_EQ(bild.Height(), 2);
    const int index[] = {0, 0, 0, 0, 0, 1, 1, 2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bild.Pixel(i % 4, i / 4), d->FarbTabelle[std::size_t(index[i])]);

    const auto p = Gelesen(beispiel::kPlain16);
    Dekoder kp(*p);
    BildDekodieren(*p, kp, bild);
    ASSERT_EQ(bild.Width(), 5);
    ASSERT_EQ(bild.Height(), 1);
    const std::uint16_t worte[] = {0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bild.Pixel(x, 0), ColorWordToColor(worte[x]));
}

TEST(BildDekodieren, PlainPixelsBeyondTheStoredWordsAreBlack) {
    auto d = std::make_unique<BildDaten>();
    d->dX = 3;
    d->dY = 2;
    // Six words are filled but four count as read. Pixel (0, 1) is word 3, the last valid one;
    // words 4 and 5 must come out black although the buffer holds 0xFFFF.
    std::fill_n(d->WortPuffer.begin(), 6, 0xFFFF);
    d->WorteGelesen = 4;
    Dekoder k(*d);
    Bitmap bild;
    BildDekodieren(*d, k, bild);
    EXPECT_EQ(bild.Pixel(0, 1), ColorWordToColor(0xFFFF));
    EXPECT_EQ(bild.Pixel(1, 1), 0u);
    EXPECT_EQ(bild.Pixel(2, 1), 0u);
}

TEST(BildDekodieren, RefusesPicturesTooLargeToDraw) {
    auto d = std::make_unique<BildDaten>();
    d->FormatID = 0x0305;
    // 65535 x 65535 is 4,294,836,225 pixels, more than a signed 32-bit count holds. The refusal
    // must leave the bitmap at its old size.
    d->dX = d->dY = 65535;
    Dekoder k(*d);
    Bitmap bild(2, 2);
    EXPECT_THROW(BildDekodieren(*d, k, bild), BildZuGross);
    EXPECT_EQ(bild.Width(), 2);
    EXPECT_EQ(bild.Height(), 2);
}

}  // namespace
