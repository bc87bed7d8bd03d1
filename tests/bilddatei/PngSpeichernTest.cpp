/*
 * Saves small bitmaps as PNG in five pixel formats and reads each file back through BildDateiLesen
 * and through QImage. Both results must equal the same 24-bit copy, so an error that the writer
 * and its own reader share still shows. The second test makes the save fail and then looks at what
 * is left in the folder.
 */
#include "bilddatei/PngSpeichern.h"

#include <gtest/gtest.h>

#include <QImage>

#include "bilddatei/BildDatei.h"
#include "common/SichereDatei.h"
#include "platform/BitmapBild.h"
#include "tests/hilfe/Testdateien.h"

namespace {

using PngSpeichernTest = OrdnerTest;

TEST_F(PngSpeichernTest, PngSaveKeepsEveryFormatsColours) {
    for (const PixelFormat format : {PixelFormat::pf24bit, PixelFormat::pf32bit, PixelFormat::pf8bit,
                                     PixelFormat::pf4bit, PixelFormat::pf1bit}) {
        SCOPED_TRACE(int(format));
        Bitmap bmp = Verlauf(13, 7);  // odd width: partial bytes at 4 and 1 bits
        bmp.SetPixelFormat(format);
        // Copied after the format change, so colours lost to a small palette do not count against
        // the save.
        Bitmap soll = bmp;
        soll.SetPixelFormat(PixelFormat::pf24bit);
        PngSpeichern(bmp, Pfad("a.png"));
        EXPECT_EQ(BildArtErkennen(Pfad("a.png")), BildArt::Png);
        const Bild gelesen = BildDateiLesen(Pfad("a.png"));
        EXPECT_TRUE(gelesen.Deckend());
        EXPECT_TRUE(GleicheBitmap(gelesen.Farben(), soll));
        // Another reader agrees, and palette pictures stay palette files.
        const QImage qt(QString::fromStdString(Pfad("a.png")), "png");
        EXPECT_TRUE(GleicheBitmap(QImageAlsBitmap(qt), soll));
        // True on both sides for 8, 4 and 1 bits, false on both for 24 and 32.
        EXPECT_EQ(qt.format() == QImage::Format_Indexed8 || qt.format() == QImage::Format_Mono,
                  format != PixelFormat::pf24bit && format != PixelFormat::pf32bit);
    }
}

TEST_F(PngSpeichernTest, FailedPngSaveKeepsTheOldFile) {
    DateiSchreiben(Pfad("alt.png"), "alt");
    EXPECT_THROW(PngSpeichern(Verlauf(3, 3), Pfad("fehlt/a.png")), DateiFehler);
    EXPECT_THROW(PngSpeichern(Bitmap(), Pfad("alt.png")), DateiFehler);  // no pixels: libpng refuses
    EXPECT_EQ(DateiLesen(Pfad("alt.png")), "alt");
    // A partly written or temporary file would show up here.
    EXPECT_EQ(Inhalt(), std::vector<std::string>{"alt.png"});
}

}  // namespace
