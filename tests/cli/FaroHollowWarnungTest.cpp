// The warning for the default hollow word: opaque pixels of its colour, magenta 0xF81F, turn
// transparent unless another hollow choice is made.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cli/FaroLauf.h"

namespace {

// White with three magenta pixels (0xF81F after the reduction), and one of near-magenta that
// reduces to the same colour word.
Bitmap MitMagenta() {
    Bitmap b(6, 4);
    for (int x = 0; x < 3; ++x) b.SetPixel(x, 0, 0xFF00FF);
    b.SetPixel(5, 3, 0xF800F8);
    return b;
}

TEST_F(FaroTest, DefaultHollowWarnsOfOpaquePixelsOfItsColourAndStillConverts) {
    PngSchreiben(MitMagenta(), Pfad("magenta.png"));
    PngSchreiben(Verlauf(6, 4), Pfad("ohne.png"));
    const struct {
        Zeilen optionen;
        bool warnung;
    } faelle[] = {
        {{}, true},
        {{"--hollow", "default"}, true},
        {{"--format", "plain16"}, true},
        {{"--format", "plain8", "--raw", "x.bin"}, true},
        {{"--hollow", "none"}, false},
        {{"--hollow", "#FF00FF"}, false},  // chosen, not defaulted
        {{"--hollow", "0,0"}, false},
    };
    for (const auto& f : faelle) {
        std::string fall;
        for (const auto& o : f.optionen) fall += o + " ";
        SCOPED_TRACE(fall);
        Zeilen args = {"convert", Pfad("magenta.png"), "-o", Pfad("magenta.c")};
        args.insert(args.end(), f.optionen.begin(), f.optionen.end());
        const FaroErgebnis e = FaroLaufen(args, ordner_.string());
        EXPECT_EQ(e.Status, 0) << e.Fehler;
        const Zeilen z = e.FehlerZeilen();
        const auto warnung = std::find_if(
            z.begin(), z.end(), [](const std::string& s) { return s.rfind("faro: Warnung: ", 0) == 0; });
        ASSERT_EQ(warnung != z.end(), f.warnung) << e.Fehler;
        if (!f.warnung) continue;
        // The count is what faro pixels marks H, and the message names the ways out.
        const std::string pixel = FaroLaufen({"pixels", Pfad("magenta.c")}).Aus;
        const auto h = std::count(pixel.begin(), pixel.end(), 'H');
        EXPECT_EQ(h, 4);
        EXPECT_EQ(*warnung,
                  "faro: Warnung: " + Pfad("magenta.png") + ": " + std::to_string(h) +
                      " Pixel haben das Farbwort 0xF81F des voreingestellten leeren Worts und werden in "
                      "der Firmware transparent (faro pixels zeigt H); --hollow none vermeidet das, bei "
                      "einem Bild mit Alpha-Kanal auch --hollow alpha");
    }
    // No warning without such a pixel, nor for a BMP alone, which has no hollow word.
    for (const Zeilen& args : {Zeilen{"convert", Pfad("ohne.png"), "-o", Pfad("ohne.c")},
                               Zeilen{"convert", Pfad("magenta.png"), "--bmp", Pfad("magenta.bmp")}}) {
        const FaroErgebnis e = FaroLaufen(args);
        EXPECT_EQ(e.Status, 0) << e.Fehler;
        EXPECT_EQ(e.Fehler.find("Warnung"), std::string::npos) << e.Fehler;
    }
}

}  // namespace
