#include "reduktion/Mitzaehler.h"

#include <gtest/gtest.h>

#include "tests/hilfe/EinProzessor.h"
#include "tests/reduktion/Referenz.h"

namespace {

ColorHistogram Gezaehlt(const Bitmap& bild) {
    std::vector<const std::uint8_t*> zeilen;
    for (int y = 0; y < bild.Height(); ++y) zeilen.push_back(bild.ScanLine(y));
    ColorHistogram h;
    CountColors(zeilen.data(), bild.Width(), bild.Height(), h);
    return h;
}

void GleichGezaehlt(const ColorHistogram& a, const ColorHistogram& b) {
    for (int z = 0; z < 64; ++z)
        for (int i = 0; i < ColorHistogram::kEbenenZellen; ++i)
            ASSERT_EQ(a.Ebene(z)[i], b.Ebene(z)[i]) << z << " " << i;
}

// Rows told final in batches, none told, or rows of another bitmap: the counts are always those of
// CountColors for the picture handed over at the end, with or without a second processor.
TEST(Mitzaehler, GivesTheCountsOfThePictureItEndsWith) {
    const Bitmap bild = GleichverteiltesBild(4, 300, 200);
    const ColorHistogram erwartet = Gezaehlt(bild);
    for (const bool einer : {false, true}) {
        std::unique_ptr<EinProzessor> nurEiner;
        if (einer) nurEiner = std::make_unique<EinProzessor>();
        {
            Mitzaehler m;
            for (int bis : {1, 37, 37, 150, 200}) m.ZeilenFertig(bild, bis);
            GleichGezaehlt(*m.Abschliessen(bild), erwartet);
        }
        {
            Mitzaehler m;
            m.ZeilenFertig(bild, 120);  // the rest of the rows are counted at the end
            GleichGezaehlt(*m.Abschliessen(bild), erwartet);
        }
        {
            Mitzaehler m;
            GleichGezaehlt(*m.Abschliessen(bild), erwartet);
        }
        {
            // Rows of a picture that is not the one reduced in the end are not taken.
            const Bitmap anderes = GleichverteiltesBild(5, 300, 200);
            Mitzaehler m;
            m.ZeilenFertig(anderes, 200);
            GleichGezaehlt(*m.Abschliessen(bild), erwartet);
        }
    }
}

}  // namespace
