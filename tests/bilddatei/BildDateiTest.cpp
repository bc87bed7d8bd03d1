/*
 * Writes pictures in BMP, PNG, JPEG and icon form into a test folder, reads them back and compares
 * pixels, transparency and error texts. The expected values come from the source picture, from
 * Qt's own decoder of the same file, or from arithmetic on the bytes written. Reading has two
 * steps that the tests use apart or together: a file becomes a Bild with colours and alpha, and
 * BildAufBitmap lays that Bild on a Bitmap that may already hold something. Damaged inputs are
 * made by encoding a good picture first and then changing single header fields or data bytes, so
 * that one known spot is wrong. The helpers that patch sizes therefore rely on the byte layout of
 * the formats.
 */
#include "bilddatei/BildDatei.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <QImage>
#include <QImageWriter>
#include <array>
#include <cstring>
#include <functional>

#include "platform/BitmapBild.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/PixelGrenzeAufZeit.h"
#include "tests/hilfe/Testdateien.h"

namespace {

// Qt does the encoding, so the reader under test meets files from an independent writer. The
// ASSERT leaves just this helper: after a failed write the calling test goes on and fails again
// when it reads.
void Ablegen(const QImage& bild, const std::string& pfad, const char* format) {
    QImageWriter w(QString::fromStdString(pfad), format);
    ASSERT_TRUE(w.write(bild)) << w.errorString().toStdString();
}

// One icon file from several single-image ones, with the directory rebuilt.
std::string IkonenVereinen(const std::vector<std::string>& einzeln) {
    // The length 4 is needed because the literal holds zero bytes and would otherwise end at the
    // first one. The four bytes are the reserved word 0 and the type word 1 for icons; the count
    // follows as a little-endian word, of which one byte is filled in here, so up to 255 images
    // fit.
    std::string kopf("\0\0\1\0", 4), verzeichnis, daten;
    kopf += char(einzeln.size()), kopf += '\0';
    // Image data starts behind the 6-byte header and the 16-byte entries: with three icons at 6 +
    // 48 = 54.
    std::size_t versatz = 6 + 16 * einzeln.size();
    for (const std::string& ico : einzeln) {
        // A single-image file has its one directory entry at byte 6. Counted from the file's
        // start, the data size is then at 14 and the data offset at 18, which the next line uses
        // to cut out the image.
        std::string eintrag = ico.substr(6, 16);
        const std::string bild = ico.substr(Le32(ico, 18), Le32(ico, 14));
        // Just the offset in the entry changes, since size and dimensions stay true after the
        // move. It must be set before the image is appended, because daten.size() is the start of
        // this image within the data part.
        Le32Setzen(eintrag, 12, std::uint32_t(versatz + daten.size()));
        verzeichnis += eintrag;
        daten += bild;
    }
    return kopf + verzeichnis + daten;
}

// The colour carries its alpha in the top byte, so 0xFF00FF00 is an opaque green; with a top byte
// of 0 the icon would be transparent.
QImage Ikone(int w, int h, QRgb farbe) {
    QImage bild(w, h, QImage::Format_ARGB32);
    bild.fill(farbe);
    return bild;
}

// The bitwise CRC-32 that PNG chunks carry: start value of all ones, reflected polynomial, result
// inverted. A decoder that checks the sum would otherwise refuse a patched header for its checksum
// before it looks at the size.
std::uint32_t Crc32(const char* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= std::uint8_t(p[i]);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Sets the size in a PNG's header chunk, with its checksum.
std::string PngGroesse(std::string png, std::uint32_t w, std::uint32_t h) {
    // PNG numbers are big-endian: the shifts run 24, 16, 8, 0, so 101 is stored as 00 00 00 65 in
    // hex.
    const auto be = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = char(v >> (24 - 8 * i));
    };
    // Behind the 8-byte signature and the 4-byte chunk length, the header chunk's type stands at
    // 12, the width at 16 and the height at 20.
    be(16, w);
    be(20, h);
    // The checksum covers the type and the 13 data bytes, which makes 17 bytes from offset 12, and
    // is stored right behind them at 29. It has to come after both sizes are in place.
    be(29, Crc32(png.data() + 12, 17));
    return png;
}

// Sets the size in a JPEG's frame header (SOF0 or SOF2).
std::string JpegGroesse(std::string jpeg, int w, int h) {
    // The search begins behind the two-byte start marker and compares byte pairs without walking
    // the segments, so the first FF C0 or FF C2 is taken as the frame header. The bound keeps the
    // size bytes up to i + 8 inside the string.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (std::uint8_t(jpeg[i]) == 0xFF &&
            (std::uint8_t(jpeg[i + 1]) == 0xC0 || std::uint8_t(jpeg[i + 1]) == 0xC2)) {
            // After the marker come two length bytes and one precision byte, then the height
            // before the width, both with the high byte first.
            jpeg[i + 5] = char(h >> 8), jpeg[i + 6] = char(h);
            jpeg[i + 7] = char(w >> 8), jpeg[i + 8] = char(w);
            return jpeg;
        }
    // The test is marked as failed, but the unchanged picture is still returned so that the caller
    // can go on.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// A BMP whose info header of `kopf` bytes carries the masks red, green, blue and alpha.
std::string BmpMitMasken(std::int32_t w, std::int32_t h, int bits, int kompression,
                         const std::array<std::uint32_t, 4>& masken, const std::string& pixel,
                         int kopf = 108) {
    // BmpDatei lays the pixel data behind 54 bytes, the 14-byte file header and a 40-byte info
    // header. The longer header is made by pushing zeros in at that point; for 108 bytes that is
    // 68 zeros, and the pixels then start at 122.
    std::string s = BmpDatei(w, h, bits, kompression, pixel);
    s.insert(54, std::string(std::size_t(kopf - 40), '\0'));
    // The file size is taken after the insertion, so that it counts the longer header.
    Le32Setzen(s, 2, std::uint32_t(s.size()));
    Le32Setzen(s, 10, std::uint32_t(14 + kopf));
    Le32Setzen(s, 14, std::uint32_t(kopf));
    // The four masks fill bytes 54 to 69, directly behind the first 40 header bytes. The header
    // must therefore have at least 56 bytes, or the masks would overwrite pixels.
    for (std::size_t i = 0; i < 4; ++i) Le32Setzen(s, 54 + 4 * i, masken[i]);
    return s;
}

// The largest difference of the three channels, not their sum: 0x102030 against 0x12202B differs
// by 2, 0 and 5 and gives 5. A tolerance thus bounds the worst channel.
int Abstand(TColor a, TColor b) {
    int d = 0;
    for (int k = 0; k < 24; k += 8) d = std::max(d, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
    return d;
}

// Lays the picture on an empty bitmap, so nothing from an earlier picture can show through.
Bitmap Gelesen(const std::string& pfad, BildArt art) {
    Bitmap ziel;
    BildAufBitmap(BildLesen(pfad, art), ziel);
    return ziel;
}

using BildDateiTest = OrdnerTest;

// The kinds without loss must come back pixel for pixel. JPEG is lossy and is compared at block
// centres with a tolerance.
TEST_F(BildDateiTest, ReadsEveryKindAndRecognisesItByContent) {
    const Bitmap verlauf = Verlauf(13, 9);  // odd width: rows are padded
    const QImage verlaufQt = BitmapAlsQImage(verlauf);
    struct Fall {
        const char* name;
        BildArt art;
        std::function<void(const std::string&)> anlegen;
    };
    // The icon is converted to ARGB32 before writing, yet its pixels are opaque, so Deckend() has
    // to hold for it as for the other two.
    const Fall genau[] = {
        {"Straße.bmp", BildArt::Bmp, [&](const std::string& p) { Ablegen(verlaufQt, p, "bmp"); }},
        {"bild.png", BildArt::Png, [&](const std::string& p) { Ablegen(verlaufQt, p, "png"); }},
        {"bild.ico", BildArt::Ikone,
         [&](const std::string& p) { Ablegen(verlaufQt.convertToFormat(QImage::Format_ARGB32), p, "ico"); }},
    };
    for (const Fall& f : genau) {
        SCOPED_TRACE(f.name);
        f.anlegen(Pfad(f.name));
        EXPECT_EQ(BildArtErkennen(Pfad(f.name)), f.art);
        const Bild bild = BildLesen(Pfad(f.name), f.art);
        EXPECT_TRUE(bild.Deckend());
        EXPECT_TRUE(GleicheBitmap(Gelesen(Pfad(f.name), f.art), verlauf));
    }

    // Neither 45 nor 40 is a multiple of 16, so the last coded blocks stick out over the picture
    // and have to be cut to its size.
    const Bitmap bloecke = Bloecke(45, 40);
    using FR = JpegOptionen::Farbraum;
    const struct {
        const char* name;
        JpegOptionen optionen;
    } jpegs[] = {{"Bäume.jpg", {90, false, FR::Farbe}},
                 {"progressiv.jpg", {90, true, FR::Farbe}},
                 {"grau.jpg", {90, false, FR::Grau}},
                 {"cmyk.jpg", {95, false, FR::Cmyk}}};
    for (const auto& f : jpegs) {
        SCOPED_TRACE(f.name);
        JpegSchreiben(bloecke, Pfad(f.name), f.optionen);
        EXPECT_EQ(BildArtErkennen(Pfad(f.name)), BildArt::Jpeg);
        const Bitmap b = Gelesen(Pfad(f.name), BildArt::Jpeg);
        ASSERT_EQ(b.Width(), 45);
        ASSERT_EQ(b.Height(), 40);
        EXPECT_EQ(b.Format(), PixelFormat::pf24bit);
        const bool grau = f.optionen.farbraum == FR::Grau;
        for (int by = 0; by * 16 + 8 < 40; ++by)
            for (int bx = 0; bx * 16 + 8 < 45; ++bx) {
                // The colour is taken 8 pixels into the block, far from the edges where
                // compression mixes neighbours. In this size that gives the columns 8, 24 and 40
                // and the rows 8 and 24, six samples.
                TColor soll = BlockFarbe(bx, by);
                if (grau) {
                    // The usual luma weights add up to 1000 and the 500 rounds to nearest. TColor
                    // has red in its low byte, so pure red 0x0000FF gives (76245 + 500) / 1000 =
                    // 76, and the multiplication by 0x010101 puts 76 into the three channels.
                    const int l = (299 * int(soll & 0xFF) + 587 * int((soll >> 8) & 0xFF) +
                                   114 * int((soll >> 16) & 0xFF) + 500) /
                                  1000;
                    soll = TColor(l) * 0x010101;
                }
                const TColor ist = b.Pixel(bx * 16 + 8, by * 16 + 8);
                // Eight steps per channel are allowed for quantisation and colour conversion.
                EXPECT_LE(Abstand(ist, soll), 8) << bx << "," << by << std::hex << " " << ist << " " << soll;
            }
        // However far the grey value itself is off, a grey JPEG must give three equal channels, so
        // this is checked exactly and at each pixel.
        if (grau)
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 45; ++x) {
                    const TColor c = b.Pixel(x, y);
                    // The last comparison leaves c >> 16 unmasked, so it also demands that the
                    // byte above blue is zero.
                    ASSERT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == (c >> 16)) << x << "," << y;
                }
    }
}

// No kind is a normal answer here, not an exception: that holds for text under a picture's name,
// an empty file, one byte that is half of the BMP mark "BM", and a file that does not exist.
TEST_F(BildDateiTest, RecognisesNothingInOtherFiles) {
    DateiSchreiben(Pfad("text.jpg"), "Hallo, das ist kein Bild.\n");
    DateiSchreiben(Pfad("leer.bmp"), "");
    DateiSchreiben(Pfad("kurz"), "B");
    EXPECT_EQ(BildArtErkennen(Pfad("text.jpg")), std::nullopt);
    EXPECT_EQ(BildArtErkennen(Pfad("leer.bmp")), std::nullopt);
    EXPECT_EQ(BildArtErkennen(Pfad("kurz")), std::nullopt);
    EXPECT_EQ(BildArtErkennen(Pfad("fehlt.png")), std::nullopt);
}

TEST_F(BildDateiTest, IconGivesItsLargestImage) {
    std::vector<std::string> teile;
    // The largest icon stands in the middle, so a reader that took the first or the last entry
    // would be caught. The first element names std::pair so that the type of the list can be
    // deduced.
    for (auto [groesse, farbe] : {std::pair{16, 0xFFFF0000u}, {48, 0xFF00FF00u}, {32, 0xFF0000FFu}}) {
        // The same file name serves in each round; its bytes are read into teile before the next
        // icon overwrites it.
        Ablegen(Ikone(groesse, groesse, farbe), Pfad("teil.ico"), "ico");
        teile.push_back(DateiLesen(Pfad("teil.ico")));
    }
    DateiSchreiben(Pfad("drei.ico"), IkonenVereinen(teile));
    const Bitmap b = Gelesen(Pfad("drei.ico"), BildArt::Ikone);
    EXPECT_EQ(b.Width(), 48);
    EXPECT_EQ(b.Height(), 48);
    EXPECT_EQ(b.Pixel(20, 20), TColor(0x00FF00));
}

// Laying a transparent picture on a bitmap is a blend: alpha 0 leaves the old pixel, alpha 255
// replaces it, and values between mix the two. The bitmap still takes the picture's size.
TEST_F(BildDateiTest, TransparentIconKeepsWhatTheBitmapHeld) {
    // Left half transparent, right half opaque blue, one half-transparent pixel.
    QImage ikone(16, 16, QImage::Format_ARGB32);
    ikone.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) ikone.setPixel(x, y, qRgba(0, 0, 255, 255));
    ikone.setPixel(3, 3, qRgba(255, 255, 255, 128));
    Ablegen(ikone, Pfad("a.ico"), "ico");

    // The bitmap is larger than the icon, so it must shrink to 16 x 16 and keep its top-left part
    // as the background.
    Bitmap ziel = Verlauf(40, 30);
    ziel.SetPixelFormat(PixelFormat::pf8bit);  // an earlier format; the result is 24-bit
    // The copy is made after the change to 8 bits, because that change can alter the colours.
    // Compared with the untouched gradient, the kept pixels would be measured against colours the
    // bitmap no longer held.
    Bitmap alt = ziel;
    alt.SetPixelFormat(PixelFormat::pf24bit);
    Bild bild = BildLesen(Pfad("a.ico"), BildArt::Ikone);
    // Asked before the Bild is moved into BildAufBitmap, since a moved-from object should not be
    // queried.
    EXPECT_FALSE(bild.Deckend());
    BildAufBitmap(std::move(bild), ziel);

    ASSERT_EQ(ziel.Width(), 16);
    ASSERT_EQ(ziel.Height(), 16);
    EXPECT_EQ(ziel.Format(), PixelFormat::pf24bit);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (x == 3 && y == 3) continue;
            // QRgb has blue in the low byte and TColor has it in the third, so the icon's qRgba(0,
            // 0, 255, 255) appears as 0xFF0000.
            EXPECT_EQ(ziel.Pixel(x, y), x < 8 ? alt.Pixel(x, y) : TColor(0xFF0000)) << x << "," << y;
        }
    const TColor unten = alt.Pixel(3, 3), gemischt = ziel.Pixel(3, 3);
    for (int k = 0; k < 24; k += 8) {
        // White at alpha 128 over the old value, with 127 added for rounding: an old channel of
        // 100 gives (32640 + 12700 + 127) / 255 = 178. One step of difference is allowed for
        // another way of rounding.
        const int erwartet = (255 * 128 + int((unten >> k) & 0xFF) * 127 + 127) / 255;
        EXPECT_NEAR(int((gemischt >> k) & 0xFF), erwartet, 1) << k;
    }

    // A smaller bitmap grows; behind transparent pixels the new area is white.
    Bitmap klein(4, 4);
    // Three places are compared afterwards: (0, 0) lies in the old 4 x 4 area and keeps its
    // colour, (6, 10) lies in the new area behind a transparent pixel, and (12, 10) is covered by
    // opaque blue.
    klein.SetPixel(0, 0, 0x123456);
    BildAufBitmap(BildLesen(Pfad("a.ico"), BildArt::Ikone), klein);
    EXPECT_EQ(klein.Pixel(0, 0), TColor(0x123456));
    EXPECT_EQ(klein.Pixel(6, 10), TColor(0xFFFFFF));
    EXPECT_EQ(klein.Pixel(12, 10), TColor(0xFF0000));
}

TEST_F(BildDateiTest, OpaquePictureReplacesTheBitmapWhole) {
    Ablegen(BitmapAlsQImage(Verlauf(5, 4)), Pfad("a.bmp"), "bmp");
    // Larger and in another format than the file, so that leftovers of the old size or content
    // would show in the comparison.
    Bitmap ziel = Verlauf(30, 30);
    ziel.SetPixelFormat(PixelFormat::pf8bit);
    BildAufBitmap(BildLesen(Pfad("a.bmp"), BildArt::Bmp), ziel);
    EXPECT_TRUE(GleicheBitmap(ziel, Verlauf(5, 4)));
}

// Each case must throw a BildFehler that quotes the path and gives its reason, and the bitmap that
// was to take the picture must stay as it was.
TEST_F(BildDateiTest, BadFilesAreRefusedNamingTheFile) {
    JpegSchreiben(Verlauf(64, 48), Pfad("gut.jpg"));
    const std::string jpeg = DateiLesen(Pfad("gut.jpg"));
    Ablegen(BitmapAlsQImage(Verlauf(20, 20)), Pfad("gut.bmp"), "bmp");
    const std::string bmp = DateiLesen(Pfad("gut.bmp"));
    Ablegen(BitmapAlsQImage(Verlauf(20, 20)), Pfad("gut.png"), "png");
    const std::string png = DateiLesen(Pfad("gut.png"));
    Ablegen(Ikone(16, 16, 0xFF00FF00u), Pfad("gut.ico"), "ico");
    const std::string ico = DateiLesen(Pfad("gut.ico"));

    // Inside the entropy-coded data: an end marker early, and garbage.
    const std::size_t daten = jpeg.find("\xFF\xDA") + 20;
    ASSERT_LT(daten + 60, jpeg.size());
    std::string jpegEnde = jpeg;
    // Two bytes are overwritten, not inserted: the file keeps its length and more data follows
    // behind the early end marker.
    jpegEnde.replace(daten, 2, "\xFF\xD9");
    std::string jpegKaputt = jpeg;
    // The remainder is at most 250, so the garbage holds no FF byte and cannot form a marker by
    // chance; the damage has to be noticed in the coded data itself.
    for (std::size_t i = daten; i < daten + 40; ++i) jpegKaputt[i] = char(i * 37 % 251);
    std::string jpegKopf = jpeg;  // a marker length pointing nowhere
    // Byte 5 is the low byte of the first segment's length. That length counts its own two bytes,
    // so with a high byte of 0 the value 1 is too small for any segment.
    jpegKopf[5] = char(0x01);
    std::string bmpLuege = bmp;  // claims more rows than the file holds
    // The height stands at byte 22, behind the 14-byte file header, the header size and the width.
    // Read with 2000 rows, the pixel data ends far too early.
    Le32Setzen(bmpLuege, 22, 2000);
    std::string icoZahl = ico;  // directory promises three images
    // Byte 4 is the low byte of the image count. The entries two and three would lie where the
    // first image's data is.
    icoZahl[4] = 3;
    std::string icoVersatz = ico;  // image offset beyond the file
    Le32Setzen(icoVersatz, 18, 1 << 20);
    std::string icoKopf = ico;  // an image header of no known size
    // The directory holds the image's offset at 18, and the first field there is the size of the
    // image's own header, which is set to 20.
    Le32Setzen(icoKopf, Le32(ico, 18), 20);
    std::string bmpJpeg = BmpDatei(4, 4, 24, 4, jpeg);  // a JPEG inside, for printers
    std::string bmpKopf = bmp;                          // a header of no known size
    Le32Setzen(bmpKopf, 14, 20);

    const struct {
        const char* name;
        BildArt art;
        std::string inhalt;
        // A part of the expected message, not the whole. The kind is passed to the reader
        // explicitly, so a file of another kind must be refused by the reader for the kind asked
        // for.
        const char* grund;
    } faelle[] = {
        {"abgeschnitten.jpg", BildArt::Jpeg, jpeg.substr(0, (daten + jpeg.size()) / 2), "abgeschnitten"},
        {"ende.jpg", BildArt::Jpeg, jpegEnde, "fehlerhaft"},
        {"kaputt.jpg", BildArt::Jpeg, jpegKaputt, "fehlerhaft"},
        {"kopf.jpg", BildArt::Jpeg, jpegKopf, "fehlerhaft"},
        {"text.jpg", BildArt::Jpeg, "Hallo, das ist kein Bild.\n", "kein JPEG-Bild"},
        {"leer.jpg", BildArt::Jpeg, "", "leer"},
        {"bmp-als.jpg", BildArt::Jpeg, bmp, "kein JPEG-Bild"},
        {"luege.bmp", BildArt::Bmp, bmpLuege, "abgeschnitten"},
        {"abgeschnitten.bmp", BildArt::Bmp, bmp.substr(0, bmp.size() / 2), "abgeschnitten"},
        {"leer.bmp", BildArt::Bmp, "", "leer"},
        {"jpeg-als.bmp", BildArt::Bmp, jpeg, "kein BMP-Bild"},
        {"jpeg-in.bmp", BildArt::Bmp, bmpJpeg,
         "Bilder mit 24 Bit je Pixel und Kompression 4 werden nicht unterstützt"},
        {"kopf.bmp", BildArt::Bmp, bmpKopf, "der Kopf der Datei ist falsch"},
        {"leer-breit.bmp", BildArt::Bmp, BmpDatei(0, 4, 24, 0, ""), "das Bild hat keine Pixel"},
        {"abgeschnitten.png", BildArt::Png, png.substr(0, png.size() / 2), "fehlerhaft"},
        {"zahl.ico", BildArt::Ikone, icoZahl, "fehlerhaft"},
        {"versatz.ico", BildArt::Ikone, icoVersatz, "fehlerhaft"},
        {"abgeschnitten.ico", BildArt::Ikone, ico.substr(0, 30), "fehlerhaft"},
        {"kopf.ico", BildArt::Ikone, icoKopf, "fehlerhaft"},
        {"text.ico", BildArt::Ikone, "Hallo, das ist kein Bild.\n", "kein Icon"},
    };
    // The bitmap starts with a recognisable content so that a partial write would be seen.
    const Bitmap vorher = Verlauf(7, 5);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DateiSchreiben(Pfad(f.name), f.inhalt);
        Bitmap ziel = vorher;
        try {
            // BildLesen runs first as the argument; when it throws, BildAufBitmap is not entered
            // and the bitmap is not touched.
            BildAufBitmap(BildLesen(Pfad(f.name), f.art), ziel);
            ADD_FAILURE() << "read as " << ziel.Width() << "x" << ziel.Height();
        } catch (const BildFehler& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + Pfad(f.name) + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(f.grund), std::string::npos) << e.what();
        }
        EXPECT_TRUE(GleicheBitmap(ziel, vorher));
    }
    EXPECT_THROW(BildLesen(Pfad("fehlt.jpg"), BildArt::Jpeg), BildFehler);
    EXPECT_THROW(BildLesen(Pfad("fehlt.bmp"), BildArt::Bmp), BildFehler);
}

// Qt's decoder of the same file is the yardstick for colours, alpha and opacity. Where Qt refuses
// a variant, the result of an equivalent file that was compared with Qt takes its place.
TEST_F(BildDateiTest, BmpIsDecodedAsQtDecodesIt) {
    const Bitmap verlauf = Verlauf(13, 9);
    QImage mono = BitmapAlsQImage(verlauf).convertToFormat(QImage::Format_Mono);
    QImage indiziert = BitmapAlsQImage(verlauf).convertToFormat(QImage::Format_Indexed8);
    Ablegen(mono, Pfad("1bit.bmp"), "bmp");
    Ablegen(indiziert, Pfad("8bit.bmp"), "bmp");
    Ablegen(BitmapAlsQImage(verlauf), Pfad("24bit.bmp"), "bmp");
    // 5 x 3 at 4 bits (rows padded to 4 bytes) and 32 bits, stored top row first in the second.
    DateiSchreiben(
        Pfad("4bit.bmp"),
        BmpDatei(5, 3, 4, 0, Bytes({0x01, 0x23, 0x40, 0, 0x44, 0x33, 0x20, 0, 0x12, 0x34, 0x10, 0}),
                 kTestPalette));
    std::string rgbx;
    // The fourth byte is 0x55 and not 0: in uncompressed 32-bit pixels without an alpha mask it
    // must not be taken for transparency.
    for (int i = 0; i < 5 * 3; ++i) rgbx += Bytes({i * 16, 255 - i * 8, i * 3, 0x55});
    std::string obenZuerst = BmpDatei(5, 3, 32, 0, rgbx);
    // A negative height means that the top row is stored first; the rows themselves are written as
    // before.
    Le32Setzen(obenZuerst, 22, std::uint32_t(-3));
    DateiSchreiben(Pfad("32bit.bmp"), obenZuerst);
    // 16 bits: 5-5-5 uncompressed, 5-6-5 in bit fields; 32 bits in bit fields of another order.
    std::string p16, p32;
    for (int i = 0; i < 5 * 3; ++i)
        p16 += Bytes({i * 17 + 3, i * 9}), p32 += Bytes({i * 16, 200 - i * 3, i * 7, 9});
    // The loop gives 30 bytes, but a row of five 16-bit pixels takes 10 bytes and 2 of padding.
    // The sixth pair of a row is thus skipped, the second row starts with pair 6, and the zeros
    // also supply the last two pixels of the third row.
    p16 += Bytes({0, 0, 0, 0, 0, 0});  // three rows of 12 bytes
    DateiSchreiben(Pfad("16bit.bmp"), BmpDatei(5, 3, 16, 0, p16));
    std::string felder16 = BmpDatei(5, 3, 16, 3, Bytes({0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}) + p16);
    // The three masks of 4 bytes stand between header and pixels, so the pixel offset moves from
    // 54 to 66.
    Le32Setzen(felder16, 10, 54 + 12);
    DateiSchreiben(Pfad("felder16.bmp"), felder16);
    // Red takes byte 0 of a pixel, green byte 1 and blue byte 3; byte 2 belongs to no field. A
    // reader that assumed the common order would give other colours.
    std::string felder32 =
        BmpDatei(5, 3, 32, 3, Bytes({0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0}) + p32);
    Le32Setzen(felder32, 10, 54 + 16);
    DateiSchreiben(Pfad("felder32.bmp"), felder32);
    // 8 x 4 RLE8: runs, an absolute stretch, the end; RLE4 with both index runs. (Qt leaves
    // the pixels a move skips unset, so they are compared elsewhere.)
    DateiSchreiben(
        Pfad("rle8.bmp"),
        BmpDatei(8, 4, 8, 1, Bytes({8, 1, 0, 0, 0, 3, 1, 2, 3, 0, 5, 4, 0, 0, 8, 2, 0, 0, 2, 0, 6, 3, 0, 1}),
                 kTestPalette));
    // An RLE4 count means pixels, not bytes: 8, 0x12 gives the indices 1 and 2 in turn over the
    // full row. The absolute stretch 0, 8 takes four bytes for its eight pixels, which is an even
    // number and needs no fill byte.
    DateiSchreiben(
        Pfad("rle4.bmp"),
        BmpDatei(8, 3, 4, 2,
                 Bytes({8, 0x12, 0, 0, 0, 8, 0x01, 0x23, 0x30, 0x21, 0, 0, 4, 0x33, 4, 0x11, 0, 1}),
                 kTestPalette));
    // Headers of 108 bytes with masks, alpha among them: bit fields of 8-8-8-8, 1-5-5-5,
    // 4-4-4-4 and fields with a gap or none at all; uncompressed 32 bits take only the
    // alpha mask, 16 bits none.
    std::string a32, a16;
    // The alpha bytes run in steps of 18 from 0 to 252, so not one of these pixels is opaque when
    // the top byte is read as alpha.
    for (int i = 0; i < 5 * 3; ++i)
        a32 += Bytes({i * 16, 200 - i * 3, i * 7, i * 18}), a16 += Bytes({i * 37 + 3, i * 29});
    a16 += Bytes({0, 0, 0, 0, 0, 0});
    DateiSchreiben(Pfad("v4-8888.bmp"), BmpMitMasken(5, 3, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, a32));
    // Without bit fields the colour masks are to be ignored, so they name a wrong order here: a
    // reader that used them would differ from Qt.
    DateiSchreiben(Pfad("v4-32-rgb.bmp"), BmpMitMasken(5, 3, 32, 0, {0xFF, 0, 0xFF00, 0xFF000000}, a32));
    DateiSchreiben(Pfad("v4-32-rgb-deckend.bmp"), BmpMitMasken(5, 3, 32, 0, {0, 0, 0, 0}, a32));
    DateiSchreiben(Pfad("v4-1555.bmp"), BmpMitMasken(5, 3, 16, 3, {0x7C00, 0x03E0, 0x1F, 0x8000}, a16));
    DateiSchreiben(Pfad("v4-4444.bmp"), BmpMitMasken(5, 3, 16, 3, {0xF00, 0xF0, 0xF, 0xF000}, a16));
    DateiSchreiben(Pfad("v4-16-rgb.bmp"), BmpMitMasken(5, 3, 16, 0, {0xF800, 0x7E0, 0x1F, 0x8000}, a16));
    // In binary 0xB0 is 10110000 and 0xD3 is 11010011: red and blue have zero bits inside their
    // fields, and green has no bits at all.
    DateiSchreiben(Pfad("v4-luecke.bmp"),
                   BmpMitMasken(5, 3, 32, 3, {0xB00000, 0, 0x0000D3, 0x80000000}, a32));
    // The 64-byte header of the other kind has no masks where the long ones have them.
    DateiSchreiben(Pfad("os2-32.bmp"), BmpMitMasken(5, 3, 32, 0, {0, 0, 0, 0xFF000000}, a32, 64));
    DateiSchreiben(Pfad("v5-8888.bmp"),
                   BmpMitMasken(5, 3, 32, 3, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, a32, 124));
    // Alpha bit fields: four masks behind a 40-byte header, or inside a long one.
    std::string alphaHinten =
        BmpDatei(5, 3, 32, 6, Bytes({0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF}) + a32);
    // Four masks instead of three put the pixels at 54 + 16 = 70. The masks are those of
    // v4-8888.bmp, and so are the pixels, which is why the two files can be compared below.
    Le32Setzen(alphaHinten, 10, 54 + 16);
    DateiSchreiben(Pfad("alpha-40.bmp"), alphaHinten);
    DateiSchreiben(Pfad("alpha-v4.bmp"),
                   BmpMitMasken(5, 3, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, a32));
    // The ASSERTs leave just this lambda, so a mismatch in one file does not keep the next ones
    // from being compared.
    const auto wieQt = [&](const char* name) {
        SCOPED_TRACE(name);
        const QImage qt(QString::fromStdString(Pfad(name)), "bmp");
        ASSERT_FALSE(qt.isNull());
        const Bild bild = BildDateiLesen(Pfad(name));
        // The colours are compared as stored, also behind transparent pixels, so the reader must
        // not blend them with a background.
        EXPECT_TRUE(GleicheBitmap(bild.Farben(), QImageAlsBitmap(qt)));
        const QImage argb = qt.convertToFormat(QImage::Format_ARGB32);
        // Opacity is worked out from the pixels: one alpha below 255 is enough to make the
        // expected answer false.
        bool deckend = true;
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) {
                ASSERT_EQ(bild.Alpha(x, y), qAlpha(argb.pixel(x, y))) << x << "," << y;
                deckend = deckend && qAlpha(argb.pixel(x, y)) == 255;
            }
        EXPECT_EQ(bild.Deckend(), deckend);
    };
    for (const char* name :
         {"1bit.bmp", "4bit.bmp", "8bit.bmp", "16bit.bmp", "felder16.bmp", "24bit.bmp", "32bit.bmp",
          "felder32.bmp", "rle8.bmp", "rle4.bmp", "v4-8888.bmp", "v4-32-rgb.bmp", "v4-32-rgb-deckend.bmp",
          "v4-1555.bmp", "v4-4444.bmp", "v4-16-rgb.bmp", "v4-luecke.bmp", "os2-32.bmp", "v5-8888.bmp"})
        wieQt(name);
    // Alpha bit fields, which Qt's reader refuses, give what bit fields with an alpha mask give.
    const Bild v4 = BildDateiLesen(Pfad("v4-8888.bmp"));
    for (const char* name : {"alpha-40.bmp", "alpha-v4.bmp"}) {
        SCOPED_TRACE(name);
        const Bild bild = BildDateiLesen(Pfad(name));
        EXPECT_TRUE(GleicheBitmap(bild.Farben(), v4.Farben()));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(bild.Alpha(x, y), v4.Alpha(x, y)) << x << "," << y;
    }
    // Only these stay opaque; the others carry transparency.
    for (const char* name : {"v4-32-rgb-deckend.bmp", "v4-16-rgb.bmp", "os2-32.bmp"})
        EXPECT_TRUE(BildDateiLesen(Pfad(name)).Deckend()) << name;
    for (const char* name : {"v4-8888.bmp", "v4-32-rgb.bmp", "v4-1555.bmp", "v4-4444.bmp", "v5-8888.bmp",
                             "alpha-40.bmp", "alpha-v4.bmp"})
        EXPECT_FALSE(BildDateiLesen(Pfad(name)).Deckend()) << name;
}

// Qt's reader makes fields wider than 8 bits black; they give their top 8 bits.
TEST_F(BildDateiTest, BmpFieldsWiderThanEightBitsGiveTheirTopBits) {
    // 10-10-10 colours with 2 bits alpha, and 16-bit fields (blue in the top half).
    const std::uint32_t zehn[] = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
    std::string p10, p16;
    // The shift by 24 needs no mask, since the value is unsigned and has 32 bits.
    const auto le32 = [](std::uint32_t v) {
        return Bytes({int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24)});
    };
    for (int i = 0; i < 4; ++i) {
        // The factors keep the values within their fields: red ends at 907 and blue at 195, green
        // falls from 1023 to 690, and i from 0 to 3 fills the 2 bits of alpha.
        const std::uint32_t r = std::uint32_t(i * 300 + 7), g = std::uint32_t(1023 - i * 111),
                            b = std::uint32_t(i * 64 + 3);
        p10 += le32(r << 20 | g << 10 | b | std::uint32_t(i) << 30);
        // Red is the low half and blue the high half. Both stay below 65536 for the four pixels,
        // so neither spills into the other.
        p16 += le32(std::uint32_t(i * 16000 + 255) | std::uint32_t(65535 - i * 9000) << 16);
    }
    DateiSchreiben(Pfad("zehn.bmp"), BmpMitMasken(4, 1, 32, 3, {zehn[0], zehn[1], zehn[2], zehn[3]}, p10));
    DateiSchreiben(Pfad("sechzehn.bmp"), BmpMitMasken(4, 1, 32, 3, {0x0000FFFF, 0, 0xFFFF0000, 0}, p16));
    const Bild bild10 = BildDateiLesen(Pfad("zehn.bmp")), bild16 = BildDateiLesen(Pfad("sechzehn.bmp"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int r = i * 300 + 7, g = 1023 - i * 111, b = i * 64 + 3;
        // From 10 bits to 8 the lowest two are dropped: for i = 1 the values 307, 912 and 67
        // become 76, 228 and 16.
        EXPECT_EQ(bild10.Farben().Pixel(i, 0), TColor((r >> 2) | (g >> 2) << 8 | (b >> 2) << 16));
        // The two bits are shifted and not stretched, so the highest value 3 gives 192 and not
        // 255.
        EXPECT_EQ(bild10.Alpha(i, 0), i << 6);  // 2 bits go up as Qt takes them
        // For i = 1 the 16-bit values 16255 and 56535 give the high bytes 63 and 220. Green has
        // the mask 0 and must stay 0.
        EXPECT_EQ(bild16.Farben().Pixel(i, 0),
                  TColor((i * 16000 + 255) >> 8 | ((65535 - i * 9000) >> 8) << 16));
        EXPECT_TRUE(bild16.Deckend());
    }
}

// A PNG of w x h with the colour type, depth and interlacing given; sample i of the
// picture is (i * 37 + x * 11 + y * 5) masked to the depth.
void PngAnlegen(const std::string& pfad, int w, int h, int art, int tiefe, bool verschraenkt,
                bool transparenz = false) {
    // libpng is used directly because the tests need depths, colour types and interlacing chosen
    // one by one.
    std::FILE* f = std::fopen(pfad.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), tiefe, art,
                 verschraenkt ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The sixteen entries match the 4-bit depth of the palette cases. With transparency their
    // alpha runs in steps of 17 from 0 to 255, so both ends and the values between occur.
    if (art == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        png_byte deckung[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = {png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 5)},
            deckung[i] = png_byte(i * 17);
        png_set_PLTE(png, info, palette, 16);
        if (transparenz) png_set_tRNS(png, info, deckung, 16, nullptr);
    }
    // Writes the chunks set so far, so palette and transparency have to be set before it.
    png_write_info(png, info);
    const int kanaele = png_get_channels(png, info);
    const int maske = tiefe == 16 ? 0xFFFF : (1 << tiefe) - 1;
    // Two bytes per sample are enough for the greatest depth; libpng reads as much of a row as the
    // format needs. The zeros matter for the small depths, whose samples are joined in with OR.
    std::vector<std::vector<png_byte>> zeilen(std::size_t(h),
                                              std::vector<png_byte>(std::size_t(w) * kanaele * 2));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < kanaele; ++k) {
                // The fourth channel gets y * 40 more, so alpha changes strongly from row to row:
                // at x = 1, y = 1 and 8 bits, i is 7 and the value (259 + 11 + 5 + 40) & 255 = 59.
                const int i = x * kanaele + k,
                          wert = (i * 37 + x * 11 + y * 5 + (k == 3 ? y * 40 : 0)) & maske;
                // Samples of 16 bits go in with the high byte first. Below 8 bits the leftmost
                // sample takes the high bits: at 4 bits sample 2 goes into byte 1 shifted by 4 and
                // sample 3 into the same byte unshifted.
                auto& z = zeilen[std::size_t(y)];
                if (tiefe == 16)
                    z[std::size_t(2 * i)] = png_byte(wert >> 8), z[std::size_t(2 * i + 1)] = png_byte(wert);
                else if (tiefe == 8)
                    z[std::size_t(i)] = png_byte(wert);
                else
                    z[std::size_t(i * tiefe / 8)] |= png_byte(wert << (8 - tiefe - i * tiefe % 8));
            }
    // Gives seven passes for Adam7 and one without interlacing. The full set of rows is handed
    // over in each pass, and libpng picks the pixels that belong to it.
    const int durchgaenge = png_set_interlace_handling(png);
    for (int d = 0; d < durchgaenge; ++d)
        for (auto& z : zeilen) png_write_row(png, z.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST_F(BildDateiTest, PngIsDecodedAsQtDecodesIt) {
    const struct {
        const char* name;
        int art, tiefe;
        bool verschraenkt, transparenz;
        // The size most cases use. The small interlaced ones replace it, because with so few
        // columns or rows some passes are empty.
        int w = 13, h = 9;
    } faelle[] = {
        {"rgb.png", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgba.png", PNG_COLOR_TYPE_RGBA, 8, false, false},
        {"rgba16.png", PNG_COLOR_TYPE_RGBA, 16, false, false},
        {"rgb16-verschraenkt.png", PNG_COLOR_TYPE_RGB, 16, true, false},
        {"rgba-verschraenkt.png", PNG_COLOR_TYPE_RGBA, 8, true, false},
        {"grau.png", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grau2.png", PNG_COLOR_TYPE_GRAY, 2, false, false},
        {"grau-alpha.png", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, false},
        {"palette4.png", PNG_COLOR_TYPE_PALETTE, 4, false, false},
        {"palette-trns.png", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        // interlaced, with passes that hold no pixels
        {"palette-trns-verschraenkt.png", PNG_COLOR_TYPE_PALETTE, 4, true, true, 9, 2},
        {"rgba-verschraenkt-1x1.png", PNG_COLOR_TYPE_RGBA, 8, true, false, 1, 1},
        {"rgba-verschraenkt-1x9.png", PNG_COLOR_TYPE_RGBA, 16, true, false, 1, 9},
        {"grau-verschraenkt-6x1.png", PNG_COLOR_TYPE_GRAY, 8, true, false, 6, 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        PngAnlegen(Pfad(f.name), f.w, f.h, f.art, f.tiefe, f.verschraenkt, f.transparenz);
        const QImage qt(QString::fromStdString(Pfad(f.name)), "png");
        ASSERT_FALSE(qt.isNull());
        const Bild bild = BildDateiLesen(Pfad(f.name));
        EXPECT_TRUE(GleicheBitmap(bild.Farben(), QImageAlsBitmap(qt)));
        // Qt is asked for the channel, not for pixel values. The two agree here because in each of
        // these pictures with alpha the first pixel is already not opaque.
        EXPECT_EQ(bild.Deckend(), !qt.hasAlphaChannel());
        const QImage argb = qt.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                ASSERT_EQ(bild.Alpha(x, y), qAlpha(argb.pixel(x, y))) << x << "," << y;
    }
}

TEST_F(BildDateiTest, HostileFilesAreRefusedNamingTheFileAndTheReason) {
    // The limit is lowered to 10000 pixels, so 101 x 100 = 10100 is over it with small test files.
    // The expected text names the size and the limit.
    const PixelGrenzeAufZeit grenze(100 * 100);
    const std::string zuGross = "ist zu groß: 101 x 100 Pixel, erlaubt sind höchstens 10000 Pixel";
    const std::string abgeschnitten = "abgeschnitten";

    Ablegen(BitmapAlsQImage(Verlauf(8, 8)), Pfad("klein.png"), "png");
    // The header claims 101 x 100 while the data is that of 8 x 8 pixels. The answer must be about
    // the size, so it has to come from the header before missing data is noticed.
    const std::string png = PngGroesse(DateiLesen(Pfad("klein.png")), 101, 100);
    JpegSchreiben(Bloecke(16, 16), Pfad("klein.jpg"));
    JpegSchreiben(Bloecke(16, 16), Pfad("klein-p.jpg"), {90, true, JpegOptionen::Farbraum::Farbe});
    Ablegen(Ikone(16, 16, 0xFF00FF00u), Pfad("klein.ico"), "ico");
    std::string ico = DateiLesen(Pfad("klein.ico"));  // its image's own header holds the size
    // Width and height stand 4 and 8 bytes into the image's own header. An icon's height counts
    // the colour rows and the mask rows, so 200 stands for 100 visible rows and the message says
    // 101 x 100.
    Le32Setzen(ico, Le32(ico, 18) + 4, 101);
    Le32Setzen(ico, Le32(ico, 18) + 8, 200);
    // An icon holding a PNG.
    std::string icoPng = ico.substr(0, 22) + png;
    // The entry's size must fit the PNG. Its offset can stay, since the image of a single icon
    // starts at 6 + 16 = 22, just where the PNG was appended.
    Le32Setzen(icoPng, 14, std::uint32_t(png.size()));

    // 4 x 3 RLE8 pictures: whole rows end with 0 0, the picture with 0 1.
    const std::string zeile = Bytes({4, 1, 0, 0});
    const auto rle8 = [&](const std::string& laeufe) { return BmpDatei(4, 3, 8, 1, laeufe, kTestPalette); };
    std::string link = Pfad("schleife-a.png");
    // The two links point at each other. The first may name a target that does not exist yet, so
    // the order does not matter.
    ASSERT_EQ(symlink(Pfad("schleife-b.png").c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(link.c_str(), Pfad("schleife-b.png").c_str()), 0);
    fs::create_directories(Pfad("ordner.png"));

    const struct {
        const char* name;
        // Empty means that no file is written, because the name stands for a link, a folder or
        // something that is missing; leer.png is the exception and really is an empty file.
        std::string inhalt;
        std::string grund;
        // Whether the exception must be a BildZuGross, so that callers can tell a picture over the
        // limit from a broken one.
        bool zuGross;
    } faelle[] = {
        {"rle-ende.bmp", rle8(zeile + Bytes({0, 1})), abgeschnitten, false},
        {"rle-kurz.bmp", rle8(zeile + zeile), abgeschnitten, false},
        {"rle-letzte.bmp", rle8(zeile + zeile + Bytes({0, 1})), abgeschnitten, false},
        {"rle-ueberlauf.bmp", rle8(zeile + Bytes({5, 2, 0, 0}) + zeile + Bytes({0, 1})),
         "ein Lauf reicht über das Ende seiner Zeile", false},
        {"rle-strecke.bmp", rle8(zeile + Bytes({2, 2, 0, 3, 1, 2, 3, 0}) + zeile + Bytes({0, 1})),
         "ein Lauf reicht über das Ende seiner Zeile", false},
        {"rle4-ueberlauf.bmp", BmpDatei(4, 1, 4, 2, Bytes({6, 0x12, 0, 1}), kTestPalette),
         "ein Lauf reicht über das Ende seiner Zeile", false},
        {"rle-sprung.bmp", rle8(zeile + Bytes({0, 2, 0, 5})), "ein Sprung führt aus dem Bild", false},
        {"rle-danach.bmp", rle8(zeile + zeile + zeile + zeile), "Pixel nach der letzten Zeile", false},
        {"gross.bmp", BmpKopf(101, 100), zuGross, true},
        {"gross-rle.bmp", BmpDatei(101, 100, 8, 1, Bytes({0, 1}), kTestPalette), zuGross, true},
        {"gross.png", png, zuGross, true},
        {"gross.jpg", JpegGroesse(DateiLesen(Pfad("klein.jpg")), 101, 100), zuGross, true},
        {"gross-p.jpg", JpegGroesse(DateiLesen(Pfad("klein-p.jpg")), 101, 100), zuGross, true},
        {"gross.ico", ico, zuGross, true},
        {"gross-png.ico", icoPng, zuGross, true},
        {"leer.png", "", "die Datei ist leer", false},
        {"text.png", "Hallo, das ist kein Bild.\n", "kein BMP-, JPEG-, PNG- oder Ikonen-Bild", false},
        {"schleife-a.png", {}, "die symbolischen Verweise auf die Datei bilden eine Schleife", false},
        {"fehlt.png", {}, "die Datei gibt es nicht", false},
        {"ordner.png", {}, "das ist ein Ordner", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        if (!f.inhalt.empty() || std::string(f.name) == "leer.png") DateiSchreiben(Pfad(f.name), f.inhalt);
        try {
            // No kind is passed here, so recognising it belongs to what is tested; text under the
            // name text.png is refused as none of the known kinds.
            BildDateiLesen(Pfad(f.name));
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // The caught reference still has its dynamic type, so the cast checks both directions:
            // a size error must be a BildZuGross and another error must not be.
            EXPECT_EQ(dynamic_cast<const BildZuGross*>(&e) != nullptr, f.zuGross) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"" + Pfad(f.name) + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(f.grund), std::string::npos) << e.what();
        }
    }
    // At the limit itself they are read.
    DateiSchreiben(Pfad("rand.bmp"),
                   BmpDatei(100, 100, 8, 1, Bytes({0, 2, 0, 99, 100, 1, 0, 1}), kTestPalette));
    // 100 x 100 is exactly 10000 and still allowed. The data moves up 99 rows and then writes one
    // run of 100; as BMP rows start at the bottom, that run is the top row, y = 0.
    const Bild rand = BildDateiLesen(Pfad("rand.bmp"));
    EXPECT_EQ(rand.Farben().Pixel(7, 0), TColor(0x0000FF));
    EXPECT_EQ(rand.Farben().Pixel(7, 50), TColor(0));  // skipped by the move: palette colour 0
}

// Inputs on which the fuzzer once found a fault: each is read or refused as a file,
// which the sanitizer build checks.
TEST(BildDateiFunde, AreReadOrRefused) {
    int anzahl = 0;
    for (const auto& e : fs::directory_iterator(fs::path(FARO_TEST_SOURCE_DIR) / "fuzz" / "bild-funde")) {
        SCOPED_TRACE(e.path().string());
        const std::string bytes = DateiLesen(e.path().string());
        try {
            // The bytes are read from memory and the path is handed over as a name for the
            // messages, which is what the two handlers look for.
            const Bild bild = BildAusSpeicherLesen(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                   bytes.size(), e.path().string());
            EXPECT_GT(bild.Width(), 0);
        } catch (const BildFehler& f) {
            EXPECT_NE(std::string(f.what()).find(e.path().string()), std::string::npos);
        } catch (const BildZuGross& f) {
            EXPECT_NE(std::string(f.what()).find(e.path().string()), std::string::npos);
        }
        ++anzahl;
    }
    // An empty folder would let the loop pass without having read anything.
    EXPECT_GT(anzahl, 0);
}

// The mean colour of each s x s block of the top-left nx x ny blocks.
std::vector<TColor> Blockmittel(const Bitmap& b, int s, int nx, int ny) {
    std::vector<TColor> mittel;
    for (int by = 0; by < ny * s; by += s)
        for (int bx = 0; bx < nx * s; bx += s) {
            // For s = 16 a sum reaches at most 256 * 255 = 65280, far inside an int.
            int summe[3] = {};
            for (int y = by; y < by + s; ++y)
                for (int x = bx; x < bx + s; ++x)
                    for (int k = 0; k < 3; ++k) summe[k] += int(b.Pixel(x, y) >> (8 * k) & 0xFF);
            TColor c = 0;
            // Half the pixel count is added to round to nearest: a sum of 1000 over 256 pixels
            // gives 1128 / 256 = 4.
            for (int k = 0; k < 3; ++k) c |= TColor((summe[k] + s * s / 2) / (s * s)) << (8 * k);
            mittel.push_back(c);
        }
    return mittel;
}

// A reduced decode must pick the strongest reduction that still covers the size asked for, and its
// colours must match those of the full decode.
TEST_F(BildDateiTest, JpegAtReducedScaleCoversTheSizeAskedAndKeepsItsColours) {
    JpegSchreiben(Verlauf(403, 301), Pfad("verlauf.jpg"), {92, false, JpegOptionen::Farbraum::Farbe});
    JpegSchreiben(Bloecke(403, 301), Pfad("bloecke.jpg"), {92, true, JpegOptionen::Farbraum::Farbe});
    const struct {
        int breite, hoehe;  // asked for
        // Sides are rounded up: at 8, 403 x 301 becomes 51 x 38, so 51 x 38 can still use it and
        // 52 x 38 needs 4. At 4 it is 101 x 76, so a height of 77 alone forces 2. More than the
        // full size gives 1, without enlarging.
        int teiler;         // the scale that must be chosen
    } faelle[] = {{51, 38, 8}, {52, 38, 4},  {101, 76, 4},  {102, 10, 2},
                  {60, 77, 2}, {203, 10, 1}, {403, 301, 1}, {900, 900, 1}};
    for (const char* name : {"verlauf.jpg", "bloecke.jpg"}) {
        const Bild voll = BildDateiLesen(Pfad(name));
        ASSERT_EQ(voll.Width(), 403);
        for (const auto& f : faelle) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(f.breite) + "x" + std::to_string(f.hoehe));
            LeseOptionen optionen;
            // The callback receives the picture's full size and returns the least size wanted.
            optionen.Mindestgroesse = [&](int breite, int hoehe) {
                EXPECT_EQ(breite, 403);
                EXPECT_EQ(hoehe, 301);
                return std::pair{f.breite, f.hoehe};
            };
            const Bild klein = BildDateiLesen(Pfad(name), optionen);
            EXPECT_EQ(klein.Width(), (403 + f.teiler - 1) / f.teiler);
            EXPECT_EQ(klein.Height(), (301 + f.teiler - 1) / f.teiler);
            // The wish is capped at the full size, since the case of 900 x 900 cannot be met.
            EXPECT_GE(klein.Width(), std::min(f.breite, 403));
            EXPECT_GE(klein.Height(), std::min(f.hoehe, 301));
            // Means over the same 16 x 16 area of the full picture stay within 12 of 255: the
            // full decode smooths the halved chroma across the blocks' edges, the scaled one less.
            const std::vector<TColor> gross = Blockmittel(voll.Farben(), 16, 403 / 16, 301 / 16);
            const std::vector<TColor> reduziert =
                Blockmittel(klein.Farben(), 16 / f.teiler, 403 / 16, 301 / 16);
            // The worst block is gathered first, so a bad scale gives one failure with its size
            // and not hundreds.
            int schlimmste = 0;
            for (std::size_t i = 0; i < gross.size(); ++i)
                schlimmste = std::max(schlimmste, Abstand(gross[i], reduziert[i]));
            EXPECT_LE(schlimmste, 12);
        }
    }
}

// Alpha 0, 100 and 255 must come back exactly from both formats. The colour is compared at the
// opaque red pixel, which is 0x0000FF as a TColor.
TEST_F(BildDateiTest, AlphaSurvivesTheEntry) {
    QImage bild(6, 4, QImage::Format_ARGB32);
    bild.fill(qRgba(0, 0, 0, 0));
    bild.setPixel(2, 1, qRgba(255, 0, 0, 255));
    bild.setPixel(3, 1, qRgba(0, 0, 255, 100));
    Ablegen(bild, Pfad("a.png"), "png");
    Ablegen(bild, Pfad("a.ico"), "ico");
    for (const char* name : {"a.png", "a.ico"}) {
        SCOPED_TRACE(name);
        const Bild gelesen = BildDateiLesen(Pfad(name));
        ASSERT_FALSE(gelesen.Deckend());
        EXPECT_EQ(gelesen.Alpha(0, 0), 0);
        EXPECT_EQ(gelesen.Alpha(2, 1), 255);
        EXPECT_EQ(gelesen.Alpha(3, 1), 100);
        EXPECT_EQ(gelesen.Farben().Pixel(2, 1), TColor(0x0000FF));
    }
}

}  // namespace
