/*
 * Feeds C image sources, hand-edited or made by the real writer, to the reader and compares the
 * header, colour table, stored words, status text and result kind. The line parser is tested alone
 * first; its answers then serve as the expected words for data lines that the reader may take
 * whole at once. The rule for how much is read recurs throughout: at most dX * dY + 1 words, the
 * last being the 0 before "};". Several tests load one picture over another, because an
 * unsuccessful read may have to clear the old data, keep part of it or leave it all alone. The
 * large round trips go on through decoding to the drawn pixels.
 */
#include "leser/QuelleLeser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "common/PixelGrenze.h"
#include "leser/BildDekodieren.h"
#include "leser/Dekoder.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/leser/Beispiele.h"
#include "tests/leser/TestQuelle.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Takes WorteGelesen words, not the whole buffer: the store may have been grown beyond what was
// read, and comparing its size would make the tests depend on how it grows.
std::vector<std::uint16_t> Worte(const BildDaten& d) {
    return {d.WortPuffer.begin(), d.WortPuffer.begin() + d.WorteGelesen};
}

// Replaces the first occurrence. `alt` must be present: otherwise find returns npos and replace
// throws std::out_of_range, so a test whose example text has changed fails instead of running on
// unchanged input.
std::string Ersetzen(std::string s, const std::string& alt, const std::string& neu) {
    s.replace(s.find(alt), alt.size(), neu);
    return s;
}

// `laenge` is the length the file states for a palette-coded picture, but the number of colours
// collected for a plain one. It can therefore differ from FarbAnzahl, which follows the format ID:
// 0x0305 means 3-bit codes and 5 colours, whatever the palette block says.
void KopfPruefen(const BildDaten& d, unsigned formatId, unsigned hollow, unsigned dx, unsigned dy,
                 unsigned laenge) {
    EXPECT_EQ(d.FormatID, formatId);
    EXPECT_EQ(d.hollow, hollow);
    EXPECT_EQ(d.dX, dx);
    EXPECT_EQ(d.dY, dy);
    EXPECT_EQ(d.Palettenlaenge, laenge);
}

// Entries 0 to 4 of the palette that both palette examples carry. They go through ColorWordToColor
// because the table holds converted colours, not the file's 16-bit words.
const std::vector<TColor> kBeispielFarben = {ColorWordToColor(0x001F), ColorWordToColor(0x07E0),
                                             ColorWordToColor(0xF800), ColorWordToColor(0xFFFF),
                                             ColorWordToColor(0x0841)};

// Both layouts share header and palette and differ in the first two stream words, so one set of
// checks serves the two.
TEST(QuelleLesen, CompressedAndPlain8WorkedExamples) {
    TempOrdner ordner;
    const struct {
        const std::string& text;
        std::uint16_t wort0, wort1;
    } faelle[] = {{beispiel::kCompressed, 0x1238, 0x0001}, {beispiel::kPlain8, 0x8000, 0x0044}};
    for (const auto& f : faelle) {
        auto d = std::make_unique<BildDaten>();
        d->WortPuffer.assign(d->WortPuffer.size(), 0xAAAA);
        EXPECT_EQ(QuelleLesen(ordner.Schreiben("img.c", f.text), *d).Text,
                  "gelesene Zeilen: 15 Palette: 5 Einträge");
        KopfPruefen(*d, 0x0305, 0xF81F, 4, 2, 5);
        EXPECT_EQ(d->CodeBits, 3);
        EXPECT_EQ(d->CodeMaske, 7);
        EXPECT_EQ(d->FarbAnzahl, 5);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(d->FarbTabelle[i], i < 5 ? kBeispielFarben[i] : 0u) << "entry " << i;
        // The stream, then the two words 0 the parser gives on " /* ende */ " before it stops: the
        // store holds no more, and every later word up to the limit reads as 0.
        EXPECT_THAT(Worte(*d), ElementsAreArray<std::uint16_t>({f.wort0, f.wort1, 0, 0}));
        for (int i = 4; i < 9; ++i) EXPECT_EQ(d->Wort(i), 0);
    }
}

// A plain picture has no palette block, so its table is gathered from the pixel words in the order
// they first appear.
TEST(QuelleLesen, Plain16WorkedExampleCollectsColours) {
    auto d = std::make_unique<BildDaten>();
    // Fills the table with a colour the file lacks; entries 3 to 255 must be 0 afterwards, which
    // shows that a read clears the table and does not just overwrite its start.
    d->FarbTabelle.fill(0x123456);
    EXPECT_EQ(QuelleAusSpeicherLesen(beispiel::kPlain16, *d).Text, "gelesene Zeilen: 6 Palette: 3 Einträge");
    KopfPruefen(*d, 0, 0xF81F, 5, 1, 3);
    EXPECT_EQ(d->FarbAnzahl, 3);
    EXPECT_EQ(d->CodeBits, 0);
    // Five pixels and the 0 before "};", which is stored as a word but is no pixel.
    EXPECT_THAT(Worte(*d), ElementsAreArray<std::uint16_t>({0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF, 0x0000}));
    // Black is never collected and the second 0xFFFF is found.
    EXPECT_EQ(d->FarbTabelle[0], ColorWordToColor(0xF81F));
    EXPECT_EQ(d->FarbTabelle[1], ColorWordToColor(0xFFFF));
    EXPECT_EQ(d->FarbTabelle[2], ColorWordToColor(0x51A2));
    for (int i = 3; i < 256; ++i) EXPECT_EQ(d->FarbTabelle[i], 0u) << "entry " << i;
}

// The table has 256 places, but collecting stops at 255 colours; entry 255 must stay 0 although 45
// more distinct colours follow.
TEST(QuelleLesen, CollectsAtMost255DistinctColoursInFileOrder) {
    std::vector<std::uint16_t> worte;
    // Each round adds one new colour, a black and a colour already seen, since i / 2 is at most i:
    // i = 5 gives 1005, 0, 1002. Neither the black nor the repeat may take up an entry.
    for (int i = 0; i < 300; ++i)
        worte.insert(worte.end(), {std::uint16_t(1000 + i), 0, std::uint16_t(1000 + i / 2)});
    auto d = std::make_unique<BildDaten>();
    EXPECT_EQ(QuelleAusSpeicherLesen(testquelle::Plain16Quelle("v", 0, 900, 1, worte), *d).Text,
              "gelesene Zeilen: 118 Palette: 255 Einträge");
    EXPECT_EQ(d->FarbAnzahl, 255);
    for (int i = 0; i < 255; ++i) EXPECT_EQ(d->FarbTabelle[i], ColorWordToColor(std::uint16_t(1000 + i)));
    EXPECT_EQ(d->FarbTabelle[255], 0u);
}

// Values keep their low 16 bits: "70000" gives 4464 and "0x12345" gives 0x2345. An "x" drops the
// digits before it and switches to hexadecimal, so "12x34" is 0x34. A comma or "}" after a number
// is consumed with it, while a character that stops the parser is not: in "5;6" the position stays
// at 1 and each further call gives 0.
TEST(ZahlHolen, TokensValuesAndStops) {
    const struct {
        const char* zeile;
        std::vector<std::uint16_t> werte;
        int posDanach;  // 0-based
    } faelle[] = {
        {"0x1234,", {0x1234}, 7},
        {"0X00ff}", {0x00FF}, 7},
        {"0xabCD, 0x0001", {0xABCD, 0x0001}, 14},
        {"12x34", {0x34}, 5},
        {"1234", {1234}, 4},
        {"70000", {70000 & 0xFFFF}, 5},
        {"0x12345", {0x2345}, 7},
        {"12AB", {12}, 4},  // decimal: the leading digits
        {"AB", {0}, 2},
        {"0x", {0}, 2},
        {"", {0}, 0},
        {",5", {0, 5}, 2},         // an empty token, then the separator
        {"  7 , 8", {7, 8}, 7},    // a blank before the comma adds no word
        {"\t9,\t10", {9, 10}, 6},  // a tab counts as a space
        {"5;6", {5, 0, 0}, 1},     // ";" stops the parser for good
        {"0x12G4", {0x12, 0}, 4},  // so does a letter beyond F
        {"0x1234 0x5678", {0x1234, 0x5678}, 13},
        {" /* ende */ ", {0, 0}, 1},
    };
    // The number of calls is the number of expected values, so a list with trailing zeros also
    // tests calls made after the parser has stopped.
    for (const auto& f : faelle) {
        LeseZeile z;
        z.Setzen(f.zeile);
        for (std::size_t i = 0; i < f.werte.size(); ++i)
            EXPECT_EQ(z.ZahlHolen(), f.werte[i]) << '"' << f.zeile << "\" number " << i;
        // Checked after the last call: a separator left behind or taken twice would show here even
        // where the values agree.
        EXPECT_EQ(z.Pos, f.posDanach) << '"' << f.zeile << '"';
    }
}

// The words the number parser takes from one data line, as the data loop takes them.
std::vector<std::uint16_t> ParserWorte(const std::string& zeile) {
    // The loop takes a number before it asks whether the line is used up, so a line gives at least
    // one word, even an empty one. The reader adds no word for blank lines, so this helper stands
    // for it only on lines with content, which is what its callers pass.
    LeseZeile z;
    z.Setzen(zeile);
    std::vector<std::uint16_t> worte;
    do worte.push_back(z.ZahlHolen());
    while (!z.NeueZeileNoetig());
    return worte;
}

// Data lines in the writer's shape are read whole at once; lines that come close to it
// must give the words that the number parser gives, one number after another.
TEST(QuelleLesen, DataLinesCloseToTheWritersShapeReadAsTheParserReadsThem) {
    // Each entry departs from the writer's shape in one respect or keeps to it with other spacing
    // or letter case, so a reader that recognises the shape too generously gives wrong words here.
    const char* zeilen[] = {
        "0x1234,0x5678,0x9ABC,0xDEF0,0x0000,0xFFFF,0xabcd,0x0F0F,",  // the writer's, lower case too
        "  0x1234, 0x5678, 0x9ABC, 0xDEF0, 0x0000, 0xFFFF, 0xABCD, 0x0F0F, ",
        "0X1234,0x5678",
        "0x1234",
        "   0x0001,   0x0002,",
        "0x1234 ,0x5678,",
        "0x1234,,0x5678,",
        "0x12345,0x5678,",
        "0x123,0x5678,",
        "0x1234,5678,",
        "0x1234,\t0x5678,",
        "\t0x1234,0x5678,",
        "0x1234,0x5678,7",
        "0x1234,0x5678,7,",
        "00x1234,0x5678,",
        "x1234,0x5678,",
        "0x1234,0x5678 ",
        "0x1234, 0x5678,  ",
        "0x1234}0x5678,",
        ",0x1234,",
    };
    // A full line of eight words after the odd one: it shows that reading resumes at the right
    // place and that no word was lost or added before it.
    const std::vector<std::uint16_t> danach = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const std::string zeile : zeilen) {
        SCOPED_TRACE(zeile);
        std::vector<std::uint16_t> erwartet = ParserWorte(zeile);
        erwartet.insert(erwartet.end(), danach.begin(), danach.end());
        // The size is chosen so that the word limit, pixels + 1, falls exactly on the closing 0.
        // For "0x1234,,0x5678," the parser gives 3 words (the empty token is a 0), which makes 11
        // pixels and 12 words; a surplus word would push the 0 out.
        const int pixel = int(erwartet.size());
        erwartet.push_back(0);  // the 0 before "};"

        // Format ID 0 makes the picture plain, so each word is also a pixel colour and the
        // collected table can be checked along with the words.
        std::string text = testquelle::Kopf("t", 0, 0, pixel, 1) + zeile + "\r\n";
        for (std::uint16_t w : danach) text += testquelle::Hex4(w) + ",";
        text += "\r\n 0 };\r\n";
        auto d = std::make_unique<BildDaten>();
        QuelleAusSpeicherLesen(text, *d);
        EXPECT_THAT(Worte(*d), ElementsAreArray(erwartet));
        // Rebuilds the table by the collecting rule: non-zero words, each once, in order of
        // appearance. The cap of 255 needs no handling, as these lines hold far fewer words.
        std::vector<TColor> farben;
        for (std::uint16_t w : erwartet)
            if (w != 0 && std::find(farben.begin(), farben.end(), ColorWordToColor(w)) == farben.end())
                farben.push_back(ColorWordToColor(w));
        // An assertion, because the comparison below runs over farben.size() entries and would say
        // little if the counts differed.
        ASSERT_EQ(d->Palettenlaenge, farben.size());
        EXPECT_TRUE(std::equal(farben.begin(), farben.end(), d->FarbTabelle.begin()));
    }

    // A line in the writer's shape that the word limit cuts.
    auto d = std::make_unique<BildDaten>();
    // Eight words on one line for a 3 x 1 picture: the limit is 3 + 1, so reading must end in the
    // middle of the line.
    QuelleAusSpeicherLesen(testquelle::Plain16Quelle("t", 0, 3, 1, danach), *d);
    EXPECT_THAT(Worte(*d), ElementsAreArray({1, 2, 3, 4}));

    // A CR inside a line is dropped as the line is read, also amid lines of the writer's shape,
    // and the lines are counted one by one.
    const std::string summe =
        QuelleAusSpeicherLesen(testquelle::Kopf("t", 0, 0, 6, 1) +
                                   "0x0001,0x0002,\r\n0x0003,\r0x0004,\r\n0x0005,0x0006,\r\n 0 };\r\n",
                               *d)
            .Text;
    // The bare CR joins 0x0003 and 0x0004 into one line, and both words must survive.
    EXPECT_THAT(Worte(*d), ElementsAreArray({1, 2, 3, 4, 5, 6, 0}));
    // 5 header lines and 4 data lines. Only LF ends a line; counting the bare CR as an end would
    // give 10.
    EXPECT_EQ(summe, "gelesene Zeilen: 9 Palette: 6 Einträge");
}

// Lines of one layout are read many at a time; a line changed in any one character amid
// them must still give the parser's words, and the lines after it theirs.
TEST(QuelleLesen, ALineChangedAmidLinesOfOneLayoutReadsAsTheParserReadsIt) {
    // Both line endings are tried, since they change the distance from one line to the next.
    for (const std::string eol : {"\r\n", "\n"}) {
        // Two leading blanks, a blank after each comma and mixed letter case: 34 characters, each
        // of which is changed in turn below.
        const std::string zeile = "  0x1234, 0xabCD, 0x9ABC, 0xDEF0, ";
        std::vector<std::string> varianten;
        for (std::size_t i = 0; i < zeile.size(); ++i) {
            // Covers separators, the prefix letter, digits and a CR at every position; a
            // replacement that leaves the line as it was is skipped.
            for (const char c : {' ', '\t', ',', '}', 'x', 'X', '0', 'f', '\r'}) {
                std::string anders = zeile;
                anders[i] = c;
                if (anders != zeile) varianten.push_back(anders);
            }
            // Removing or inserting a character shifts the rest of the line by one, which a plain
            // replacement cannot do.
            varianten.push_back(std::string(zeile).erase(i, 1));
            varianten.push_back(std::string(zeile).insert(i, " "));
        }
        for (const std::string& anders : varianten) {
            SCOPED_TRACE(anders);
            std::string daten;
            std::vector<std::uint16_t> erwartet;
            // Three regular lines come before the changed one and three after it, so the layout is
            // established first and has to be picked up again or parsed correctly afterwards.
            for (int z = 0; z < 7; ++z) {
                std::string text = z == 3 ? anders : zeile;
                daten += text + eol;
                // Must come after the line is appended to `daten`: the file text keeps its CR,
                // while ParserWorte bypasses the line reading that would drop it and needs the
                // text as the parser gets to see it.
                text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());  // the reader drops a CR
                const auto worte = ParserWorte(text);
                erwartet.insert(erwartet.end(), worte.begin(), worte.end());
            }
            // As above, the pixel count follows the expected words, so the closing 0 is the last
            // word allowed.
            const int pixel = int(erwartet.size());
            erwartet.push_back(0);  // the 0 before "};"
            auto d = std::make_unique<BildDaten>();
            QuelleAusSpeicherLesen(testquelle::Kopf("t", 0, 0, pixel, 1) + daten + " 0 };" + eol, *d);
            EXPECT_THAT(Worte(*d), ElementsAreArray(erwartet));
        }
    }
}

// In the first line "}" ends the number after a blank and is noted. In the second the parser halts
// at ";" and does not reach the brace behind it.
TEST(ZahlHolen, ClosingBraceIsNotedOnlyAsSeparator) {
    LeseZeile z;
    z.Setzen("0x0001 }");
    z.ZahlHolen();
    EXPECT_TRUE(z.KlammerGesehen);
    z.Setzen("0x0001 ;}");
    // Cleared by hand, since the first call has set the flag and the second check must show what
    // the second call alone does.
    z.KlammerGesehen = false;
    z.ZahlHolen();
    EXPECT_FALSE(z.KlammerGesehen);
}

std::string PlainKopf(int dx, int dy, const std::string& name = "t") {
    return testquelle::Kopf(name, 0, 0, dx, dy);
}

// The line count in a status covers the lines read: 5 of header and 2 of data give 7 in the first
// case. With dX 0 the limit is 0 * 5 + 1, so one word is still taken. Where the closing brace is
// missing, the header and the words read so far stay, and the message quotes the last line, even a
// blank one. Where no array is found, header and words are empty.
TEST(QuelleLesen, HandEditedAndOddFiles) {
    const struct {
        const char* was;
        std::string text;
        std::string status;
        std::array<unsigned, 3> kopf;  // Format-ID, dX, dY
        // The words as stored, including the 0 before "};" where it was read.
        std::vector<std::uint16_t> worte;
    } faelle[] = {
        {"a number ending a line after a comma is read",
         PlainKopf(3, 1) + "0x0001,7\r\n0x0003, 0 };\r\n",
         "gelesene Zeilen: 7 Palette: 3 Einträge",
         {0, 3, 1},
         {1, 7, 3, 0}},
        {"a blank before a comma adds no word",
         PlainKopf(2, 1) + "0x1234 , 0x5678 ,0 };\r\n",
         "gelesene Zeilen: 6 Palette: 2 Einträge",
         {0, 2, 1},
         {0x1234, 0x5678, 0}},
        {"tabs count as spaces",
         "const unsigned short int t [] =\t\r\n{\t0x0000,\t/* Format-ID "
         "*/\r\n\t0x0000,\r\n\t2,\r\n\t1,\r\n0x0001,\t0x0002,\t0 };\r\n",
         "gelesene Zeilen: 6 Palette: 2 Einträge",
         {0, 2, 1},
         {1, 2, 0}},
        {"trailing blanks and blank lines add no word",
         PlainKopf(2, 1) + "0x0001,   \r\n\r\n  \r\n0x0002, 0 };\r\n",
         "gelesene Zeilen: 9 Palette: 2 Einträge",
         {0, 2, 1},
         {1, 2, 0}},
        {"every number of the last line is read",
         PlainKopf(3, 1) + "0x0001,0x0002,0x0003, 0 };",
         "gelesene Zeilen: 6 Palette: 3 Einträge",
         {0, 3, 1},
         {1, 2, 3, 0}},
        {"dX 0 still reads one word",
         PlainKopf(0, 5) + " 0 };\r\n/* Gesamte Laenge: 9 Bytes */\r\n",
         "gelesene Zeilen: 6 Palette: 0 Einträge",
         {0, 0, 5},
         {0}},
        {"a header written in decimal and odd hexadecimal",
         "const unsigned short int t [] = \r\n{ 0,\r\n  0XF81f,\r\n  2 ,\r\n  0x1,\r\n0xf81f,12x34, 0 };\r\n",
         "gelesene Zeilen: 6 Palette: 2 Einträge",
         {0, 2, 1},
         {0xF81F, 0x34, 0}},
        {"a \"{\" in the C name",
         PlainKopf(2, 1, "a{b") + "0x0001,0x0002, 0 };\r\n",
         "gelesene Zeilen: 6 Palette: 2 Einträge",
         {0, 2, 1},
         {1, 2, 0}},
        {"a \"{\" that ends its line",
         "const unsigned short int t [] = {\r\n0x0000,\r\n0x0000,\r\n2,\r\n1,\r\n0x0001,0x0002, 0 };\r\n",
         "gelesene Zeilen: 6 Palette: 2 Einträge",
         {0, 2, 1},
         {1, 2, 0}},
        {"an unknown character stops the parser",
         PlainKopf(3, 1) + "0x0001;0x0002,0x0003, 0 };\r\n",
         "gelesene Zeilen: 6 Palette: 1 Einträge",
         {0, 3, 1},
         {1, 0}},
        {"the data end without a closing brace",
         PlainKopf(3, 1) + "0x0001,0x0002,\r\n",
         "es fehlt die Endeklammer: Zeile 6 lautet :0x0001,0x0002,",
         {0, 3, 1},
         {1, 2}},
        {"the data end in blank lines without a closing brace",
         PlainKopf(3, 1) + "0x0001,\r\n\r\n   \r\n",
         "es fehlt die Endeklammer: Zeile 8 lautet :   ",
         {0, 3, 1},
         {1}},
        {"no \"{\" anywhere",
         "int x = 5;\r\nnothing here\r\n",
         "keine C-Bildquelle gefunden: keine \"{\" in der Datei",
         {0, 0, 0},
         {}},
        {"an empty file", "", "keine C-Bildquelle gefunden: die Datei ist leer", 0, 0, 0, {}},
        {"only a line end", "\n", "keine C-Bildquelle gefunden: keine \"{\" in der Datei", 0, 0, 0, {}},
        {"a \"{\" only before the declaration",
         "{ const unsigned short int t [] = \r\n  0x0000,\r\n",
         "keine C-Bildquelle gefunden: keine \"{\" nach \"[] =\" in der Datei",
         {0, 0, 0},
         {}},
        // A BMP's file header: reserved words 0, then its pixels with a "{" (0x7B) and line ends.
        {"a picture file",
         std::string("BM\x46\0\0\0\0\0\x36\0\0\0\x28\0\n{\x7B\x0A\x7B\n", 20),
         "keine C-Bildquelle gefunden: die Datei ist kein Text",
         {0, 0, 0},
         {}},
        {"a picture file whose size puts a \"{\" before its first NUL",
         std::string("BM\x36{\0\0\0\0\0\0\x36\0\0\0\x28\0", 16),
         "keine C-Bildquelle gefunden: die Datei ist kein Text",
         {0, 0, 0},
         {}},
        {"a NUL byte after the array's line is read as the design reads",
         PlainKopf(2, 1) + "0x0001,0x0002, 0 };\r\n" + std::string(1, '\0'),
         "gelesene Zeilen: 6 Palette: 2 Einträge",
         {0, 2, 1},
         {1, 2, 0}},
        {"code width 9",
         Ersetzen(beispiel::kCompressed, "0x0305", "0x0905"),
         "gelesene Zeilen: 15 Palette: 5 Einträge (Codebreite 9 wird nicht unterstützt)",
         {0x0905, 4, 2},
         {0x1238, 1, 0, 0}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        auto d = std::make_unique<BildDaten>();
        // Loaded first so that words or header fields left over from an earlier picture would show
        // up, above all in the cases that expect an empty result.
        QuelleAusSpeicherLesen(beispiel::kCompressed, *d);  // something to replace
        const LeseErgebnis ergebnis = QuelleAusSpeicherLesen(f.text, *d);
        EXPECT_EQ(ergebnis.Text, f.status);
        // The kind goes with the text: callers decide by the kind alone.
        const LeseArt art = f.status.starts_with("gelesene Zeilen: ")          ? LeseArt::Gelesen
                            : f.status.starts_with("es fehlt die Endeklammer") ? LeseArt::KeineEndeklammer
                                                                               : LeseArt::KeinArray;
        EXPECT_EQ(ergebnis.Art, art);
        EXPECT_EQ(d->FormatID, f.kopf[0]);
        EXPECT_EQ(d->dX, f.kopf[1]);
        EXPECT_EQ(d->dY, f.kopf[2]);
        EXPECT_THAT(Worte(*d), ElementsAreArray(f.worte));
    }
}

// Text that was read but holds no array resets the picture completely, in contrast to a file that
// cannot be read, which leaves the old one in place.
TEST(QuelleLesen, NoArrayLeavesAnEmptyPicture) {
    auto d = std::make_unique<BildDaten>();
    QuelleAusSpeicherLesen(beispiel::kCompressed, *d);
    QuelleAusSpeicherLesen("kein C\r\n", *d);
    KopfPruefen(*d, 0, 0, 0, 0, 0);
    EXPECT_EQ(d->FarbAnzahl, 0);
    EXPECT_EQ(d->FarbTabelle[0], 0u);
    EXPECT_EQ(d->WorteGelesen, 0);
}

TEST(QuelleLesen, LongCNameWithBraceStillReads) {
    // Line 1 is longer than 255 characters: its end, with "[] =", is cut off.
    const std::string name = "{" + std::string(254, 'n');
    auto d = std::make_unique<BildDaten>();
    // The "{" in the name is now seen without the "[] =" that would mark it as lying before the
    // array, yet the header must still be read from the real brace on the next line.
    EXPECT_EQ(QuelleAusSpeicherLesen(Ersetzen(beispiel::kCompressed, "img", name), *d).Text,
              "gelesene Zeilen: 15 Palette: 5 Einträge");
    KopfPruefen(*d, 0x0305, 0xF81F, 4, 2, 5);
    EXPECT_EQ(d->WortPuffer[0], 0x1238);
}

TEST(QuelleLesen, MissingPaletteEndKeepsTheWordsReadBefore) {
    auto d = std::make_unique<BildDaten>();
    QuelleAusSpeicherLesen(beispiel::kPlain16, *d);
    const std::string text = Ersetzen(beispiel::kCompressed, "  5,  /* Palettenlaenge */", "  6,");
    const LeseErgebnis ergebnis = QuelleAusSpeicherLesen(text, *d);
    EXPECT_EQ(ergebnis.Art, LeseArt::KeinPalettenende);
    EXPECT_EQ(ergebnis.Text, "es fehlt Palettenende: Zeile 14 lautet :  0x1238, 0x0001};");
    // Length 6 as stated, but 5 colours, because that number comes from the format ID 0x0305.
    KopfPruefen(*d, 0x0305, 0xF81F, 4, 2, 6);
    EXPECT_EQ(d->FarbAnzahl, 5);
    EXPECT_EQ(d->FarbTabelle[4], ColorWordToColor(0x0841));
    EXPECT_EQ(d->FarbTabelle[5], 0u);  // "/* Palettenende */" read as a palette word
    // The data loop was not reached, so the six words of the plain picture read before are still
    // there, next to the new header.
    EXPECT_THAT(Worte(*d), ElementsAreArray<std::uint16_t>({0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF, 0x0000}));
}

// The palette lines past the end of the file are empty and counted, as if read one by one.
TEST(QuelleLesen, PaletteRunningPastTheEndOfTheFile) {
    auto d = std::make_unique<BildDaten>();
    const LeseErgebnis e = QuelleAusSpeicherLesen(
        testquelle::Kopf("p", 0x0305, 0, 4, 2) + "/* Palettenanfang */\r\n  65535,\r\n  0x001F,\r\n", *d);
    EXPECT_EQ(e.Art, LeseArt::KeinPalettenende);
    EXPECT_EQ(e.Text, "es fehlt Palettenende: Zeile 65543 lautet :");
    EXPECT_EQ(d->Palettenlaenge, 256);
    EXPECT_EQ(d->FarbTabelle[0], ColorWordToColor(0x001F));
    EXPECT_EQ(d->FarbTabelle[1], 0u);
}

TEST(QuelleLesen, LinesKeep255CharactersWithoutCR) {
    const std::string zeile = "/* Farb\r\xE4nde " + std::string(300, 'x') + " */";
    auto d = std::make_unique<BildDaten>();
    const std::string status =
        QuelleAusSpeicherLesen(Ersetzen(beispiel::kCompressed, "/* Palettenende */", zeile), *d).Text;
    // CR dropped; 255 characters kept, the "ä" (one byte in the file) shown as UTF-8.
    EXPECT_EQ(status, "es fehlt Palettenende: Zeile 13 lautet :/* Farb\xC3\xA4nde " + std::string(243, 'x'));
}

TEST(QuelleLesen, PaletteLongerThan256IsCut) {
    std::string text =
        testquelle::Kopf("p", 0x08FF, 0, 4, 1) + "/* Palettenanfang */\r\n  300,  /* Palettenlaenge */\r\n";
    // All 300 lines have to be passed over though 256 entries are kept; otherwise the end mark
    // would be looked for among the colours.
    for (int i = 0; i < 300; ++i)
        text += "  " + testquelle::Hex4(unsigned(i + 1)) + ", // " + std::to_string(i) + "\r\n";
    text +=
        "/* Palettenende */\r\n  0x0201, 0x0403, 0x0000};\r\n /* ende */ \r\n/* Gesamte Laenge: 1 Bytes "
        "*/\r\n";
    auto d = std::make_unique<BildDaten>();
    const LeseErgebnis ergebnis = QuelleAusSpeicherLesen(text, *d);
    EXPECT_EQ(ergebnis.Art, LeseArt::ZuVielePalettenEintraege);
    EXPECT_EQ(ergebnis.Text,
              "gelesene Zeilen: 310 Palette: 256 Einträge (Palettenlaenge 300 auf 256 gekürzt)");
    EXPECT_EQ(d->Palettenlaenge, 256);
    EXPECT_EQ(d->FarbTabelle[0], ColorWordToColor(1));
    EXPECT_EQ(d->FarbTabelle[255], ColorWordToColor(256));
    EXPECT_THAT(Worte(*d), ElementsAreArray<std::uint16_t>({0x0201, 0x0403, 0, 0, 0}));
}

// Pictures larger than a store of 1,048,577 words would hold are read whole and drawn whole.
TEST(QuelleLesen, LargePicturesSurviveTheRoundTripWhole) {
    TempOrdner ordner;
    auto d = std::make_unique<BildDaten>();
    auto schreiber = std::make_unique<CQuellSchreiber>();
    // Set up while the picture is still empty and used for both drawings, so it must follow
    // whatever is read into *d later.
    Dekoder dekoder(*d);
    Bitmap gezeichnet;
    const std::string pfad = ordner.Pfad("gross.c");

    // "plain 16 Bit" of 1,100,000 pixels.
    Bitmap bunt(1100, 1000);
    for (int y = 0; y < bunt.Height(); ++y)
        for (int x = 0; x < bunt.Width(); ++x)
            bunt.SetPixel(
                x, y, TColor((x * 7 + y * 13) & 0xFF) | TColor((x ^ y) & 0xFF) << 8 | TColor(y & 0xFF) << 16);
    ASSERT_TRUE(schreiber->C16BitSpeichern(pfad, bunt, 0, "g").Geschrieben);
    LeseErgebnis e = QuelleLesen(pfad, *d);
    EXPECT_EQ(e.Art, LeseArt::Gelesen);
    EXPECT_THAT(e.Text, ::testing::EndsWith(" Einträge"));
    // The limit is used up by the closing 0, so nothing is taken from the lines after it.
    EXPECT_EQ(d->WorteGelesen, 1100000 + 1);  // the pixels and the 0 before "};"
    EXPECT_EQ(GespeichertePixelZaehlen(*d).pixel, 1100000);
    BildDekodieren(*d, dekoder, gezeichnet);
    // The file keeps 16 bits per pixel, so the drawn colour is compared with the source colour
    // sent through the same reduction and back, not with the source itself.
    for (int y = 0; y < bunt.Height(); ++y)
        for (int x = 0; x < bunt.Width(); ++x)
            ASSERT_EQ(gezeichnet.Pixel(x, y),
                      ColorWordToColor(ColorToColorWord(ColorToTriple(bunt.Pixel(x, y)))))
                << x << "," << y;

    // Palette-coded in 8-bit codes, all literals: 2048 x 2048 pixels give 2,097,153 stream words.
    std::array<std::uint8_t, 1024> palette{};
    // Four bytes per entry. The first byte wraps from i = 32 on, but the second falls in steps of
    // 4 from 255 to 67, so the 48 colours stay distinct.
    for (int i = 0; i < 48; ++i) {
        palette[std::size_t(4 * i)] = std::uint8_t(8 * i);
        palette[std::size_t(4 * i + 1)] = std::uint8_t(255 - 4 * i);
        palette[std::size_t(4 * i + 2)] = 7;
    }
    Bitmap bild(2048, 2048);
    // Neighbours in a row differ by 7 modulo 48, and the last pixel of a row differs from the
    // first of the next, so no run arises although runs are allowed. That gives 4,194,304 codes of
    // one byte, two to a word.
    const auto index = [](int x, int y) { return (x * 7 + y) % 48; };
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x)
            bild.SetPixel(x, y, TripleToColor(&palette[std::size_t(4 * index(x, y))]));
    ASSERT_TRUE(
        schreiber
            ->CPaletteSpeichern(pfad, bild, Farbpalette::AusPuffer(palette.data(), 48), 200, true, 0, "g")
            .Geschrieben);
    e = QuelleLesen(pfad, *d);
    EXPECT_EQ(e.Art, LeseArt::Gelesen);
    EXPECT_EQ(d->WorteGelesen, 2097153 + 2);  // and the two words 0 of " /* ende */ "
    // The words after the stream must not add pixels: the count ends at the picture's size.
    EXPECT_EQ(GespeichertePixelZaehlen(*d).pixel, 2048 * 2048);
    BildDekodieren(*d, dekoder, gezeichnet);
    // Compared with the table as read, since the palette went through 16-bit words in the file.
    for (int y = 0; y < bild.Height(); ++y)
        for (int x = 0; x < bild.Width(); ++x)
            ASSERT_EQ(gezeichnet.Pixel(x, y), d->FarbTabelle[std::size_t(index(x, y))]) << x << "," << y;
}

// The store follows the words in the file, not the header; a header beyond the pixel limit is
// refused before any data word is read, naming the file, its size and the limit.
TEST(QuelleLesen, StoreFollowsTheWordsReadAndThePixelLimitRefusesFirst) {
    // The header promises 134,212,225 pixels, which the limit still admits, but the file holds
    // only a few words.
    auto d = std::make_unique<BildDaten>();
    const LeseErgebnis klein =
        QuelleAusSpeicherLesen(testquelle::Plain16Quelle("g", 0, 11585, 11585, {1, 2, 3}), *d);
    EXPECT_EQ(klein.Art, LeseArt::Gelesen);
    EXPECT_EQ(d->WorteGelesen, 5);  // and the word 0 the parser gives on the line after "};"
    // Sizing the store by the header would take over 134 million words here.
    EXPECT_LE(d->WortPuffer.size(), 4096u);
    EXPECT_EQ(GespeichertePixelZaehlen(*d).pixel, 5);

    // A new object, so that the zero counts below show that nothing was stored. The header asks
    // for 4,294,836,225 pixels, more than a signed 32-bit product can hold.
    auto frisch = std::make_unique<BildDaten>();
    const LeseErgebnis gross = QuelleAusSpeicherLesen(
        testquelle::Plain16Quelle("g", 0, 65535, 65535, {1, 2, 3}), *frisch, "riesig.c");
    EXPECT_EQ(gross.Art, LeseArt::ZuGross);
    EXPECT_TRUE(gross.Beschwerde());
    EXPECT_EQ(gross.Text, PixelGrenzeText("riesig.c", 65535, 65535));
    // Checked apart from the comparison with PixelGrenzeText, which would still agree if that
    // function stopped naming the file, the size or the limit.
    EXPECT_THAT(gross.Text, HasSubstr("riesig.c"));
    EXPECT_THAT(gross.Text, HasSubstr("65535 x 65535"));
    EXPECT_THAT(gross.Text, HasSubstr(std::to_string(PixelGrenze())));
    EXPECT_EQ(frisch->WorteGelesen, 0);
    EXPECT_EQ(frisch->WortPuffer.size(), 0u);
}

TEST(QuelleLesen, FileThatCannotBeReadThrowsAndChangesNothing) {
    TempOrdner ordner;
    auto d = std::make_unique<BildDaten>();
    QuelleAusSpeicherLesen(beispiel::kCompressed, *d);
    const std::string fehlt = ordner.Pfad("fehlt.c");
    // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must name
    // the path and the reason.
    try {
        QuelleLesen(fehlt, *d);
        FAIL() << "no exception";
    } catch (const DateiFehler& e) {
        EXPECT_THAT(e.what(), HasSubstr(fehlt));
        EXPECT_THAT(e.what(), HasSubstr("existiert nicht"));
    }
    EXPECT_THROW(QuelleLesen(ordner.Pfad(""), *d), DateiFehler);  // a folder opens but cannot be read
    // Checked after both failures: header, words and colours are still those of the compressed
    // example, so the file has to be read before the picture is touched.
    KopfPruefen(*d, 0x0305, 0xF81F, 4, 2, 5);
    EXPECT_EQ(d->WorteGelesen, 4);
    EXPECT_EQ(d->FarbTabelle[0], kBeispielFarben[0]);
}

}  // namespace
