// Pictures encoded in the writer's layout, read, decoded and listed again.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "Dekoder.h"
#include "PixListe.h"
#include "QuelleLeser.h"
#include "TestQuelle.h"

namespace {

// Test picture before encoding: `indizes` holds dx * dy entries in row order, each a position in
// `palette`.
struct Bild {
    int dx, dy;
    std::vector<TColor> palette;
    std::vector<int> indizes;
};

// Indices with runs of every length, so that run codes, code chains and literals all occur.
Bild ZufallsBild(int k, int dx, int dy, unsigned seed) {
    std::mt19937 zufall(seed);
    Bild b{dx, dy, {}, {}};
    for (int i = 0; i < k; ++i) b.palette.push_back(zufall() & 0xFFFFFF);
    while (int(b.indizes.size()) < dx * dy) {
        const int index = int(zufall() % unsigned(k));
        // About one draw in four asks for a run of 1 to 40 equal indices, the rest for a single
        // one. The inner loop's second condition cuts the last run, so exactly dx * dy indices
        // result.
        const int lauf = (zufall() % 4 == 0) ? int(zufall() % 40) + 1 : 1;
        for (int i = 0; i < lauf && int(b.indizes.size()) < dx * dy; ++i) b.indizes.push_back(index);
    }
    return b;
}

// `dekoder` is built from `*daten`, and members are initialised in the order of declaration, so
// `daten` must stay above it.
struct Leser {
    std::unique_ptr<BildDaten> daten = std::make_unique<BildDaten>();
    Dekoder dekoder{*daten};
    std::unique_ptr<PixListe> liste = std::make_unique<PixListe>();
    Bitmap bild;
};

TEST(Rundreise, PaletteCodedVariantsDecodeToTheirColours) {
    // One reader serves all 38 cases, so anything left over from a previous picture in the data,
    // decoder, list or bitmap would show up as a mismatch in the next one.
    Leser l;
    for (const bool laeufe : {true, false}) {
        for (const int k : {3, 4, 5, 7, 8, 15, 16, 31, 48, 63, 64, 100, 112, 127, 128, 200, 240, 254, 255}) {
            SCOPED_TRACE(std::string(laeufe ? "compressed" : "plain 8") + " K=" + std::to_string(k));
            const Bild b = ZufallsBild(k, 37, 23, unsigned(k));
            // Entry 1 supplies the hollow word, so its pixels must come back with Art 3. Random
            // colours may share a 16-bit word, which is why the check below compares words and not
            // indices.
            const unsigned hollow = ColorToColorWord(b.palette[1]);
            const std::string text =
                testquelle::PaletteQuelle("img", k, hollow, b.dx, b.dy, b.palette, b.indizes, laeufe);
            EXPECT_EQ(QuelleAusSpeicherLesen(text, *l.daten).rfind("gelesene Zeilen: ", 0), 0u);
            BildDekodieren(*l.daten, l.dekoder, l.bild);
            ASSERT_EQ(l.liste->PixListAufbauen(*l.daten, l.dekoder), b.dx * b.dy);
            for (int i = 0; i < b.dx * b.dy; ++i) {
                // The source text holds 16-bit words, so the expected colour is the palette colour
                // sent to a word and back; the raw 24-bit value could differ.
                const TColor farbe = ColorWordToColor(ColorToColorWord(b.palette[std::size_t(b.indizes[i])]));
                ASSERT_EQ(l.bild.Pixel(i % b.dx, i / b.dx), farbe) << "pixel " << i;
                const PixEintrag& e = l.liste->Eintrag(i);
                ASSERT_EQ(e.PalIndex, b.indizes[i]) << "pixel " << i;
                ASSERT_EQ(e.Art, ColorToColorWord(farbe) == hollow ? 3 : 1) << "pixel " << i;
            }
        }
    }
}

TEST(Rundreise, Plain16DecodesEveryWord) {
    Leser l;
    std::mt19937 zufall(7);
    std::vector<std::uint16_t> worte(41 * 19);
    // Roughly every fifth word is forced to the hollow word, so that both endings of the list text
    // occur.
    for (auto& w : worte) w = std::uint16_t(zufall() % 5 == 0 ? 0xF81F : zufall());
    QuelleAusSpeicherLesen(testquelle::Plain16Quelle("p", 0xF81F, 41, 19, worte), *l.daten);
    BildDekodieren(*l.daten, l.dekoder, l.bild);
    l.liste->PixListAufbauen(*l.daten, l.dekoder);
    for (std::size_t i = 0; i < worte.size(); ++i) {
        ASSERT_EQ(l.bild.Pixel(int(i % 41), int(i / 41)), ColorWordToColor(worte[i])) << "pixel " << i;
        ASSERT_EQ(l.liste->ZeilenText(int(i)), std::to_string(i % 41) + ":" + std::to_string(i / 41) +
                                                   (worte[i] == 0xF81F ? " = H" : " = 0"));
    }
}

}  // namespace
