// faro convert writes byte for byte what Farolin saves: the window's handlers and
// the command run on the same picture with the same choices.
#include <gtest/gtest.h>

#include "converter/MainUnit.h"
#include "tests/cli/FaroLauf.h"
#include "tests/hilfe/GeplanteDateiDialoge.h"
#include "tests/hilfe/JpegSchreiber.h"

namespace {

struct Wahl {
    const char* bild;  // file name; Farolin takes it by its lower-case extension
    int farbItem;      // ColoRadio: 0 "frei", 1 "48", 2 "112", 3 "240"
    const char* frei;  // typed into FaEd with "frei"
    int formatItem;    // CfRadio: 0 "plain 16 Bit", 1 "compressed", 2 "plain 8"
    int hollowItem;    // HollowGroup: 0 "mit Maus wählen", 1 "keine"
    int pickX, pickY;  // a mouse press on the converted picture; -1 for none
    Zeilen faroArgs;
};

class FarolinGleichTest : public FaroTest {};

TEST_F(FarolinGleichTest, ConvertSavesWhatFarolinSaves) {
    const Wahl faelle[] = {
        {"foto.jpg", 1, "", 1, 0, -1, -1, {}},
        {"Bäume.Übersicht.jpg",
         0,
         "20",
         2,
         0,
         3,
         2,
         {"--colors", "20", "--format", "plain8", "--hollow", "3,2"}},
        {"foto.jpg", 3, "", 0, 1, -1, -1, {"--colors", "240", "--format", "plain16", "--hollow", "none"}},
        {"foto.jpg", 2, "", 1, 0, 0, 0, {"--colors", "112", "--hollow", "0,0"}},
        {"foto.jpg", 0, "7", 1, 1, 5, 5, {"--colors", "7", "--format", "compressed", "--hollow", "none"}},
    };
    for (const auto& f : faelle) {
        const std::string bild = Pfad(f.bild);
        JpegSchreiben(Verlauf(41, 29), bild);

        GeplanteDateiDialoge dialoge;
        TMainForm form(dialoge);
        dialoge.Antwort(QString::fromStdString(bild));
        form.LadeButtonClick();
        form.ColoRadio->SetItemIndex(f.farbItem);
        if (*f.frei) form.FaEd->setText(f.frei);
        form.WandelButtonClick();
        form.HollowGroup->SetItemIndex(f.hollowItem);
        if (f.pickX >= 0) form.TheImageMouseDown(Qt::LeftButton, {}, f.pickX, f.pickY);
        form.CfRadio->SetItemIndex(f.formatItem);
        dialoge.Antwort(QString::fromStdString(Pfad("farolin.bmp")));
        form.BMPButtonClick();
        dialoge.Antwort(QString::fromStdString(Pfad("farolin.c")));
        form.SpeicherButtonClick();

        Zeilen args{"convert", bild, "--bmp", Pfad("faro.bmp")};
        args.insert(args.end(), f.faroArgs.begin(), f.faroArgs.end());
        // Without -o the C source goes beside the picture under Farolin's preset name.
        const std::string faroC = Pfad(form.CSaveDialog.FileName.toStdString());
        args.insert(args.end(), {"-o", faroC});
        const auto e = FaroLaufen(args);
        ASSERT_EQ(e.Status, 0) << e.Fehler;

        const std::string farolin = DateiLesen(Pfad("farolin.c"));
        ASSERT_FALSE(farolin.empty()) << f.bild;
        EXPECT_EQ(DateiLesen(faroC), farolin) << f.bild << " " << f.formatItem;
        EXPECT_EQ(DateiLesen(Pfad("faro.bmp")), DateiLesen(Pfad("farolin.bmp"))) << f.bild;
        // The status texts are the window's own.
        EXPECT_EQ(e.FehlerZeilen().back(), form.Panel(1).toStdString());
        fs::remove(faroC);
    }
}

// Without -o faro writes beside the picture under the name Farolin's save dialog proposes.
TEST_F(FarolinGleichTest, DefaultOutputIsFarolinsPresetName) {
    const std::string bild = Pfad("Straße_2.jpg");
    JpegSchreiben(Bloecke(32, 16), bild);
    GeplanteDateiDialoge dialoge;
    TMainForm form(dialoge);
    dialoge.Antwort(QString::fromStdString(bild));
    form.LadeButtonClick();
    ASSERT_EQ(form.CSaveDialog.FileName.toStdString(), "Strasse_2.c");
    ASSERT_EQ(FaroLaufen({"convert", bild}).Status, 0);
    EXPECT_TRUE(fs::exists(Pfad("Strasse_2.c")));
}

}  // namespace
