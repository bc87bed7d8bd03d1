#include "leser/BildDekodieren.h"
#include "leser/Dekoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>

#include "leser/QuelleLeser.h"
#include "leser/Teildurchgang.h"
#include "tests/leser/Beispiele.h"
#include "tests/leser/Dekodierfaelle.h"
#include "tests/leser/TestQuelle.h"

namespace {

std::unique_ptr<BildDaten> Gelesen(const std::string& text) {
    auto d = std::make_unique<BildDaten>();
    QuelleAusSpeicherLesen(text, *d);
    return d;
}

// Palette-coded picture data set by hand: entry i has the colour i + 1.
std::unique_ptr<BildDaten> Strom(std::uint16_t formatId, std::vector<std::uint16_t> worte) {
    auto d = std::make_unique<BildDaten>();
    d->FormatID = formatId;
    d->CodeBits = formatId >> 8;
    d->CodeMaske =
        std::int32_t(std::uint32_t((std::uint64_t(1) << d->CodeBits) - 1));  // as the reader sets it
    d->FarbAnzahl = formatId & 255;
    for (int i = 0; i < 256; ++i) d->FarbTabelle[i] = TColor(i + 1);
    d->WortPuffer.assign(worte.size() + 1, 0);  // one word more than stored, for the tests to spoil
    std::copy(worte.begin(), worte.end(), d->WortPuffer.begin());
    d->WorteGelesen = std::int32_t(worte.size());
    return d;
}

TColor Bgr(const std::uint8_t* p) {
    return TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
}

std::vector<int> Indizes(const BildDaten& d, Dekoder& k, int pixel) {
    std::vector<int> r;
    k.Zuruecksetzen();
    for (int i = 0; i < pixel; ++i) {
        const TColor c = k.NaechsteFarbe();
        EXPECT_EQ(c, d.FarbTabelle[std::size_t(k.LetzterIndex)]) << "pixel " << i;
        r.push_back(k.LetzterIndex);
    }
    return r;
}

TEST(Dekoder, CompressedWorkedExample) {
    const auto d = Gelesen(beispiel::kCompressed);
    Dekoder k(*d);
    k.Zuruecksetzen();
    std::vector<int> codes;
    for (int i = 0; i < 6; ++i) codes.push_back(k.CodeLesen());
    EXPECT_THAT(codes, ::testing::ElementsAre(0, 7, 0, 1, 1, 2));

    k.Zuruecksetzen();
    const int index[] = {0, 0, 0, 0, 0, 1, 1, 2};
    const int restLauf[] = {0, 6, 5, 4, 4, 4, 4, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(k.NaechsteFarbe(), d->FarbTabelle[std::size_t(index[i])]) << "pixel " << i;
        EXPECT_EQ(k.LetzterIndex, index[i]) << "pixel " << i;
        EXPECT_EQ(k.RestLauf, restLauf[i]) << "pixel " << i;
    }
}

TEST(Dekoder, Plain8WorkedExampleGivesTheSameEntries) {
    const auto d = Gelesen(beispiel::kPlain8);
    Dekoder k(*d);
    EXPECT_THAT(Indizes(*d, k, 8), ::testing::ElementsAre(0, 0, 0, 0, 0, 1, 1, 2));
}

TEST(Dekoder, CodeWidthsRunsAndShortStreams) {
    const struct {
        const char* was;
        std::uint16_t formatId;
        std::vector<std::uint16_t> worte;
        std::vector<int> indizes;
        std::size_t lesePos;  // after the pixels
    } faelle[] = {
        {"a run code first repeats entry 0", 0x0305, {0x0007 | 3 << 3}, {0, 0, 0, 3}, 1},
        {"8 bits: every code is a byte", 0x08FF, {0x0201, 0xFF03}, {1, 2, 3, 255}, 4},
        {"8 bits: a code above K is a run", 0x0880, {0xFF05}, {5, 5, 5, 5}, 2},
        {"no code bits: entry 0, nothing read", 0x0005, {0xFFFF}, {0, 0, 0}, 0},
        {"9 bits are refused: entry 0, nothing read", 0x0905, {0xFFFF}, {0, 0, 0}, 0},
        {"past the stored words the stream is 0", 0x08FF, {0x0201}, {1, 2, 0, 0}, 4},
        {"a run cut by the end of the picture", 0x0305, {2 | 7 << 3}, {2, 2, 2}, 1},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        auto d = Strom(f.formatId, f.worte);
        d->WortPuffer[f.worte.size()] = 0xFFFF;  // beyond the words stored: must not be read
        Dekoder k(*d);
        // Two passes: the reset drops whatever the first one left.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_THAT(Indizes(*d, k, int(f.indizes.size())), ::testing::ElementsAreArray(f.indizes));
            EXPECT_EQ(k.LesePos, f.lesePos);
        }
    }
}

// The pass of FarbenSchreiben and IndizesSchreiben reads whole runs and takes codes from
// eight-byte windows; pixel by pixel through NaechsteFarbe must give the same colours,
// indices and decoder state after every piece, also for runs cut between pieces, streams
// that end early, masks that disagree with the code width and states left by hand.
TEST(Dekoder, WholePassesMatchPixelByPixel) {
    std::mt19937 rng(7);
    auto zahl = [&rng](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(rng); };
    for (int fall = 0; fall < 300; ++fall) {
        SCOPED_TRACE("case " + std::to_string(fall));
        const int b = zahl(0, 9);
        const int k = fall % 7 == 0 ? zahl(0, 255) : zahl(0, std::max(0, (1 << std::min(b, 8)) - 2));
        // Some streams long enough for pieces far from their ends, which the decoder takes
        // without checking the kind of each code.
        const bool lang = fall % 3 == 0;
        std::vector<std::uint16_t> worte(std::size_t(zahl(0, lang ? 600 : 60)));
        for (auto& w : worte) w = std::uint16_t(zahl(0, 65535));
        auto d = Strom(std::uint16_t(std::min(b, 255) << 8 | k), worte);
        if (fall % 11 == 0) d->CodeMaske = zahl(0, 255);  // a mask wider or narrower than the code
        d->WortPuffer[worte.size()] = 0xFFFF;             // beyond the words stored: read as 0
        Dekoder schnell(*d), einzeln(*d);
        schnell.Zuruecksetzen();
        einzeln.Zuruecksetzen();
        if (fall % 13 == 0)
            schnell.BitSpeicher = einzeln.BitSpeicher = 0xFFFFFF00u;  // bits no reading leaves
        for (int stueck = 0; stueck < 12; ++stueck) {
            const int n = zahl(0, lang ? 400 : 40);
            std::vector<std::uint8_t> bgr(3 * std::size_t(n)), index(static_cast<std::size_t>(n));
            const bool farben = stueck % 2 == 0;
            if (farben)
                FarbenSchreiben(schnell, bgr.data(), n);
            else
                schnell.IndizesSchreiben(index.data(), n);
            for (int i = 0; i < n; ++i) {
                const TColor c = einzeln.NaechsteFarbe();
                if (farben)
                    ASSERT_EQ(Bgr(&bgr[3 * std::size_t(i)]), c) << "piece " << stueck << " pixel " << i;
                else
                    ASSERT_EQ(index[std::size_t(i)], std::uint8_t(einzeln.LetzterIndex))
                        << "piece " << stueck << " pixel " << i;
            }
            ASSERT_TRUE(dekodierfaelle::GleicherStand(schnell, einzeln)) << "piece " << stueck;
        }
    }
}

// A pass split at a code: the counted pixels, last literal and run of any stretch of codes
// against reading the codes one by one, and a decoder put before a code going on exactly as
// the whole pass from the reset does from that code's first pixel.
TEST(Dekoder, APassSplitAtAnyCodeGoesOnAsTheWholePass) {
    std::mt19937 rng(11);
    auto zahl = [&rng](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(rng); };
    for (int fall = 0; fall < 200; ++fall) {
        SCOPED_TRACE("case " + std::to_string(fall));
        const int b = zahl(1, 8);
        const int k = fall % 5 == 0 ? zahl(1, 255) : zahl(1, std::max(1, (1 << b) - 2));
        std::vector<std::uint16_t> worte(std::size_t(zahl(0, fall % 3 == 0 ? 600 : 40)));
        for (auto& w : worte) w = std::uint16_t(zahl(0, 65535));
        auto d = Strom(std::uint16_t(b << 8 | k), worte);
        d->WortPuffer[worte.size()] = 0xFFFF;  // beyond the words stored
        Dekoder geteilt(*d), ganz(*d);
        const std::uint64_t codes = geteilt.GespeicherteCodes();
        ASSERT_EQ(codes, 16 * worte.size() / std::size_t(b));

        // Every code's pixels, one by one from the reset, and of 40 codes beyond those stored,
        // which read as 0.
        std::vector<int> code, pixel;
        ganz.Zuruecksetzen();
        for (std::uint64_t j = 0; j < codes + 40; ++j) {
            code.push_back(ganz.CodeLesen());
            pixel.push_back(code.back() > k ? code.back() - k + 1 : 1);
        }
        const auto summe = [&](std::uint64_t von, std::uint64_t bis) {
            Dekoder::CodeSumme s;
            for (std::uint64_t j = von; j < bis; ++j) {
                s.pixel += pixel[j];
                if (code[j] > k)
                    s.lauf = true;
                else
                    s.letzterIndex = code[j];
            }
            return s;
        };
        for (int teil = 0; teil < 6; ++teil) {
            const auto bis = std::uint64_t(zahl(0, int(codes) + (teil == 0 ? 40 : 0)));
            const auto von = std::uint64_t(zahl(0, int(bis)));
            const Dekoder::CodeSumme soll = summe(von, bis), ist = geteilt.CodesZaehlen(von, bis);
            ASSERT_EQ(ist.pixel, soll.pixel) << von << " to " << bis;
            ASSERT_EQ(ist.letzterIndex, soll.letzterIndex) << von << " to " << bis;
            ASSERT_EQ(ist.lauf, soll.lauf) << von << " to " << bis;

            geteilt.VorCode(bis, summe(0, bis));
            ganz.Zuruecksetzen();
            for (std::int64_t i = 0; i < soll.pixel + summe(0, von).pixel; ++i) ganz.NaechsteFarbe();
            ASSERT_TRUE(dekodierfaelle::GleicherStand(geteilt, ganz)) << "before code " << bis;
            const int n = zahl(0, 300);
            std::vector<std::uint8_t> index(static_cast<std::size_t>(n));
            geteilt.IndizesSchreiben(index.data(), n);
            for (int i = 0; i < n; ++i) {
                ganz.NaechsteFarbe();
                ASSERT_EQ(index[std::size_t(i)], std::uint8_t(ganz.LetzterIndex)) << "pixel " << i;
            }
        }
    }
    // Code widths and masks the window reading does not take are not split.
    for (const auto& [b, maske, k] :
         {std::array{9, 511, 20}, std::array{0, 0, 0}, std::array{4, 31, 9}, std::array{4, 15, 0}}) {
        auto d = Strom(std::uint16_t(std::min(b, 255) << 8 | k), {1, 2, 3});
        d->CodeMaske = maske;
        EXPECT_EQ(Dekoder(*d).GespeicherteCodes(), 0u) << b << " bits";
    }
}

// The split pass hands on every pixel once, as the whole pass gives it, whether the threads
// wait for the sums of the parts before theirs or count them themselves.
TEST(Teildurchgang, EveryPixelOnceAsTheWholePassGivesIt) {
    using namespace dekodierfaelle;
    std::mt19937 zufall(9);
    auto d = std::make_unique<BildDaten>();
    // The last with a mask narrower than its codes.
    for (const Fall& f : {Fall{9, 4, 2048, 100, kZufall}, Fall{200, 8, 3000, 400, kKurz},
                          Fall{9, 4, 2048, 100, kNurLaeufe}, Fall{20, 6, 2048, 100, kZufall, 0x2D}})
        for (const int geduld : {0, kGeduld}) {
            SCOPED_TRACE(f.Name() + ", waiting " + std::to_string(geduld));
            Fuellen(*d, f, zufall);
            const std::int64_t n = std::int64_t(f.dX) * f.dY;
            std::vector<std::uint8_t> index(static_cast<std::size_t>(n));
            std::vector<std::atomic<int>> mal(static_cast<std::size_t>(n));
            Dekoder geteilt(*d);
            geteilt.Zuruecksetzen();
            const bool ja = InTeilenDekodieren(
                *d, geteilt, n,
                [&](Dekoder& k, std::int64_t von, std::int64_t m) {
                    k.IndizesSchreiben(index.data() + von, int(m));
                    for (std::int64_t i = von; i < von + m; ++i) ++mal[std::size_t(i)];
                },
                geduld);
            if (!ja) GTEST_SKIP() << "one processor: the pass is not split";
            Dekoder ganz(*d);
            ganz.Zuruecksetzen();
            for (std::int64_t i = 0; i < n; ++i) {
                ganz.NaechsteFarbe();
                ASSERT_EQ(mal[std::size_t(i)], 1) << i;
                ASSERT_EQ(index[std::size_t(i)], std::uint8_t(ganz.LetzterIndex)) << i;
            }
            EXPECT_TRUE(GleicherStand(geteilt, ganz));
        }
}

TEST(BildDekodieren, DrawsPaletteAndPlainPicturesInto24Bit) {
    const auto d = Gelesen(beispiel::kCompressed);
    Dekoder k(*d);
    Bitmap bild(3, 3, PixelFormat::pf8bit);
    k.RestLauf = 99;  // a pass starts with a reset
    BildDekodieren(*d, k, bild);
    ASSERT_EQ(bild.Format(), PixelFormat::pf24bit);
    ASSERT_EQ(bild.Width(), 4);
    ASSERT_EQ(bild.Height(), 2);
    const int index[] = {0, 0, 0, 0, 0, 1, 1, 2};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bild.Pixel(i % 4, i / 4), d->FarbTabelle[std::size_t(index[i])]);

    const auto p = Gelesen(beispiel::kPlain16);
    Dekoder kp(*p);
    BildDekodieren(*p, kp, bild);
    ASSERT_EQ(bild.Width(), 5);
    ASSERT_EQ(bild.Height(), 1);
    const std::uint16_t worte[] = {0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bild.Pixel(x, 0), ColorWordToColor(worte[x]));
}

// Pictures large enough to be drawn in parts, with and without row padding, also from
// streams that end early or hold only runs after the first literal: every pixel as
// NaechsteFarbe gives it, and the decoder left as that pass leaves it.
TEST(BildDekodieren, LargePicturesMatchPixelByPixel) {
    using namespace dekodierfaelle;
    std::mt19937 zufall(5);
    auto d = std::make_unique<BildDaten>();
    Dekoder dekoder(*d);
    Bitmap bild;
    for (const Fall& f :
         {Fall{20, 6, 777, 100, kZufall}, Fall{9, 4, 2048, 100, kZufall}, Fall{20, 6, 777, 100, kKurz},
          Fall{200, 8, 3000, 400, kKurz}, Fall{200, 8, 1001, 300, kKurz}, Fall{9, 4, 2048, 100, kNurLaeufe},
          Fall{9, 4, 1001, 100, kNurLaeufe}}) {
        SCOPED_TRACE(f.Name());
        Fuellen(*d, f, zufall);
        BildDekodieren(*d, dekoder, bild);
        ASSERT_EQ(bild.Width(), f.dX);
        ASSERT_EQ(bild.Height(), f.dY);
        Dekoder einzeln(*d);
        einzeln.Zuruecksetzen();
        for (int y = 0; y < f.dY; ++y)
            for (int x = 0; x < f.dX; ++x)
                ASSERT_EQ(bild.Pixel(x, y), einzeln.NaechsteFarbe()) << x << ":" << y;
        EXPECT_TRUE(GleicherStand(dekoder, einzeln));
    }
}

TEST(BildDekodieren, AfterAPictureWithoutWidth) {
    // Found by fuzzing: a 0 x 2 picture, a 4 x 2 one and a 0 x 2 one again, drawn into the same bitmap.
    auto d = std::make_unique<BildDaten>();
    Dekoder k(*d);
    Bitmap bild;
    QuelleAusSpeicherLesen(testquelle::Plain16Quelle("z", 0, 0, 2, {}), *d);
    BildDekodieren(*d, k, bild);
    EXPECT_EQ(bild.Height(), 2);
    QuelleAusSpeicherLesen(beispiel::kCompressed, *d);
    BildDekodieren(*d, k, bild);
    EXPECT_EQ(bild.Pixel(3, 1), d->FarbTabelle[2]);
    QuelleAusSpeicherLesen(testquelle::Plain16Quelle("z", 0, 0, 2, {}), *d);
    BildDekodieren(*d, k, bild);
    EXPECT_EQ(bild.Width(), 0);
    EXPECT_EQ(bild.Height(), 2);
}

TEST(BildDekodieren, PlainPixelsBeyondTheStoredWordsAreBlack) {
    auto d = std::make_unique<BildDaten>();
    d->dX = 3;
    d->dY = 2;
    d->WortPuffer.assign(6, 0xFFFF);
    d->WorteGelesen = 4;
    Dekoder k(*d);
    Bitmap bild;
    BildDekodieren(*d, k, bild);
    EXPECT_EQ(bild.Pixel(0, 1), ColorWordToColor(0xFFFF));
    EXPECT_EQ(bild.Pixel(1, 1), 0u);
    EXPECT_EQ(bild.Pixel(2, 1), 0u);

    // Large enough to be drawn in stretches side by side; rows with padding, the stored words
    // ending amid a row.
    std::mt19937 zufall(3);
    dekodierfaelle::PlainFuellen(*d, 701, 150, 80000, zufall);
    BildDekodieren(*d, k, bild);
    for (std::int32_t i = 0; i < 701 * 150; ++i)
        ASSERT_EQ(bild.Pixel(i % 701, i / 701),
                  i < 80000 ? ColorWordToColor(d->WortPuffer[std::size_t(i)]) : 0u)
            << i;
}

TEST(BildDekodieren, RefusesPicturesTooLargeToDraw) {
    auto d = std::make_unique<BildDaten>();
    d->FormatID = 0x0305;
    d->dX = d->dY = 65535;
    Dekoder k(*d);
    Bitmap bild(2, 2);
    EXPECT_THROW(BildDekodieren(*d, k, bild), BildZuGross);
    EXPECT_EQ(bild.Width(), 2);
    EXPECT_EQ(bild.Height(), 2);
}

// The pixels the stored words hold follow the words, never the header: a stream of a few words
// under a header of 134 million pixels looks at a few codes.
TEST(GespeichertePixelZaehlen, WorkFollowsTheStoredWords) {
    const struct {
        std::uint16_t formatId;
        std::vector<std::uint16_t> worte;
        std::int64_t pixel;
        bool lauf;
        std::uint64_t codes;  // looked at
    } faelle[] = {
        {0x0305, {0x1238, 0x0001}, 12, true, 10},   // the worked example and its padding codes
        {0x0305, {0x8000, 0x0044}, 10, false, 10},  // the same as plain 8
        {0x0805, {0x0201, 0xFF03}, 254, true, 4},   // 1, 2, 3 and a code of 251 pixels
        {0x0005, {0xFFFF, 0xFFFF}, 0, false, 0},    // no code bits: nothing taken from the words
        {0x0905, {0xFFFF, 0xFFFF}, 0, false, 0},    // 9 bits are not supported
        {0x1005, {0xFFFF, 0xFFFF}, 0, false, 0},   {0x2005, {0xFFFF, 0xFFFF}, 0, false, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.formatId);
        auto d = Strom(f.formatId, f.worte);
        d->dX = d->dY = 11585;
        const GespeicherterBestand b = GespeichertePixelZaehlen(*d);
        EXPECT_EQ(b.pixel, f.pixel);
        EXPECT_EQ(b.lauf, f.lauf);
        EXPECT_EQ(b.codes, f.codes);
    }
    // The count stops at the picture's last pixel.
    auto d = Strom(0x0305, {0x1238, 0x0001});
    d->dX = 4;
    d->dY = 2;
    const GespeicherterBestand b = GespeichertePixelZaehlen(*d);
    EXPECT_EQ(b.pixel, 8);
    EXPECT_EQ(b.codes, 6u);
    EXPECT_TRUE(b.lauf);
}

}  // namespace
