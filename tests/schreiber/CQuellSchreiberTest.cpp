/*
 * Saves bitmaps as C array source through CQuellSchreiber and checks the text, the packed pixel
 * codes and the failure behaviour. A picture built by Bild8 goes through Speichern of the fixture,
 * comes back as one string, is cut by Zeilen, and StromWorte and Codes turn its data lines back
 * into numbers. Two independent slow models supply expected results: ReferenzCodes for the palette
 * coded stream and Plain16Referenz for the unpacked 16-bit form. ReferenzCodes is itself checked
 * against hand-written codes in RunEncoderCases before
 * StreamsDecodeToThePixelsAndMatchWholeRunEncoding relies on it for random pictures. The output
 * text is Windows-1252 with CR LF line ends, so comparisons work on raw bytes.
 */
#include "schreiber/CQuellSchreiber.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "common/DateiFehler.h"
#include "tests/hilfe/DateiInhalt.h"
#include "tests/hilfe/TempOrdner.h"

namespace fs = std::filesystem;

namespace {

// Counterpart of Zeilen: the last line gets its CR LF too, so the result can be compared with a
// whole file.
std::string Verbinden(const std::vector<std::string>& zeilen) {
    std::string s;
    for (const auto& z : zeilen) s += z + "\r\n";
    return s;
}

// Lines of a file whose every line, the last one too, ends in CR LF.
std::vector<std::string> Zeilen(const std::string& text) {
    std::vector<std::string> z;
    std::size_t a = 0;
    while (a < text.size()) {
        const std::size_t e = text.find("\r\n", a);
        if (e == std::string::npos) {
            // This records a failure without leaving the function, so the caller still gets the
            // lines found so far; the unterminated rest is dropped.
            ADD_FAILURE() << "last line without CR LF";
            break;
        }
        z.push_back(text.substr(a, e - a));
        // The split looks only for the pair CR LF, so a lone CR or LF, or a tab, would stay inside
        // a line. This check reports it.
        EXPECT_EQ(z.back().find_first_of("\r\n\t"), std::string::npos) << z.back();
        a = e + 2;
    }
    return z;
}

// Red sits in the lowest byte and blue in bits 16 to 23, so Rgb(248, 0, 0) is 0x0000F8. The 16-bit
// words in the files have the same order: that red becomes 0x001F and a blue of 248 becomes
// 0xF800.
TColor Rgb(int r, int g, int b) {
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

// K distinct colours, none black.
std::vector<TColor> Farben(int k) {
    std::vector<TColor> f;
    // Red e + 1 differs for each entry and is never 0, which gives both distinctness and "not
    // black". Up to k = 255 the red and green values stay within one byte.
    for (int e = 0; e < k; ++e) f.push_back(Rgb(e + 1, 255 - e, 0x40));
    return f;
}

// The mask clears the top byte, so that entries compare equal to plain 24-bit colours. Anzahl is
// the number of entries passed in, which may be smaller than the K given to the writer.
Farbpalette PaletteAus(const std::vector<TColor>& farben) {
    Farbpalette p;
    for (std::size_t e = 0; e < farben.size(); ++e) p.Farben[e] = farben[e] & 0xFFFFFF;
    p.Anzahl = int(farben.size());
    return p;
}

// An 8-bit picture as the converter leaves it: its palette holds the reduced colours, the rest black.
Bitmap Bild8(int w, int h, const std::vector<TColor>& farben, const std::vector<std::uint8_t>& indizes) {
    // The indices are read row by row and there must be at least w * h of them. The braces on the
    // palette zero it, which is what makes the unused entries black.
    Bitmap b(w, h, PixelFormat::pf8bit);
    Bitmap::Palette pal{};
    std::copy(farben.begin(), farben.end(), pal.begin());
    b.SetColors(pal);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = indizes[std::size_t(y) * w + x];
    return b;
}

// SetPixelFormat changes the bitmap it is called on, so the conversion runs on a copy and one
// source picture can serve several formats.
Bitmap InFormat(const Bitmap& b, PixelFormat f) {
    Bitmap c = b;
    c.SetPixelFormat(f);
    return c;
}

// The seed fixes the whole sequence, so a failing K can be repeated. One draw in four gives a
// length of 0 to 39, the others 1 to 3; a length of 0 just adds nothing. Neighbouring runs may
// draw the same value and merge. k must not exceed 256, or the value would not fit the byte.
std::vector<std::uint8_t> Zufallsindizes(std::size_t n, int k, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> v;
    while (v.size() < n) {  // runs of random length, some long
        const auto x = std::uint8_t(rng() % unsigned(k));
        const std::size_t lauf = rng() % 4 == 0 ? rng() % 40 : 1 + rng() % 3;
        for (std::size_t i = 0; i < lauf && v.size() < n; ++i) v.push_back(x);
    }
    return v;
}

// The words of the pixel data: from the line after "/* Palettenende */" to the line " /* ende */ ".
std::vector<std::uint16_t> StromWorte(const std::vector<std::string>& z) {
    std::vector<std::uint16_t> w;
    std::size_t i = 0;
    while (i < z.size() && z[i] != "/* Palettenende */") ++i;
    // The leading ++i steps over the marker line itself. If the marker is missing, i passes the
    // end, no line is read and the check after the loop fails instead of the function reading out
    // of range.
    for (++i; i < z.size() && z[i] != " /* ende */ "; ++i)
        for (std::size_t p = z[i].find("0x"); p != std::string::npos; p = z[i].find("0x", p + 2))
            w.push_back(std::uint16_t(std::strtoul(z[i].c_str() + p + 2, nullptr, 16)));
    EXPECT_LT(i, z.size()) << "no end line";
    return w;
}

// Codes of b bits, least significant bit first; the bits after the n-th code must be zero padding.
std::vector<int> Codes(const std::vector<std::uint16_t>& worte, int b, std::size_t n) {
    std::vector<int> c;
    const std::size_t bits = worte.size() * 16;
    // Bit k of the stream is bit k % 16 of word k / 16, so a code may straddle two words. With b =
    // 3 the sixth code takes bit 15 of the first word and bits 0 and 1 of the second.
    auto bit = [&](std::size_t k) { return (worte[k / 16] >> (k % 16)) & 1; };
    for (std::size_t k = 0; k + b <= bits && c.size() < n; k += b) {
        int v = 0;
        for (int j = 0; j < b; ++j) v |= bit(k + j) << j;
        c.push_back(v);
    }
    EXPECT_EQ(c.size(), n) << "stream too short";
    for (std::size_t k = n * b; k < bits; ++k) EXPECT_EQ(bit(k), 0) << "padding bit " << k;
    // Rounds up to whole words: 7 codes of 3 bits are 21 bits and need 2 words. A writer that
    // appended an extra zero word would pass the padding check but fail here.
    EXPECT_EQ(worte.size(), (n * b + 15) / 16) << "words beyond the codes";
    return c;
}

// The meaning of a code stream: literals below K, run codes above it.
std::vector<int> Expandieren(const std::vector<int>& codes, int K, std::size_t P) {
    std::vector<int> aus;
    int vorher = -1;
    for (int c : codes) {
        // The stream carries one index more than there are pixels. Stopping at P drops it, whether
        // it is a literal or the tail of a run; the inner loop has the same bound for the second
        // case.
        if (aus.size() >= P) break;
        if (c < K) {
            aus.push_back(vorher = c);
            continue;
        }
        // A run code c stands for c - K + 1 repeats of the last literal. With K = 5, code 6 means
        // two and 7 means three. Code 5 would mean one repeat, which the encoder writes as the
        // literal instead, so it must not occur.
        EXPECT_GT(c, K) << "code K written";
        EXPECT_GE(vorher, 0) << "run before any literal";
        for (int r = 0; r <= c - K && aus.size() < P; ++r) aus.push_back(vorher);
    }
    return aus;
}

// The encoder position by position: c - (K - 1) repeats of p pending, p unlike the first index at the start.
std::vector<int> ReferenzCodes(std::vector<std::uint8_t> ix, int K, int b, bool runs) {
    // The parameter is a copy, so the extra index 0 can be appended here without changing the
    // caller's list.
    ix.push_back(0);
    const int M = (1 << b) - 1;
    // Codes of 8 bits get no run codes even when K leaves values free, for example 201 to 255 at K
    // = 200.
    if (b == 8) runs = false;
    std::vector<int> codes;
    // c doubles as counter and code: K - 1 means nothing is pending and each repeat adds one. p
    // starts as a value the first index cannot have, so the first index is written as a literal.
    int c = K - 1, p = ix[0] == 0 ? 1 : 0;
    auto wiederholungen = [&] { codes.push_back(c == K ? p : c); };
    for (int x : ix) {
        if (!runs) {
            codes.push_back(x);
        } else if (x == p) {
            // The largest code is full, so it is written and counting restarts with p unchanged.
            // For K = 5, eleven 3s give the literal 3, then 7, 7, 7 for nine repeats and a last 3
            // for the tenth. If K equals M, each repeat gets here at once and comes out as a
            // literal.
            if (++c >= M) wiederholungen(), c = K - 1;
        } else {
            // The pending repeats belong to the old p and have to be written before p takes the
            // new index.
            if (c > K - 1) wiederholungen(), c = K - 1;
            codes.push_back(p = x);
        }
    }
    // A run that reaches the end of the input is still pending here; without this line the last
    // codes would be lost.
    if (c > K - 1) wiederholungen();
    return codes;
}

// Picks the smallest width, from 2 bits up, whose largest code is at least K: 5 gives 3, 48 gives
// 6, 128 gives 8. Above 255 there is no width and the result is 0.
int BreiteFuer(int K) {
    const std::pair<int, int> tabelle[] = {{3, 2}, {7, 3}, {15, 4}, {31, 5}, {63, 6}, {127, 7}, {255, 8}};
    for (auto [bis, b] : tabelle)
        if (K <= bis) return b;
    return 0;
}

std::string Hex4(unsigned v) {
    char s[8];
    std::snprintf(s, sizeof s, "%04X", v);
    return s;
}

// "plain 16 Bit" formatted the slow way from Pixel().
std::string Plain16Referenz(const Bitmap& b, std::uint16_t hollow, const std::string& name) {
    std::string s = "const unsigned short int " + name + " [] = \r\n{ 0x0000,  /* Format-ID */\r\n  0x" +
                    Hex4(hollow) + ", /* hollow */\r\n  " + std::to_string(b.Width()) + ",  /* dX */\r\n  " +
                    std::to_string(b.Height()) + ",  /* dY */\r\n";
    long n = 0;
    char wort[16];
    // The count n runs on across picture rows, so line breaks come after every eighth word of the
    // whole picture and not at row ends. A pixel count divisible by 8 leaves " 0 };" on its own
    // line, and an empty picture has it directly after the header.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            std::snprintf(wort, sizeof wort, "0x%04X,", ColorToColorWord(b.Pixel(x, y) & 0xFFFFFF));
            s += wort;
            if (++n % 8 == 0) s += "\r\n";
        }
    // The length counts 8 header bytes, 2 per pixel and 1 more. Five pixels give 19, while the
    // ByteSumme returned by the writer is 18.
    s += " 0 };\r\n/* Gesamte Laenge: " + std::to_string(8 + 2 * n + 1) + " Bytes */\r\n";
    return s;
}

// Gives each test its own folder and one writer that is used for all saves of that test, so state
// carried from one save to the next would show up as a wrong file.
class Schreiber : public ::testing::Test {
  protected:
    std::string Pfad(const std::string& name) const { return ordner_.Pfad(name); }

    // Saves and returns the file; "plain 16 Bit" when K is 0.
    std::string Speichern(const Bitmap& b, const Farbpalette& pal, int K, bool runs,
                          std::uint16_t hollow = 0xF81F, const std::string& name = "img",
                          SpeicherErgebnis* erg = nullptr) {
        // The same name is used for each save, so a later call replaces the earlier file. A test
        // that needs both results has to keep the returned strings.
        const std::string p = Pfad("out.c");
        const SpeicherErgebnis e = K == 0 ? w_.C16BitSpeichern(p, b, hollow, name)
                                          : w_.CPaletteSpeichern(p, b, pal, K, runs, hollow, name);
        // These checks do not end the test, and they expect success. Refused or failing saves
        // therefore have to call w_ directly.
        EXPECT_TRUE(e.Geschrieben) << e.StatusText;
        EXPECT_EQ(e.Grund, SpeicherGrund::Geschrieben);
        EXPECT_EQ(e.StatusText, "gesamt: " + std::to_string(e.ByteSumme) + " Bytes");
        if (erg) *erg = e;
        return DateiLesen(p);
    }

    // Takes a snapshot of the whole folder, keyed by relative path. Comparing two snapshots shows
    // a changed file as well as a leftover temporary one, which a look at the target alone would
    // miss.
    std::map<std::string, std::string> Inhalt() const {
        std::map<std::string, std::string> m;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            m[fs::relative(e.path(), dir_).string()] = e.is_directory() ? "<dir>" : DateiLesen(e.path());
        return m;
    }

    TempOrdner ordner_;
    // Refers into ordner_, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    const fs::path& dir_ = ordner_.Ordner();
    CQuellSchreiber w_;
};

// The worked example: 4 x 2 pixels, 5 colours.
const std::vector<TColor> kBeispielFarben = {Rgb(248, 0, 0), Rgb(0, 252, 0), Rgb(0, 0, 248),
                                             Rgb(255, 255, 255), Rgb(8, 8, 8)};
// Entries 3 and 4 of the palette are used by no pixel, yet they appear in the file, because the
// palette is written from the colour list and not from the pixels.
const std::vector<std::uint8_t> kBeispielIndizes = {0, 0, 0, 0, 0, 1, 1, 2};

// The ID 0x0305 holds the code width 3 in its high byte and K = 5 in its low byte. The blanks at
// the line ends are part of the format and are compared too.
std::vector<std::string> BeispielZeilen(const std::string& strom, int gesamt) {
    return {"const unsigned short int img [] = ",
            "{ 0x0305,  /* Format-ID */",
            "  0xF81F, /* hollow */",
            "  4,  /* dX */",
            "  2,  /* dY */",
            "/* Palettenanfang */",
            "  5,  /* Palettenlaenge */",
            "  0x001F, // 0 R: 248 G: 0 B: 0",
            "  0x07E0, // 1 R: 0 G: 252 B: 0",
            "  0xF800, // 2 R: 0 G: 0 B: 248",
            "  0xFFFF, // 3 R: 255 G: 255 B: 255",
            "  0x0841, // 4 R: 8 G: 8 B: 8",
            "/* Palettenende */",
            strom,
            " /* ende */ ",
            "/* Gesamte Laenge: " + std::to_string(gesamt) + " Bytes */"};
}

const PixelFormat kFormate[] = {PixelFormat::pf8bit, PixelFormat::pf24bit, PixelFormat::pf32bit};

TEST_F(Schreiber, WorkedExamplesByteForByteInEveryPixelFormat) {
    const Bitmap bild = Bild8(4, 2, kBeispielFarben, kBeispielIndizes);
    const Farbpalette pal = PaletteAus(kBeispielFarben);
    // Rgb(18, 52, 86) becomes 2 | 13 << 5 | 10 << 11 = 0x51A2. The first colour gives 0xF81F, the
    // same word as hollow, and is still expected as an ordinary pixel.
    const std::vector<TColor> farben16 = {Rgb(255, 0, 255), Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(18, 52, 86),
                                          Rgb(248, 252, 248)};
    const Bitmap bild16 = Bild8(5, 1, farben16, {0, 1, 2, 3, 4});
    const std::string plain16 =
        Verbinden({"const unsigned short int bild [] = ", "{ 0x0000,  /* Format-ID */",
                   "  0xF81F, /* hollow */", "  5,  /* dX */", "  1,  /* dY */",
                   "0xF81F,0xFFFF,0x0000,0x51A2,0xFFFF, 0 };", "/* Gesamte Laenge: 19 Bytes */"});
    for (PixelFormat f : kFormate) {
        SCOPED_TRACE(int(f));
        SpeicherErgebnis e;
        // The codes are 0, 7, 0, 1, 1, 2 and the extra 0. The five 0s are a literal, three repeats
        // in code 7 and one repeat as a literal. That makes 21 bits, packed from the lowest bit
        // into 0x1238 and 0x0001. ByteSumme counts only whole bytes, 10 + 2 * 5 + 2 = 22, and the
        // file states one more.
        EXPECT_EQ(Speichern(InFormat(bild, f), pal, 5, true, 0xF81F, "img", &e),
                  Verbinden(BeispielZeilen("  0x1238, 0x0001};", 23)));
        EXPECT_EQ(e.ByteSumme, 22);
        // Without runs there are nine codes of 3 bits, 27 bits in all, so three whole bytes count
        // and the sum is 23.
        EXPECT_EQ(Speichern(InFormat(bild, f), pal, 5, false, 0xF81F, "img", &e),
                  Verbinden(BeispielZeilen("  0x8000, 0x0044};", 24)));
        EXPECT_EQ(e.ByteSumme, 23);
        EXPECT_EQ(Speichern(InFormat(bild16, f), {}, 0, false, 0xF81F, "bild", &e), plain16);
        EXPECT_EQ(e.ByteSumme, 18);
        EXPECT_EQ(e.StatusText, "gesamt: 18 Bytes");
    }
}

TEST_F(Schreiber, LinesThatFillUpExactly) {
    // 8 pixels of "plain 16 Bit": a full line, then " 0 };" on a line of its own.
    const Bitmap acht = Bild8(4, 2, kBeispielFarben, kBeispielIndizes);
    const auto z16 = Zeilen(Speichern(acht, {}, 0, false));
    ASSERT_EQ(z16.size(), 8u);
    EXPECT_EQ(z16[5], "0x001F,0x001F,0x001F,0x001F,0x001F,0x07E0,0x07E0,0xF800,");
    EXPECT_EQ(z16[6], " 0 };");
    EXPECT_EQ(z16[7], "/* Gesamte Laenge: 25 Bytes */");

    // 15 x 1 pixels in 200 colours: 16 stream bytes make one full line, "};" stands alone.
    std::vector<std::uint8_t> ix(15);
    for (int i = 0; i < 15; ++i) ix[i] = std::uint8_t(i);
    const auto farben = Farben(15);
    SpeicherErgebnis e;
    // At K = 200 a code is one byte, so 15 pixels and the extra index make 16 bytes or 8 words.
    // The lower byte holds the earlier index: 0 and 1 give 0x0100, and 14 with the extra 0 gives
    // 0x000E.
    const auto z = Zeilen(Speichern(Bild8(15, 1, farben, ix), PaletteAus(farben), 200, true, 0, "img", &e));
    ASSERT_GE(z.size(), 4u);
    EXPECT_EQ(z[1], "{ 0x08C8,  /* Format-ID */");
    EXPECT_EQ(z[6], "  15,  /* Palettenlaenge */");
    const std::vector<std::string> ende(z.end() - 4, z.end());
    EXPECT_EQ(ende,
              (std::vector<std::string>{"  0x0100, 0x0302, 0x0504, 0x0706, 0x0908, 0x0B0A, 0x0D0C, 0x000E, ",
                                        "};", " /* ende */ ", "/* Gesamte Laenge: 57 Bytes */"}));
    // Two blanks and eight words of 8 characters each, comma and blank included.
    EXPECT_EQ(ende[0].size(), 66u);
    EXPECT_EQ(e.ByteSumme, 10 + 2 * 15 + 16);
}

TEST_F(Schreiber, FormatIdAndCodeWidthForEveryColourCount) {
    const auto farben = Farben(3);
    // No index repeats, not even the extra 0 after the 2, so the expected codes are the same four
    // for each K although runs are on.
    const Bitmap bild = Bild8(3, 1, farben, {0, 1, 2});
    for (int K = 3; K <= 255; ++K) {
        SCOPED_TRACE(K);
        const int b = BreiteFuer(K);
        SpeicherErgebnis e;
        const auto z = Zeilen(Speichern(bild, PaletteAus(farben), K, true, 0, "img", &e));
        ASSERT_GT(z.size(), 2u);
        EXPECT_EQ(z[1], "{ 0x" + Hex4(unsigned(b * 256 + K)) + ",  /* Format-ID */");
        EXPECT_EQ(Codes(StromWorte(z), b, 4), (std::vector<int>{0, 1, 2, 0}));
        // The division rounds down: at b = 3 the four codes have 12 bits and count as 1 byte.
        EXPECT_EQ(e.ByteSumme, 10 + 2 * 3 + 4 * b / 8);
    }
}

TEST_F(Schreiber, RunEncoderCases) {
    struct Fall {
        const char* was;
        int K;
        bool runs;
        std::vector<std::uint8_t> indizes;
        std::vector<int> codes;  // the extra index 0 included
    };
    const std::vector<std::uint8_t> elfDreien = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1};
    // The codes are worked out by hand. With K = 5 the largest code is 7, which covers three
    // repeats; with K = 4 it covers four, so six 1s are 1, 7 for four repeats and 1 for the fifth.
    // In {0, 0} the extra index is the second repeat and turns the end into run code 6.
    const Fall faelle[] = {
        {"single repeat is the literal again", 5, true, {2, 2, 1}, {2, 2, 1, 0}},
        {"two repeats take the smallest run code", 5, true, {2, 2, 2}, {2, 6, 0}},
        {"run longer than one code", 5, true, elfDreien, {3, 7, 7, 7, 3, 1, 0}},
        {"runs off", 5, false, elfDreien, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 0}},
        {"largest code fills exactly", 5, true, {4, 4, 4, 4}, {4, 7, 0}},
        {"extra index joins a run of 0", 5, true, {0, 0}, {0, 6}},
        {"first index 1", 5, true, {1}, {1, 0}},
        {"K = 4 runs of up to four", 4, true, {1, 1, 1, 1, 1, 1}, {1, 7, 1, 0}},
        {"CodeMaske = K: no run code", 7, true, {4, 4, 4, 4}, {4, 4, 4, 4, 0}},
        {"8-bit codes: no run code", 200, true, {5, 5, 5}, {5, 5, 5, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // Eight colours are enough for the indices used here, so K = 200 is tested with a palette
        // much shorter than K. A new case must keep its indices below the smaller of K and 8.
        const auto farben = Farben(std::min(f.K, 8));
        const Bitmap bild = Bild8(int(f.indizes.size()), 1, farben, f.indizes);
        const auto z = Zeilen(Speichern(bild, PaletteAus(farben), f.K, f.runs));
        const int b = BreiteFuer(f.K);
        EXPECT_EQ(Codes(StromWorte(z), b, f.codes.size()), f.codes);
        // Ties the reference encoder to the hand-written codes, since the random pictures are
        // judged by it alone.
        EXPECT_EQ(ReferenzCodes(f.indizes, f.K, b, f.runs), f.codes);
    }
}

TEST_F(Schreiber, StreamsDecodeToThePixelsAndMatchWholeRunEncoding) {
    const int farbZahlen[] = {3, 4, 5, 6, 7, 16, 31, 48, 100, 127, 128, 200, 240, 255};
    for (int K : farbZahlen) {
        const int b = BreiteFuer(K), w = 203, h = 61;  // more positions than the encoder takes per step
        const auto ix = Zufallsindizes(std::size_t(w) * h, K, unsigned(K));
        // All K colours are distinct and not black. The first matching entry is thus the pixel's
        // own index, and the written palette has exactly K entries, as the byte sum below expects.
        const auto farben = Farben(K);
        const Bitmap bild = Bild8(w, h, farben, ix);
        std::string datei[2];
        for (bool runs : {false, true}) {
            SCOPED_TRACE(testing::Message() << "K " << K << " runs " << runs);
            SpeicherErgebnis e;
            datei[runs] = Speichern(bild, PaletteAus(farben), K, runs, 0, "img", &e);
            const auto z = Zeilen(datei[runs]);
            const auto ref = ReferenzCodes(ix, K, b, runs);
            const auto codes = Codes(StromWorte(z), b, ref.size());
            EXPECT_EQ(codes, ref);
            const auto pixel = Expandieren(codes, K, ix.size());
            EXPECT_TRUE(std::equal(pixel.begin(), pixel.end(), ix.begin(), ix.end()));
            EXPECT_EQ(e.ByteSumme, 10 + 2 * K + int(ref.size() * b / 8));
            // Full lines hold 8 words, the last line 1 to 8 and the closing brace.
            const std::size_t ende = std::find(z.begin(), z.end(), " /* ende */ ") - z.begin();
            for (std::size_t i = 8 + K; i + 2 < ende; ++i) EXPECT_EQ(z[i].size(), 66u) << i;
            EXPECT_EQ(z[ende - 1].substr(z[ende - 1].size() - 2), "};");
        }
        // Run codes need values above K. At K = 3, 7, 31 or 127 the width has none left, and 8-bit
        // codes do without them, so the switch must make no difference. For the other K the two
        // files must differ.
        const bool ohneLaufcodes = (1 << b) - 1 == K || b == 8;
        EXPECT_EQ(datei[0] == datei[1], ohneLaufcodes) << K;
    }
}

TEST_F(Schreiber, PaletteLengthEndsAtTheLastNonBlackEntry) {
    struct Fall {
        const char* was;
        std::vector<TColor> farben;
        int L;
    };
    // In the first case entry 3 is the last coloured one, so L is 4 and the black entry 2 before
    // it stays. An all-black list still keeps one entry.
    const Fall faelle[] = {
        {"last used entry black", {Rgb(9, 9, 9), Rgb(200, 0, 0), 0, Rgb(0, 0, 1), 0}, 4},
        {"only entry 0, black", {0, 0, 0}, 1},
        {"black entries before the last coloured one", {0, Rgb(1, 0, 0), 0}, 2},
        {"no black entry", Farben(6), 6},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const int K = int(f.farben.size());
        std::vector<std::uint8_t> ix;
        for (int e = 0; e < K; ++e) ix.push_back(std::uint8_t(e));
        const auto z = Zeilen(Speichern(Bild8(K, 1, f.farben, ix), PaletteAus(f.farben), K, false));
        ASSERT_GT(z.size(), 8u + f.L);
        EXPECT_EQ(z[6], "  " + std::to_string(f.L) + ",  /* Palettenlaenge */");
        EXPECT_EQ(z[7 + f.L], "/* Palettenende */");
        // Black pixels carry the first black entry's index.
        std::vector<int> erwartet;
        // The pixel with index 4 in the first case is black and must be written as 2, since entry
        // 4 is cut from the palette in the file. The expected codes there are 0, 1, 2, 3, 2 and
        // the extra 0.
        for (int e = 0; e < K; ++e)
            erwartet.push_back(
                int(std::find(f.farben.begin(), f.farben.end(), f.farben[e]) - f.farben.begin()));
        erwartet.push_back(0);
        EXPECT_EQ(Codes(StromWorte(z), BreiteFuer(K), erwartet.size()), erwartet);
    }
}

TEST_F(Schreiber, IndicesAreTheFirstMatchingEntryInEveryPixelFormat) {
    // The palette buffer holds duplicates and black entries; the picture holds colours it lacks.
    std::vector<TColor> puffer;
    std::mt19937 rng(7);
    // Each fifth entry copies an earlier one, so a search that did not stop at the first match
    // would give other indices. The first copy is made at e = 4, so the modulus is never 0.
    for (int e = 0; e < 256; ++e) puffer.push_back(e % 5 == 4 ? puffer[rng() % e] : TColor(rng() & 0xFFFFFF));
    // Black must resolve to the first black entry, at 10 or before. Since entry 255 is black as
    // well, no expected index reaches 255, the K used below.
    puffer[10] = puffer[200] = puffer[255] = 0;
    Bitmap::Palette bildFarben{};
    for (int i = 0; i < 256; ++i) bildFarben[i] = i % 3 == 0 ? TColor(rng() & 0xFFFFFF) : puffer[rng() % 256];
    bildFarben[5] = 0;
    bildFarben[6] = 0x7F000000 | puffer[17];  // a top byte that Pixel() drops
    const int w = 64, h = 40;
    Bitmap acht(w, h, PixelFormat::pf8bit);
    acht.SetColors(bildFarben);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) acht.ScanLine(y)[x] = std::uint8_t(rng());
    Bitmap bilder[] = {acht, InFormat(acht, PixelFormat::pf24bit), InFormat(acht, PixelFormat::pf32bit),
                       InFormat(acht, PixelFormat::pf4bit), InFormat(acht, PixelFormat::pf1bit)};
    for (const Bitmap& b : bilder) {
        SCOPED_TRACE(b.BitsPerPixel());
        std::vector<int> erwartet;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The colour is read back from the converted bitmap, so whatever the step to 4 or
                // 1 bit does to the colours is already in the expectation. A colour the buffer
                // lacks gets index 0.
                const auto it = std::find(puffer.begin(), puffer.end(), b.Pixel(x, y));
                erwartet.push_back(it == puffer.end() ? 0 : int(it - puffer.begin()));
            }
        erwartet.push_back(0);
        const auto z = Zeilen(Speichern(b, PaletteAus(puffer), 255, false));
        EXPECT_EQ(Codes(StromWorte(z), 8, erwartet.size()), erwartet);
    }
}

TEST_F(Schreiber, HollowWordAndCName) {
    struct Fall {
        std::uint16_t hollow;
        std::string name;    // UTF-8
        std::string zeile1;  // Windows-1252
    };
    // Names are converted from UTF-8 to Windows-1252, with "?" for a character that has no place
    // there, and cut to 255 characters. They are not checked as C identifiers: an empty name or "{
    // a b" goes into the file unchanged.
    const Fall faelle[] = {
        {0xF81F, "img", "const unsigned short int img [] = "},
        {0x0000, "", "const unsigned short int  [] = "},
        {0x1234, "Gr\xC3\xBCn_\xE2\x82\xAC", "const unsigned short int Gr\xFCn_\x80 [] = "},
        {0xABCD, "x\xE6\x97\xA5y", "const unsigned short int x?y [] = "},
        {0x0001, "{ a b", "const unsigned short int { a b [] = "},
        {0xFFFF, std::string(300, 'n'), "const unsigned short int " + std::string(255, 'n') + " [] = "},
    };
    const auto farben = Farben(3);
    const Bitmap bild = Bild8(2, 1, farben, {1, 2});
    for (const Fall& f : faelle) {
        // Runs both save paths, as K = 0 selects the plain form; name and hollow line have to be
        // the same in each.
        for (int K : {0, 3}) {
            SCOPED_TRACE(testing::Message() << f.zeile1 << " K " << K);
            const auto z = Zeilen(Speichern(bild, PaletteAus(farben), K, true, f.hollow, f.name));
            ASSERT_GT(z.size(), 3u);
            EXPECT_EQ(z[0], f.zeile1);
            EXPECT_EQ(z[2], "  0x" + Hex4(f.hollow) + ", /* hollow */");
        }
    }
}

TEST_F(Schreiber, Plain16MatchesASlowFormatterAlsoBeyondOneOutputBlock) {
    std::mt19937 rng(3);
    Bitmap gross(1600, 1600, PixelFormat::pf24bit);
    for (int y = 0; y < gross.Height(); ++y)
        for (std::size_t i = 0; i < 3 * std::size_t(gross.Width()); ++i)
            gross.ScanLine(y)[i] = std::uint8_t(rng());
    Bitmap::Palette pal{};
    for (auto& c : pal) c = TColor(rng());  // top bytes set: dropped like Pixel() does
    Bitmap acht(37, 11, PixelFormat::pf8bit);
    acht.SetColors(pal);
    for (int y = 0; y < acht.Height(); ++y)
        for (int x = 0; x < acht.Width(); ++x) acht.ScanLine(y)[x] = std::uint8_t(rng());
    // 37 x 11 is 407 pixels, which leaves the last line of words with 7 instead of 8. The empty
    // bitmap must still give the header and the closing " 0 };".
    const Bitmap bilder[] = {gross,
                             acht,
                             InFormat(acht, PixelFormat::pf32bit),
                             InFormat(acht, PixelFormat::pf4bit),
                             InFormat(acht, PixelFormat::pf1bit),
                             Bitmap(0, 0, PixelFormat::pf8bit)};
    for (const Bitmap& b : bilder) {
        SCOPED_TRACE(testing::Message() << b.Width() << " x " << b.Height() << " " << b.BitsPerPixel());
        SpeicherErgebnis e;
        const std::string datei = Speichern(b, {}, 0, false, 0x0042, "gross", &e);
        const std::string referenz = Plain16Referenz(b, 0x0042, "gross");
        EXPECT_EQ(datei.size(), referenz.size());
        EXPECT_TRUE(datei == referenz);  // not printed: the large one is 18 MB
        EXPECT_EQ(e.ByteSumme, 8 + 2 * b.Width() * b.Height());
        // Makes sure that the large picture really is longer than kPufferGroesse; if that constant
        // grows, this fails and the picture has to grow too.
        if (&b == &bilder[0]) {
            EXPECT_GT(datei.size(), std::size_t(CQuellSchreiber::kPufferGroesse));
        }
    }
}

TEST_F(Schreiber, LargestPaletteCodedPicture) {
    // 4095 x 4097 = 2^24 - 1 pixels: the extra index takes the last byte of the index buffer.
    const int w = 4095, h = 4097;
    Bitmap b(w, h, PixelFormat::pf8bit);
    Bitmap::Palette pal{};
    pal[1] = Rgb(1, 2, 3);
    b.SetColors(pal);
    for (int y = 0; y < h; ++y) std::fill(b.ScanLine(y), b.ScanLine(y) + w, std::uint8_t(1));
    // The last pixel ends the run one position before the end of the picture: P - 1 ones, which
    // are one literal and P - 2 repeats.
    b.ScanLine(h - 1)[w - 1] = 0;
    SpeicherErgebnis e;
    const auto z = Zeilen(Speichern(b, PaletteAus({0, Rgb(1, 2, 3)}), 5, true, 0, "img", &e));
    ASSERT_GT(z.size(), 5u);
    EXPECT_EQ(z[3], "  4095,  /* dX */");
    EXPECT_EQ(z[4], "  4097,  /* dY */");
    const std::size_t P = std::size_t(w) * h;
    // One literal, then the P - 2 repeats of 1 in codes of three, then the last pixel and the extra index.
    std::vector<int> erwartet = {1};
    // P - 2 is 16777213, or 5592404 codes of three repeats with one left over, which is written as
    // the literal 1.
    std::size_t rest = P - 2;
    erwartet.insert(erwartet.end(), rest / 3, 7);
    rest %= 3;
    if (rest == 1) erwartet.push_back(1);
    if (rest == 2) erwartet.push_back(6);
    erwartet.push_back(0);
    erwartet.push_back(0);  // the extra 0 repeats the last pixel once: the literal again
    EXPECT_EQ(Codes(StromWorte(z), 3, erwartet.size()), erwartet);
}

TEST_F(Schreiber, RefusalsWriteNothing) {
    const std::string ziel = Pfad("out.c");
    std::ofstream(ziel, std::ios::binary) << "alt";
    const auto farben = Farben(3);
    const Farbpalette pal = PaletteAus(farben);
    const Bitmap klein = Bild8(2, 1, farben, {0, 1});
    // Calls the writer directly, because Speichern would take K = 0 as the plain form. Too few
    // colours is the one refusal here that comes with an empty status text.
    for (int K : {0, 2, -1}) {
        const SpeicherErgebnis e = w_.CPaletteSpeichern(ziel, klein, pal, K, true, 0, "img");
        EXPECT_FALSE(e.Geschrieben);
        EXPECT_EQ(e.Grund, SpeicherGrund::ZuWenigFarben) << K;
        EXPECT_EQ(e.StatusText, "") << K;
    }
    struct Fall {
        Bitmap bild;
        int K;  // 0: "plain 16 Bit"
        std::string text;
        SpeicherGrund grund;
    };
    // 4096 x 4096 is 2^24 pixels, just one more than the largest picture accepted in
    // LargestPaletteCodedPicture. That limit and the one of 255 colours are tested on the palette
    // form, the side length on both forms.
    const Fall faelle[] = {
        {Bitmap(65536, 1, PixelFormat::pf8bit), 0, "zu groß: höchstens 65535 x 65535 Pixel",
         SpeicherGrund::ZuGross},
        {Bitmap(1, 65536, PixelFormat::pf8bit), 5, "zu groß: höchstens 65535 x 65535 Pixel",
         SpeicherGrund::ZuGross},
        {Bitmap(4096, 4096, PixelFormat::pf8bit), 5, "zu viele Pixel für Palette",
         SpeicherGrund::ZuVielePixel},
        {klein, 256, "zu viele Farben: höchstens 255", SpeicherGrund::ZuVieleFarben},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const SpeicherErgebnis e = f.K == 0 ? w_.C16BitSpeichern(ziel, f.bild, 0, "img")
                                            : w_.CPaletteSpeichern(ziel, f.bild, pal, f.K, true, 0, "img");
        EXPECT_FALSE(e.Geschrieben);
        EXPECT_EQ(e.Grund, f.grund);
        EXPECT_EQ(e.StatusText, f.text);
    }
    // The old content must survive each refusal and no second file may appear.
    EXPECT_EQ(Inhalt(), (std::map<std::string, std::string>{{"out.c", "alt"}}));
}

TEST_F(Schreiber, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    // Root ignores permission bits, so the failures are a missing folder, a directory as the target and a
    // file size limit that stops the writes half way.
    std::mt19937 rng(5);
    std::vector<std::uint8_t> ix(300 * 100);
    for (auto& i : ix) i = std::uint8_t(rng() % 200);
    const auto farben = Farben(200);
    const Bitmap bild = Bild8(300, 100, farben, ix);
    const Farbpalette pal = PaletteAus(farben);
    // Kept as the yardstick for the save after all the failures. The file is then removed, so the
    // folder holds just what the cases need.
    const std::string gut = Speichern(bild, pal, 200, true);
    fs::remove(Pfad("out.c"));
    std::ofstream(Pfad("alt.c"), std::ios::binary) << "alter\r\nInhalt";
    fs::create_directory(dir_ / "ordner");

    struct Grenze {  // lowers the file size limit; writes beyond it fail with EFBIG
        rlimit vorher{};
        void (*signal_)(int) = nullptr;
        explicit Grenze(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &vorher);
            // The default action of SIGXFSZ would end the test process. Ignored, it lets the write
            // return an error that the writer can turn into DateiFehler.
            signal_ = std::signal(SIGXFSZ, SIG_IGN);
            rlimit neu = vorher;
            // Lowers only the soft limit; the hard one stays, so the destructor can raise the soft
            // limit again without special rights.
            neu.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &neu);
        }
        ~Grenze() {
            setrlimit(RLIMIT_FSIZE, &vorher);
            std::signal(SIGXFSZ, signal_);
        }
    };
    const auto vorher = Inhalt();
    for (int K : {0, 200}) {
        for (const char* fall : {"fehlt/a.c", "ordner", "alt.c"}) {
            SCOPED_TRACE(testing::Message() << fall << " K " << K);
            const std::string ziel = Pfad(fall);
            auto speichern = [&] {
                if (K == 0)
                    w_.C16BitSpeichern(ziel, bild, 0, "img");
                else
                    w_.CPaletteSpeichern(ziel, bild, pal, K, true, 0xF81F, "img");
            };
            if (std::string(fall) == "alt.c") {
                // Both files are far longer than 4096 bytes, the plain one having 30000 words of 7
                // characters, so writing breaks off in the middle. The guard ends with this block,
                // and the limit is back to normal before the folder is compared.
                Grenze g(4096);
                EXPECT_THROW(speichern(), DateiFehler);
            } else {
                EXPECT_THROW(speichern(), DateiFehler);
            }
            EXPECT_EQ(Inhalt(), vorher);
        }
    }
    // The writer starts afresh after a failure.
    EXPECT_EQ(Speichern(bild, pal, 200, true), gut);
}

// Compiles a saved file, with a check that the array has the expected number of elements.
void Uebersetzen(const fs::path& datei, const std::string& name, std::size_t elemente) {
    const char* cc = nullptr;
    for (const char* kandidat : {"cc", "gcc", "clang"})
        if (std::system(("command -v " + std::string(kandidat) + " >/dev/null 2>&1").c_str()) == 0) {
            cc = kandidat;
            break;
        }
    // The skip returns from this helper only, so the calling test goes on with its next statement
    // and is reported as skipped.
    if (!cc) GTEST_SKIP() << "no C compiler";
    // The wrapper lies beside the saved file, because a quoted include is searched first in the
    // folder of the including file.
    const fs::path huelle = datei.string() + ".huelle.c";
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // on disk before the compiler starts.
    std::ofstream(huelle) << "#include \"" << datei.filename().string() << "\"\n_Static_assert(sizeof "
                          << name << " / sizeof " << name << "[0] == " << elemente
                          << ", \"element count\");\n";
    // C99 is the least that works, since the palette lines carry // comments. With -c no main is
    // needed, and -Werror turns each warning into a failed test.
    const std::string befehl = std::string(cc) +
                               " -std=c99 -Wall -Werror -Wno-unused-const-variable -c -x c " +
                               huelle.string() + " -o " + huelle.string() + ".o 2>&1";
    EXPECT_EQ(std::system(befehl.c_str()), 0) << befehl;
}

TEST_F(Schreiber, SavedFilesCompileAsC) {
    const Bitmap beispiel = Bild8(4, 2, kBeispielFarben, kBeispielIndizes);
    EXPECT_TRUE(w_.CPaletteSpeichern(Pfad("beispiel.c"), beispiel, PaletteAus(kBeispielFarben), 5, true,
                                     0xF81F, "img")
                    .Geschrieben);
    // Five header words including the palette length, five palette entries and two stream words.
    Uebersetzen(dir_ / "beispiel.c", "img", 5 + 5 + 2);

    const auto farben = Farben(48);
    const auto ix = Zufallsindizes(320 * 200, 48, 11);
    const Bitmap bild = Bild8(320, 200, farben, ix);
    EXPECT_TRUE(w_.CPaletteSpeichern(Pfad("gross.c"), bild, PaletteAus(farben), 48, true, 0, "gross_bild")
                    .Geschrieben);
    // The number of stream words depends on the runs in the random data, so it is counted in the
    // file; the compiler then confirms that the array has as many elements.
    const auto worte = StromWorte(Zeilen(DateiLesen(dir_ / "gross.c")));
    Uebersetzen(dir_ / "gross.c", "gross_bild", 5 + 48 + worte.size());

    EXPECT_TRUE(w_.C16BitSpeichern(Pfad("plain.c"), bild, 0xF81F, "plain").Geschrieben);
    // Four header words, one word per pixel and the closing 0.
    Uebersetzen(dir_ / "plain.c", "plain", 4 + 320 * 200 + 1);
}

}  // namespace
