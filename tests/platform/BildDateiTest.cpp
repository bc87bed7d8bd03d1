/*
 * Writes picture files into a test folder, sound ones and deliberately damaged ones, and checks
 * what the picture reader makes of them. The helpers write files through Qt, join icons and patch
 * sizes into headers at fixed byte offsets, so a change of layout in one of them has to be
 * followed by the tests that poke the same bytes. A test then asks BildArtErkennen for the kind,
 * or sends the file through BildLesen and BildAufBitmap into a Bitmap and compares the pixels.
 * Where reading must be refused, the exception's text is checked and the target bitmap has to be
 * as it was before.
 */
#include "BildDatei.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <cstring>
#include <functional>

#include "BitmapBild.h"
#include "JpegSchreiber.h"
#include "Testdateien.h"

namespace {

// The format is passed explicitly, so the extension has no say in what is written. ASSERT_TRUE
// leaves just this helper: after a failed write the calling test is marked failed but runs on.
void Ablegen(const QImage& bild, const std::string& pfad, const char* format) {
    QImageWriter w(QString::fromStdString(pfad), format);
    ASSERT_TRUE(w.write(bild)) << w.errorString().toStdString();
}

// Copies four bytes in the host's own order, which matches the little-endian fields of BMP and ICO
// on a little-endian machine. memcpy allows an unaligned offset; at + 4 must not exceed the
// string's size.
std::uint32_t Le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
void Le32Setzen(std::string& s, std::size_t at, std::uint32_t v) {
    std::memcpy(s.data() + at, &v, 4);
}

// One icon file from several single-image ones, with the directory rebuilt.
std::string IkonenVereinen(const std::vector<std::string>& einzeln) {
    // The length 4 is needed because the literal begins with a zero byte: without it the string
    // would end up empty. The bytes are the reserved word 0 and the type 1, an icon.
    std::string kopf("\0\0\1\0", 4), verzeichnis, daten;
    // The count is a 16-bit field, written as its low byte and a zero high byte, which is enough
    // for 255 images.
    kopf += char(einzeln.size()), kopf += '\0';
    // Image data begins after the 6-byte header and one 16-byte entry per image: for three images
    // at 6 + 48 = 54.
    std::size_t versatz = 6 + 16 * einzeln.size();
    for (const std::string& ico : einzeln) {
        // A single-image file has its entry at byte 6. Within an entry the data size stands at 8
        // and the data offset at 12, hence 14 and 18 in the file.
        std::string eintrag = ico.substr(6, 16);
        const std::string bild = ico.substr(Le32(ico, 18), Le32(ico, 14));
        // Has to happen before daten grows by this image, or the offset would point at the image's
        // end. The entry's other fields stay valid, since they describe the image and not its
        // place.
        Le32Setzen(eintrag, 12, std::uint32_t(versatz + daten.size()));
        verzeichnis += eintrag;
        daten += bild;
    }
    return kopf + verzeichnis + daten;
}

QImage Ikone(int w, int h, QRgb farbe) {
    QImage bild(w, h, QImage::Format_ARGB32);
    bild.fill(farbe);
    return bild;
}

// A BMP file header and info header for an uncompressed 24-bit picture, without pixels.
std::string BmpKopf(std::int32_t w, std::int32_t h) {
    // 14 bytes of file header and 40 of info header make 54. Fields not set below stay zero, among
    // them the compression, where 0 means uncompressed.
    std::string s(54, '\0');
    s[0] = 'B', s[1] = 'M';
    // The sum is unsigned and wraps: 100000 x 100000 needs 30000000000 bytes of pixels, and with
    // the headers 4230196278 is stored. The sizes that matter to the tests are the ones at 18 and
    // 22.
    Le32Setzen(s, 2, 54 + std::uint32_t(w) * 3 * std::uint32_t(h));
    Le32Setzen(s, 10, 54);
    Le32Setzen(s, 14, 40);
    Le32Setzen(s, 18, std::uint32_t(w));
    Le32Setzen(s, 22, std::uint32_t(h));
    s[26] = 1, s[28] = 24;
    return s;
}

// Bitwise CRC-32 as PNG uses it: start value with all bits set, reflected polynomial, result
// inverted. An empty range gives 0.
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
    // PNG stores numbers high byte first: 100000 is 0x000186A0 and goes out as 00, 01, 86, A0.
    const auto be = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = char(v >> (24 - 8 * i));
    };
    be(16, w);
    be(20, h);
    // The checksum covers the chunk type and its 13 data bytes, 17 from byte 12 on, so it is
    // computed after both sizes are in place. With a stale one a decoder could reject the file for
    // its checksum and not for its size.
    be(29, Crc32(png.data() + 12, 17));
    return png;
}

// Sets the size in a JPEG's frame header (SOF0 or SOF2).
std::string JpegGroesse(std::string jpeg, int w, int h) {
    // Starts behind the two-byte start marker and tries one byte after another, without hopping
    // from segment to segment; the first match is patched. The bound keeps i + 8 inside the
    // string.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (std::uint8_t(jpeg[i]) == 0xFF &&
            (std::uint8_t(jpeg[i + 1]) == 0xC0 || std::uint8_t(jpeg[i + 1]) == 0xC2)) {
            // Behind the marker come two length bytes and one for the precision, then height
            // before width, high byte first: 60000 is 0xEA60 and becomes EA, 60.
            jpeg[i + 5] = char(h >> 8), jpeg[i + 6] = char(h);
            jpeg[i + 7] = char(w >> 8), jpeg[i + 8] = char(w);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// The largest difference in a single channel, not a sum: 0x0000FF against 0x0008F0 differs by 15
// in the lowest byte and 8 in the next, which gives 15.
int Abstand(TColor a, TColor b) {
    int d = 0;
    for (int k = 0; k < 24; k += 8) d = std::max(d, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
    return d;
}

Bitmap Gelesen(const std::string& pfad, BildArt art) {
    Bitmap ziel;
    BildAufBitmap(BildLesen(pfad, art), ziel);
    return ziel;
}

using BildDateiTest = OrdnerTest;

// BMP, PNG and icon are lossless and must give back the exact pixels. JPEG is lossy, so its
// pictures are made of flat blocks and compared at block centres within a tolerance.
TEST_F(BildDateiTest, ReadsEveryKindAndRecognisesItByContent) {
    const Bitmap verlauf = Verlauf(13, 9);  // odd width: rows are padded
    const QImage verlaufQt = BitmapAlsQImage(verlauf);
    struct Fall {
        const char* name;
        BildArt art;
        std::function<void(const std::string&)> anlegen;
    };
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

    // 45 x 40 is no multiple of 16, so the blocks at the right and bottom edge are cut. Centres at
    // x = 8, 24, 40 and y = 8, 24 are tested; the next y would be 40, outside the picture.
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
                TColor soll = BlockFarbe(bx, by);
                if (grau) {
                    // Weighted brightness with 500 added for rounding; TColor has red in its low
                    // byte. Pure red gives (299 * 255 + 500) / 1000 = 76, and the multiplication
                    // copies it into the three channels as 0x4C4C4C.
                    const int l = (299 * int(soll & 0xFF) + 587 * int((soll >> 8) & 0xFF) +
                                   114 * int((soll >> 16) & 0xFF) + 500) /
                                  1000;
                    soll = TColor(l) * 0x010101;
                }
                const TColor ist = b.Pixel(bx * 16 + 8, by * 16 + 8);
                EXPECT_LE(Abstand(ist, soll), 8) << bx << "," << by << std::hex << " " << ist << " " << soll;
            }
        if (grau)
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 45; ++x) {
                    const TColor c = b.Pixel(x, y);
                    // The last comparison leaves c >> 16 unmasked, so a set top byte fails as
                    // well. ASSERT stops at the first bad pixel, where EXPECT could print 1800
                    // messages.
                    ASSERT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == (c >> 16)) << x << "," << y;
                }
    }
}

// Two of the names carry a picture's extension, so an answer by name would show. The single "B" is
// half of a BMP signature, and a missing file gives nullopt, not an exception.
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
    // The largest image stands in the middle, so picking the first or the last would fail. Just
    // the first element spells out std::pair, because the list's type is deduced from it.
    for (auto [groesse, farbe] : {std::pair{16, 0xFFFF0000u}, {48, 0xFF00FF00u}, {32, 0xFF0000FFu}}) {
        Ablegen(Ikone(groesse, groesse, farbe), Pfad("teil.ico"), "ico");
        // The next round overwrites teil.ico, so its bytes are fetched here.
        teile.push_back(DateiLesen(Pfad("teil.ico")));
    }
    DateiSchreiben(Pfad("drei.ico"), IkonenVereinen(teile));
    const Bitmap b = Gelesen(Pfad("drei.ico"), BildArt::Ikone);
    EXPECT_EQ(b.Width(), 48);
    EXPECT_EQ(b.Height(), 48);
    EXPECT_EQ(b.Pixel(20, 20), TColor(0x00FF00));
}

TEST_F(BildDateiTest, TransparentIconKeepsWhatTheBitmapHeld) {
    // Left half transparent, right half opaque blue, one half-transparent pixel.
    QImage ikone(16, 16, QImage::Format_ARGB32);
    ikone.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) ikone.setPixel(x, y, qRgba(0, 0, 255, 255));
    ikone.setPixel(3, 3, qRgba(255, 255, 255, 128));
    Ablegen(ikone, Pfad("a.ico"), "ico");

    Bitmap ziel = Verlauf(40, 30);
    ziel.SetPixelFormat(PixelFormat::pf8bit);  // an earlier format; the result is 24-bit
    // Copied after the step to 8 bit: alt then holds the reduced colours that ziel really had,
    // which are the ones that must shine through.
    Bitmap alt = ziel;
    alt.SetPixelFormat(PixelFormat::pf24bit);
    Bild bild = BildLesen(Pfad("a.ico"), BildArt::Ikone);
    EXPECT_FALSE(bild.Deckend());
    BildAufBitmap(std::move(bild), ziel);

    ASSERT_EQ(ziel.Width(), 16);
    ASSERT_EQ(ziel.Height(), 16);
    EXPECT_EQ(ziel.Format(), PixelFormat::pf24bit);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The half-transparent pixel is a blend of both pictures and is checked separately
            // below.
            if (x == 3 && y == 3) continue;
            EXPECT_EQ(ziel.Pixel(x, y), x < 8 ? alt.Pixel(x, y) : TColor(0xFF0000)) << x << "," << y;
        }
    const TColor unten = alt.Pixel(3, 3), gemischt = ziel.Pixel(3, 3);
    for (int k = 0; k < 24; k += 8) {
        // White at alpha 128 over the old channel, rounded: over 0 it gives (32640 + 127) / 255 =
        // 128, over 255 it stays 255. The tolerance of 1 leaves the blending code free to round
        // differently.
        const int erwartet = (255 * 128 + int((unten >> k) & 0xFF) * 127 + 127) / 255;
        EXPECT_NEAR(int((gemischt >> k) & 0xFF), erwartet, 1) << k;
    }

    // A smaller bitmap grows; behind transparent pixels the new area is white.
    Bitmap klein(4, 4);
    klein.SetPixel(0, 0, 0x123456);
    BildAufBitmap(BildLesen(Pfad("a.ico"), BildArt::Ikone), klein);
    // (0,0) lies inside the old 4 x 4 area and keeps its colour, (6,10) lies outside it behind a
    // transparent pixel, and (12,10) is covered by the opaque blue half.
    EXPECT_EQ(klein.Pixel(0, 0), TColor(0x123456));
    EXPECT_EQ(klein.Pixel(6, 10), TColor(0xFFFFFF));
    EXPECT_EQ(klein.Pixel(12, 10), TColor(0xFF0000));
}

TEST_F(BildDateiTest, OpaquePictureReplacesTheBitmapWhole) {
    Ablegen(BitmapAlsQImage(Verlauf(5, 4)), Pfad("a.bmp"), "bmp");
    Bitmap ziel = Verlauf(30, 30);
    ziel.SetPixelFormat(PixelFormat::pf8bit);
    BildAufBitmap(BildLesen(Pfad("a.bmp"), BildArt::Bmp), ziel);
    EXPECT_TRUE(GleicheBitmap(ziel, Verlauf(5, 4)));
}

// The files are tiny and just their headers claim huge sizes. JPEG sizes are 16-bit fields, hence
// 60000 x 60000 and 65000 x 40000; both products exceed a signed 32-bit integer.
TEST_F(BildDateiTest, HugeHeaderIsRefusedBeforeReading) {
    DateiSchreiben(Pfad("riesig.bmp"), BmpKopf(100000, 100000));
    Ablegen(BitmapAlsQImage(Verlauf(8, 8)), Pfad("klein.png"), "png");
    DateiSchreiben(Pfad("riesig.png"), PngGroesse(DateiLesen(Pfad("klein.png")), 100000, 100000));
    JpegSchreiben(Bloecke(16, 16), Pfad("klein.jpg"));
    // A progressive file has its size behind the other frame marker, SOF2.
    JpegSchreiben(Bloecke(16, 16), Pfad("klein-p.jpg"), {90, true, JpegOptionen::Farbraum::Farbe});
    DateiSchreiben(Pfad("riesig.jpg"), JpegGroesse(DateiLesen(Pfad("klein.jpg")), 60000, 60000));
    DateiSchreiben(Pfad("riesig-p.jpg"), JpegGroesse(DateiLesen(Pfad("klein-p.jpg")), 65000, 40000));
    for (auto [name, art] : {std::pair{"riesig.bmp", BildArt::Bmp},
                             {"riesig.jpg", BildArt::Jpeg},
                             {"riesig-p.jpg", BildArt::Jpeg}}) {
        SCOPED_TRACE(name);
        Bitmap ziel = Verlauf(3, 3);
        // An exception of another type is not caught here and fails the test, so a failed
        // allocation does not pass as a refusal.
        try {
            BildAufBitmap(BildLesen(Pfad(name), art), ziel);
            ADD_FAILURE() << "read";
        } catch (const BildZuGross& e) {
            // Our own refusal from the header, naming the file, not a failed allocation.
            EXPECT_NE(std::string(e.what()).find(Pfad(name)), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("zu groß"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(GleicheBitmap(ziel, Verlauf(3, 3)));
    }
}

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
    jpegEnde.replace(daten, 2, "\xFF\xD9");
    std::string jpegKaputt = jpeg;
    // The formula gives the same bytes on each run and stays below 251, so the garbage holds no
    // 0xFF that could start a marker.
    for (std::size_t i = daten; i < daten + 40; ++i) jpegKaputt[i] = char(i * 37 % 251);
    std::string jpegKopf = jpeg;  // a marker length pointing nowhere
    // Byte 5 is the low byte of the first segment's length. A length counts its own two bytes, so
    // a 16 turned into 1 is impossible.
    jpegKopf[5] = char(0x01);
    std::string bmpLuege = bmp;  // claims more rows than the file holds
    Le32Setzen(bmpLuege, 22, 2000);
    std::string icoZahl = ico;  // directory promises three images
    icoZahl[4] = 3;
    std::string icoVersatz = ico;  // image offset beyond the file
    Le32Setzen(icoVersatz, 18, 1 << 20);

    // grund is a phrase the message must contain, so a case passes just when it is refused for the
    // expected reason. The kind is handed over with the file, which lets a sound BMP be read as
    // JPEG and the other way round.
    const struct {
        const char* name;
        BildArt art;
        std::string inhalt;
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
        {"abgeschnitten.png", BildArt::Png, png.substr(0, png.size() / 2), "fehlerhaft"},
        {"zahl.ico", BildArt::Ikone, icoZahl, "fehlerhaft"},
        {"versatz.ico", BildArt::Ikone, icoVersatz, "fehlerhaft"},
        {"abgeschnitten.ico", BildArt::Ikone, ico.substr(0, 30), "fehlerhaft"},
        {"text.ico", BildArt::Ikone, "Hallo, das ist kein Bild.\n", "kein Icon"},
    };
    const Bitmap vorher = Verlauf(7, 5);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        DateiSchreiben(Pfad(f.name), f.inhalt);
        // A fresh copy per case, so that damage done in one case cannot show up in the next.
        Bitmap ziel = vorher;
        try {
            BildAufBitmap(BildLesen(Pfad(f.name), f.art), ziel);
            ADD_FAILURE() << "read as " << ziel.Width() << "x" << ziel.Height();
        } catch (const BildFehler& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + Pfad(f.name) + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(f.grund), std::string::npos) << e.what();
        }
        EXPECT_TRUE(GleicheBitmap(ziel, vorher));
    }
    // Unlike BildArtErkennen, which answers a missing file with nullopt, BildLesen has to throw.
    EXPECT_THROW(BildLesen(Pfad("fehlt.jpg"), BildArt::Jpeg), BildFehler);
    EXPECT_THROW(BildLesen(Pfad("fehlt.bmp"), BildArt::Bmp), BildFehler);
}

}  // namespace
