#include "bilddatei/BildDateiIkone.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <vector>

#include "bilddatei/BildDatei.h"
#include "platform/BitmapBild.h"
#include "tests/hilfe/Testdateien.h"

namespace {

using IkoneTest = OrdnerTest;

// An icon's image as a device-independent bitmap: a BMP file's info header, colour table
// and rows, the height doubled, and the AND mask's rows behind.
std::string Dib(int w, int h, int bits, const std::string& pixel, const std::string& maske,
                const std::string& palette = {}) {
    std::string s = BmpDatei(w, h, bits, 0, pixel, palette).substr(14);
    Le32Setzen(s, 8, std::uint32_t(2 * h));
    return s + maske;
}

// An icon (typ 1) or cursor (typ 2) file of the images. The directory's size and depth
// fields stay 0, as a cursor's hold other things: the images' own headers count.
std::string IkonenDatei(const std::vector<std::string>& bilder, int typ = 1) {
    std::string kopf = Bytes({0, 0, typ, 0, int(bilder.size()), 0}), daten;
    for (const std::string& b : bilder) {
        std::string eintrag(16, '\0');
        Le32Setzen(eintrag, 8, std::uint32_t(b.size()));
        Le32Setzen(eintrag, 12, std::uint32_t(6 + 16 * bilder.size() + daten.size()));
        kopf += eintrag, daten += b;
    }
    return kopf + daten;
}

// Rows of `zeile` bytes, each byte its own value.
std::string Reihen(int h, int zeile, int saat) {
    std::string s;
    for (int i = 0; i < h * zeile; ++i) s += char((i * 37 + saat) & 0xFF);
    return s;
}

std::string Palette(int anzahl) {
    std::string s;
    for (int i = 0; i < anzahl; ++i) s += Bytes({i * 13 & 0xFF, (255 - i * 7) & 0xFF, i * 29 & 0xFF, 0});
    return s;
}

// Three mask rows of 4 bytes (5 pixels wide), a different pattern in each.
const std::string kMaske = Bytes({0x88, 0, 0, 0, 0x50, 0, 0, 0, 0x20, 0, 0, 0});

Bild AusBytes(const std::string& datei) {
    return BildAusSpeicherLesen(reinterpret_cast<const std::uint8_t*>(datei.data()), datei.size(), "a.ico");
}

// The mask's bit for a pixel of a 5 x 3 picture: set is transparent.
bool Maskiert(int x, int y) {
    return std::uint8_t(kMaske[std::size_t(4 * (2 - y))]) >> (7 - x) & 1;
}

TEST_F(IkoneTest, IconImagesAreDecodedAsQtDecodesThem) {
    // 5 x 3 pictures of every depth, with the AND mask; 32 bits carry their own alpha.
    std::string argb;
    for (int i = 0; i < 15; ++i) argb += Bytes({i * 16, 200 - i * 3, i * 7, (i % 3) * 127});
    const struct {
        const char* name;
        std::string dib;
        bool eigenesAlpha;
    } faelle[] = {
        {"1bit.ico", Dib(5, 3, 1, Reihen(3, 4, 1), kMaske, Palette(2)), false},
        {"4bit.ico", Dib(5, 3, 4, Reihen(3, 4, 2), kMaske, Palette(16)), false},
        {"8bit.ico", Dib(5, 3, 8, Reihen(3, 8, 3), kMaske, Palette(256)), false},
        {"24bit.ico", Dib(5, 3, 24, Reihen(3, 16, 4), kMaske), false},
        {"32bit.ico", Dib(5, 3, 32, argb, kMaske), true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DateiSchreiben(Pfad(f.name), IkonenDatei({f.dib}));
        const QImage qt =
            QImage(QString::fromStdString(Pfad(f.name)), "ico").convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(qt.isNull());
        const Bild bild = BildDateiLesen(Pfad(f.name));
        ASSERT_EQ(bild.Width(), 5);
        ASSERT_EQ(bild.Height(), 3);
        EXPECT_FALSE(bild.Deckend());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const QRgb q = qt.pixel(x, y);
                // Qt's reader leaves out the mask of 24-bit images; the mask is the images'.
                ASSERT_EQ(bild.Alpha(x, y), f.eigenesAlpha ? qAlpha(q) : Maskiert(x, y) ? 0 : 255);
                // Qt keeps colours premultiplied: only opaque ones are whole.
                if (qAlpha(q) == 255 && bild.Alpha(x, y) == 255) {
                    EXPECT_EQ(bild.Farben().Pixel(x, y), TColor(qRed(q) | qGreen(q) << 8 | qBlue(q) << 16));
                }
            }
    }
}

TEST_F(IkoneTest, IconTakesTheLargestThenTheDeepestImage) {
    const std::string klein4 = Dib(5, 3, 4, Reihen(3, 4, 2), kMaske, Palette(16));
    const std::string gleich24 = Dib(5, 3, 24, Reihen(3, 16, 4), kMaske);
    const std::string gross8 = Dib(6, 4, 8, Reihen(4, 8, 3), Reihen(4, 4, 9), Palette(256));
    const Bild nur24 = AusBytes(IkonenDatei({gleich24}));
    const struct {
        std::vector<std::string> bilder;
        int breite;
        bool wie24;
    } faelle[] = {
        {{klein4, gleich24}, 5, true},
        {{gleich24, klein4}, 5, true},
        {{klein4, gross8, gleich24}, 6, false},
    };
    for (const auto& f : faelle) {
        const Bild bild = AusBytes(IkonenDatei(f.bilder));
        EXPECT_EQ(bild.Width(), f.breite);
        if (f.wie24) {
            EXPECT_TRUE(GleicheBitmap(bild.Farben(), nur24.Farben()));
        }
    }
}

TEST_F(IkoneTest, CursorAndPngImagesAndOld32BitIcons) {
    // A cursor holds its images as an icon does.
    const std::string dib = Dib(5, 3, 24, Reihen(3, 16, 4), kMaske);
    DateiSchreiben(Pfad("a.ico"), IkonenDatei({dib}));
    DateiSchreiben(Pfad("a.cur"), IkonenDatei({dib}, 2));
    EXPECT_EQ(BildArtErkennen(Pfad("a.cur")), BildArt::Ikone);
    const Bild ikone = BildDateiLesen(Pfad("a.ico")), zeiger = BildDateiLesen(Pfad("a.cur"));
    EXPECT_TRUE(GleicheBitmap(zeiger.Farben(), ikone.Farben()));
    EXPECT_EQ(zeiger.Alpha(0, 2), 0);  // the mask's first row is the bottom row
    EXPECT_EQ(zeiger.Alpha(1, 2), 255);

    // A PNG inside, beside a smaller DIB.
    QImage png(7, 4, QImage::Format_ARGB32);
    png.fill(qRgba(10, 200, 30, 255));
    png.setPixel(2, 1, qRgba(0, 0, 0, 0));
    QImageWriter(QString::fromStdString(Pfad("b.png")), "png").write(png);
    DateiSchreiben(Pfad("b.ico"), IkonenDatei({dib, DateiLesen(Pfad("b.png"))}));
    const Bild ausPng = BildDateiLesen(Pfad("b.ico"));
    ASSERT_EQ(ausPng.Width(), 7);
    EXPECT_EQ(ausPng.Farben().Pixel(0, 0), TColor(0x1EC80A));
    EXPECT_EQ(ausPng.Alpha(2, 1), 0);

    // 32-bit images whose alpha is 0 throughout were written before icons had alpha: the mask counts.
    std::string ohneAlpha;
    for (int i = 0; i < 15; ++i) ohneAlpha += Bytes({i * 16, 200 - i * 3, i * 7, 0});
    DateiSchreiben(Pfad("c.ico"), IkonenDatei({Dib(5, 3, 32, ohneAlpha, kMaske)}));
    const Bild alt = BildDateiLesen(Pfad("c.ico"));
    EXPECT_EQ(alt.Alpha(0, 2), 0);
    EXPECT_EQ(alt.Alpha(1, 2), 255);
    EXPECT_EQ(alt.Farben().Pixel(1, 2), TColor(7 | 197 << 8 | 16 << 16));  // the second pixel stored
}

}  // namespace
