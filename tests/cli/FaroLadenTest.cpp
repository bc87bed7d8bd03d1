// faro convert on pictures that cannot be loaded, and on pictures read through pipes.
#include <unistd.h>

#include <cstdlib>

#include "tests/cli/FaroLauf.h"

namespace {

using FaroLadenTest = FaroTest;

// Each case gives faro a picture it must refuse and asks for two outputs, so a failure that comes
// after one of them was written would show. The wanted result is status 1, a single error line and
// neither output in the folder.
TEST_F(FaroLadenTest, UnloadablePicturesFailNamingTheFileAndWriteNothing) {
    // 4 x 3 RLE8 pictures: whole rows end with 0 0, the picture with 0 1.
    const std::string zeile = Bytes({4, 1, 0, 0});
    // Builds a BMP of 8 bits per pixel with compression 1, which is RLE8, so the cases differ only
    // in their run data.
    const auto rle8 = [&](const std::string& laeufe) { return BmpDatei(4, 3, 8, 1, laeufe, kTestPalette); };
    // The two links point at each other, so opening either one goes round until the system gives
    // up.
    ASSERT_EQ(symlink(Pfad("b.png").c_str(), Pfad("a.png").c_str()), 0);
    ASSERT_EQ(symlink(Pfad("a.png").c_str(), Pfad("b.png").c_str()), 0);
    PngSchreiben(ZweiFarben(), Pfad("klein.png"));
    // In lauf.bmp the second row asks for a run of 6 pixels in a picture 4 wide. In gross.bmp the
    // size alone must lead to refusal: 20000 x 10000 is 200000000 pixels.
    const struct {
        std::string name, inhalt, grund;
        std::vector<std::string> zusatz;
    } faelle[] = {
        {"kurz.bmp", rle8(zeile + Bytes({0, 1})), "die Datei ist abgeschnitten", {}},
        {"lauf.bmp",
         rle8(zeile + Bytes({6, 2, 0, 0}) + zeile + Bytes({0, 1})),
         "ein Lauf reicht über das Ende seiner Zeile",
         {}},
        {"gross.bmp", BmpKopf(20000, 10000), "ist zu groß: 20000 x 10000 Pixel, erlaubt sind höchstens", {}},
        {"leer.png", "", "die Datei ist leer", {}},
        {"a.png", "", "die symbolischen Verweise auf die Datei bilden eine Schleife", {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The link a.png has no content of its own; writing through it would run into the same
        // loop as reading.
        if (f.name != "a.png") DateiSchreiben(Pfad(f.name), f.inhalt);
        std::vector<std::string> args = {"convert",     Pfad(f.name), "-o",
                                         Pfad("aus.c"), "--bmp",      Pfad("aus.bmp")};
        const FaroErgebnis e = FaroLaufen(args);
        EXPECT_EQ(e.Status, 1);
        ASSERT_EQ(e.FehlerZeilen().size(), 1u) << e.Fehler;
        EXPECT_EQ(e.FehlerZeilen()[0].rfind("faro: Bild \"" + Pfad(f.name) + "\" ", 0), 0u) << e.Fehler;
        EXPECT_NE(e.Fehler.find(f.grund), std::string::npos) << e.Fehler;
        EXPECT_FALSE(fs::exists(Pfad("aus.c")));
        EXPECT_FALSE(fs::exists(Pfad("aus.bmp")));
    }
}

TEST_F(FaroLadenTest, PictureThroughAPipeConvertsToTheSameBytesAsFromItsFile) {
    PngSchreiben(Verlauf(40, 30), Pfad("bild.png"));
    const std::string faro = std::string("'") + FARO_PROGRAMM + "'";
    std::string bild = "'";
    bild += Pfad("bild.png") + "'";
    // std::system uses sh, which need not know <(...), hence the inner bash. The single quotes
    // around the paths lie inside its double quotes, so they reach bash and protect the paths
    // there.
    const auto lauf = [&](const std::string& befehl) {
        return std::system(("bash -c \"" + befehl + "\" 2>/dev/null").c_str());
    };
    // --name fixes the array name, which otherwise could follow the differing input names and
    // spoil the comparison of bytes.
    ASSERT_EQ(lauf(faro + " convert " + bild + " --name bild -o '" + Pfad("datei.c") + "'"), 0);
    // A pipe on standard input, and a pipe that bash names /dev/fd/N.
    ASSERT_EQ(
        lauf("cat " + bild + " | " + faro + " convert /dev/stdin --name bild -o '" + Pfad("stdin.c") + "'"),
        0);
    ASSERT_EQ(lauf(faro + " convert <(cat " + bild + ") --name bild -o '" + Pfad("fd.c") + "'"), 0);
    const std::string soll = DateiLesen(Pfad("datei.c"));
    // Two empty texts would compare equal, so the reference has to hold something first.
    ASSERT_FALSE(soll.empty());
    EXPECT_EQ(DateiLesen(Pfad("stdin.c")), soll);
    EXPECT_EQ(DateiLesen(Pfad("fd.c")), soll);
}

}  // namespace
