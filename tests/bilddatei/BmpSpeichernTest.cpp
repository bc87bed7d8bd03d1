/*
 * Saves small bitmaps to a folder of test files and compares what lands on disk with an
 * independent source: Qt's reader, Qt's BMP writer, the project's own reader, or a second save of
 * the same picture. Header fields are read from the raw bytes at their fixed BMP offsets. The last
 * test makes saving fail in three ways and compares the folder before and after. It changes
 * process-wide state, a signal handler and the file size limit, and must put both back for the
 * tests that follow.
 */
#include "bilddatei/BmpSpeichern.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <csignal>
#include <cstring>

#include "bilddatei/BildDatei.h"
#include "common/DateiFehler.h"
#include "platform/BitmapBild.h"
#include "tests/hilfe/Testdateien.h"

namespace {

// The bit count is little-endian in bytes 28 and 29, so 24 is stored as 0x18, 0x00. The casts stop
// a signed char from spreading its sign bit. The string must hold at least 30 bytes.
int Bits(const std::string& datei) {
    return std::uint8_t(datei[28]) | std::uint8_t(datei[29]) << 8;
}

using BmpSpeichernTest = OrdnerTest;

TEST_F(BmpSpeichernTest, EightBitFileKeepsPaletteAndIndices) {
    Bitmap bmp(10, 7, PixelFormat::pf8bit);
    Bitmap::Palette palette{};
    // TColor has red in its low byte: entry 100 is red 100, green 155, blue 700 % 256 = 188. Red
    // alone makes each entry unique, so a shifted or swapped palette shows.
    for (int i = 0; i < 256; ++i) palette[i] = TColor(i) | TColor(255 - i) << 8 | TColor(i * 7 % 256) << 16;
    bmp.SetColors(palette);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) bmp.ScanLine(y)[x] = std::uint8_t(x * 25 + y);
    // An existing target makes the save replace a file, not just create one.
    DateiSchreiben(Pfad("a.bmp"), "altes Bild");
    BmpSpeichern(bmp, Pfad("a.bmp"));

    const std::string datei = DateiLesen(Pfad("a.bmp"));
    // File header (14) and info header (40) take 54 bytes; stopping here keeps Bits() from reading
    // past a short file.
    ASSERT_GT(datei.size(), 54u);
    EXPECT_EQ(Bits(datei), 8);
    const QImage zurueck(QString::fromStdString(Pfad("a.bmp")));
    ASSERT_EQ(zurueck.format(), QImage::Format_Indexed8);
    ASSERT_EQ(zurueck.colorCount(), 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(zurueck.color(i), qRgb(i, 255 - i, i * 7 % 256)) << i;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(zurueck.pixelIndex(x, y), x * 25 + y) << x << "," << y;
    // The target alone may remain: a leftover temporary file would show up in this list.
    EXPECT_EQ(Inhalt(), std::vector<std::string>{"a.bmp"});
}

TEST_F(BmpSpeichernTest, TwentyFourBitFileRoundTrips) {
    BmpSpeichern(Verlauf(13, 6), Pfad("b.bmp"));
    EXPECT_EQ(Bits(DateiLesen(Pfad("b.bmp"))), 24);
    Bitmap zurueck;
    BildAufBitmap(BildLesen(Pfad("b.bmp"), BildArt::Bmp), zurueck);
    EXPECT_TRUE(GleicheBitmap(zurueck, Verlauf(13, 6)));
}

// The same bitmap gives the same bytes, with or without a screen: row padding is zero and
// the resolution fixed.
TEST_F(BmpSpeichernTest, FileBytesAreDeterministic) {
    for (const PixelFormat format : {PixelFormat::pf8bit, PixelFormat::pf24bit}) {
        Bitmap bmp(5, 3, format);  // 5 pixels leave padding in every row
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) bmp.SetPixel(x, y, TColor(x * 40) | TColor(y * 80) << 8);
        BmpSpeichern(bmp, Pfad("a.bmp"));
        const std::string d = DateiLesen(Pfad("a.bmp"));
        // Offsets 38 and 42 hold the horizontal and vertical pixels per metre; 3780 is about 96
        // dpi.
        EXPECT_EQ(Le32(d, 38), 3780u);
        EXPECT_EQ(Le32(d, 42), 3780u);
        const std::size_t start = Le32(d, 10), belegt = format == PixelFormat::pf8bit ? 5 : 15;
        // Rows are rounded up to a multiple of 4 bytes: 5 becomes 8, and 15 becomes 16.
        const std::size_t zeile = (belegt + 3) / 4 * 4;
        ASSERT_EQ(d.size(), start + 3 * zeile);
        for (int y = 0; y < 3; ++y)
            for (std::size_t k = belegt; k < zeile; ++k)
                EXPECT_EQ(d[start + y * zeile + k], '\0') << y << " " << k;
    }
}

// The file is written without Qt's BMP writer but must hold what that writer gives, for every
// format and for widths that leave each amount of row padding and of unused bits in a last byte.
TEST_F(BmpSpeichernTest, FileBytesEqualQtsWriter) {
    for (const PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit,
                                     PixelFormat::pf24bit, PixelFormat::pf32bit}) {
        for (int w = 1; w <= 9; ++w) {
            SCOPED_TRACE(testing::Message() << int(format) << " bit, " << w << " wide");
            const int h = 3;
            Bitmap bmp(w, h, format);
            if (format == PixelFormat::pf8bit) {
                Bitmap::Palette palette{};
                // The mask matters for entry 255 alone, where 0x010100FD would run past 24 bits
                // and becomes 0x0100FD.
                for (int i = 0; i < 256; ++i) palette[i] = TColor(i * 0x010203) & 0xFFFFFF;
                bmp.SetColors(palette);
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    bmp.SetPixel(x, y,
                                 TColor((x * 97 + y * 31) % 256) | TColor(x * 53 % 256) << 8 |
                                     TColor(y * 120 % 256) << 16);
            BmpSpeichern(bmp, Pfad("a.bmp"));

            QImage bild = BitmapAlsQImage(bmp);
            // Qt's writer takes the resolution from the image, so it has to match the fixed value
            // in the saved header.
            bild.setDotsPerMeterX(3780);
            bild.setDotsPerMeterY(3780);
            if (format == PixelFormat::pf1bit)  // a new QImage leaves the padding unset
                for (int y = 0; y < h; ++y)
                    std::memset(bild.scanLine(y) + (w + 7) / 8, 0,
                                std::size_t(bild.bytesPerLine() - (w + 7) / 8));
            QByteArray qt;
            QBuffer puffer(&qt);
            puffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(QImageWriter(&puffer, "bmp").write(bild));
            EXPECT_EQ(DateiLesen(Pfad("a.bmp")), qt.toStdString());
        }
    }
}

// Clean rows go out straight from the bitmap, others through a copy that clears their padding and
// the unused bits of a last byte: a picture with both kinds of rows in turn gives the clean file.
TEST_F(BmpSpeichernTest, RowsWithSetPaddingBitsAreWrittenClean) {
    // 32-bit rows are left out because they fill whole groups of 4 bytes and have no padding to
    // dirty.
    for (const PixelFormat format :
         {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit}) {
        SCOPED_TRACE(testing::Message() << int(format) << " bit");
        const int w = 5, h = 7;
        Bitmap sauber(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) sauber.SetPixel(x, y, TColor(x * 50) | TColor(y * 30) << 16);
        Bitmap schmutzig = sauber;
        const std::size_t bits = std::size_t(w) * std::size_t(format);
        // Rows 0, 2, 4 and 6 get stray bits while 1, 3 and 5 stay clean, so the writer has to
        // switch between both paths.
        for (int y = 0; y < h; y += 2) {
            std::uint8_t* z = schmutzig.ScanLine(y);
            // Pixels fill a byte from its high bit down. At 1 bit, 5 pixels leave the low three
            // bits (0x07) unused; at 4 bits, 20 bits leave the low half (0x0F) of the third byte.
            // Whole-byte formats skip this.
            if (bits % 8) z[bits / 8] |= std::uint8_t(0xFF >> (bits % 8));
            std::memset(z + (bits + 7) / 8, 0xA5, schmutzig.RowBytes() - (bits + 7) / 8);
        }
        BmpSpeichern(sauber, Pfad("sauber.bmp"));
        BmpSpeichern(schmutzig, Pfad("schmutzig.bmp"));
        EXPECT_EQ(DateiLesen(Pfad("schmutzig.bmp")), DateiLesen(Pfad("sauber.bmp")));
    }
}

TEST_F(BmpSpeichernTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    DateiSchreiben(Pfad("alt.bmp"), "altes Bild, Byte fuer Byte");
    // A file cannot take the place of a directory, and the entry inside keeps the directory from
    // being removed as empty.
    fs::create_directory(ordner_ / "ordner.bmp");
    DateiSchreiben(Pfad("ordner.bmp/drin"), "x");
    const auto vorher = Inhalt();

    // The file is larger than the process may write: the write fails half way, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit alt{};
    getrlimit(RLIMIT_FSIZE, &alt);
    // The cases are a missing parent folder, a write that breaks off at the size limit, and a
    // target that is a directory.
    const struct {
        const char* ziel;
        bool klein;
    } faelle[] = {{"fehlt/neu.bmp", false}, {"alt.bmp", true}, {"ordner.bmp", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.ziel);
        rlimit grenze = alt;
        // Lowering just the soft limit lets the process raise it again. At 24 bits, 100 x 100
        // pixels need 30000 bytes plus headers, far above 1000. With SIGXFSZ ignored, the write
        // returns an error instead of ending the process.
        if (f.klein) grenze.rlim_cur = 1000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
        try {
            BmpSpeichern(Verlauf(100, 100), Pfad(f.ziel));
            ADD_FAILURE() << "saved";
        } catch (const DateiFehler& e) {
            // The message has to name the path the caller asked for; the name of a temporary file
            // would not do.
            EXPECT_NE(std::string(e.what()).find(Pfad(f.ziel)), std::string::npos) << e.what();
        }
        // The limit holds for the whole process, so it is lifted before the checks and the next
        // case.
        setrlimit(RLIMIT_FSIZE, &alt);
        EXPECT_EQ(DateiLesen(Pfad("alt.bmp")), "altes Bild, Byte fuer Byte");
        EXPECT_EQ(Inhalt(), vorher);
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

}  // namespace
