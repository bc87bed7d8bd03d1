// The firmware decoder in process: the worked examples, bad arrays placed at the very end of
// readable memory, drawing over a background, skipping rows, output orders, column windows and
// the RGB565 conversions.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "common/Convert.h"
#include "faro_image.h"
#include "tests/device/Geraet.h"

namespace {

using Worte = std::vector<unsigned short>;
using Zeile = std::vector<unsigned short>;

// The worked examples: 4 x 2 pixels in 5 colours as "compressed" and "plain 8", and 5 x 1 pixels as
// "plain 16 Bit".
const Worte kCompressed = {0x0305, 0xF81F, 4, 2, 5, 0x001F, 0x07E0, 0xF800, 0xFFFF, 0x0841, 0x1238, 0x0001};
// Plain 8 gives one three-bit index to each pixel, lowest bits first. 0x8000 holds five indices 0
// and the lowest bit of the sixth, 0x0044 the rest: 0 0 0 0 0 1 1 2, the same eight pixels as in
// kCompressed.
const Worte kPlain8 = {0x0305, 0xF81F, 4, 2, 5, 0x001F, 0x07E0, 0xF800, 0xFFFF, 0x0841, 0x8000, 0x0044};
// First word 0 means no palette: the header is four words and the colours follow at once. The
// first pixel equals the hollow word and the third is 0x0000, so both must come through
// faro_next_row as ordinary pixels.
const Worte kPlain16 = {0x0000, 0xF81F, 5, 1, 0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF, 0};

// An array copied to the very end of a readable page, followed by a page that cannot be read
// or written: a read beyond the last element ends the test program.
class Bewacht {
  public:
    // The end of the array, not its start, is put on a page boundary, so that the first word read
    // too far already lies in the locked page. The byte count is even, which keeps the words
    // aligned.
    explicit Bewacht(const Worte& w) {
        const std::size_t seite = std::size_t(sysconf(_SC_PAGESIZE)), bytes = w.size() * sizeof(w[0]);
        // Data rounded up to whole pages, plus one guard page. With 4096-byte pages, 24 bytes give
        // (24 + 4095) / 4096 + 1 = 2 pages; an empty array gives just the guard page, and worte_
        // then points at the guard itself.
        groesse_ = ((bytes + seite - 1) / seite + 1) * seite;
        void* basis = mmap(nullptr, groesse_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure with MAP_FAILED, which is not a null pointer.
        if (basis == MAP_FAILED) throw std::runtime_error("mmap");
        basis_ = static_cast<char*>(basis);
        char* wache = basis_ + groesse_ - seite;
        if (mprotect(wache, seite, PROT_NONE) != 0) throw std::runtime_error("mprotect");
        worte_ = reinterpret_cast<unsigned short*>(wache - bytes);
        // The copy must come before the data pages are made read-only. An empty vector may have a
        // null data pointer, which memcpy must not be given.
        if (bytes) std::memcpy(worte_, w.data(), bytes);
        // The array itself may not be written either.
        mprotect(basis_, groesse_ - seite, PROT_READ);
        zahl_ = w.size();
    }
    ~Bewacht() { munmap(basis_, groesse_); }
    // The object owns its mapping; a copy would unmap the same pages a second time.
    Bewacht(const Bewacht&) = delete;
    Bewacht& operator=(const Bewacht&) = delete;
    const unsigned short* Worte() const { return worte_; }
    std::size_t Zahl() const { return zahl_; }

  private:
    char* basis_ = nullptr;
    std::size_t groesse_ = 0, zahl_ = 0;
    unsigned short* worte_ = nullptr;
};

struct Dekodiert {
    faro_status oeffnen = FARO_OK, ende = FARO_OK;  // ende: what the row call after the last good row gave
    // Complete rows only; a row that broke off with an error is not added.
    std::vector<Zeile> zeilen;
};

// Every row with faro_next_row until it gives something else than FARO_OK.
Dekodiert AlleZeilen(const unsigned short* worte, std::size_t zahl) {
    // Works for refused arrays too: faro_open then leaves a picture of 0 x 0, so the width is 0
    // and the first row call gives FARO_END.
    Dekodiert d;
    faro_image img;
    d.oeffnen = faro_open(&img, worte, zahl);
    // One word more than a row, filled with a mark that shows whether the decoder writes past the
    // width.
    Zeile zeile(faro_width(&img) + 1, 0xBEEF);
    // The row call comes first in the condition, so ende holds the status that stopped the loop.
    // The size test stops a decoder that never ends at one row more than the height, with ende
    // still FARO_OK, and the comparisons in the tests then fail.
    while ((d.ende = faro_next_row(&img, zeile.data())) == FARO_OK && d.zeilen.size() <= faro_height(&img))
        d.zeilen.emplace_back(zeile.begin(), zeile.end() - 1);
    // The word beyond the row is never written.
    EXPECT_EQ(zeile.back(), 0xBEEF);
    return d;
}

// The guarded copy lives only for this call; the result holds its own rows and does not point into
// it.
Dekodiert AlleZeilen(const Worte& w) {
    Bewacht b(w);
    return AlleZeilen(b.Worte(), b.Zahl());
}

// The first n words as an array of their own. n may not exceed w.size().
Worte Kopf(const Worte& w, std::size_t n) {
    return Worte(w.begin(), w.begin() + std::ptrdiff_t(n));
}

TEST(FaroImage, WorkedExamplesGiveTheirColourWords) {
    const std::vector<Zeile> vier = {{0x001F, 0x001F, 0x001F, 0x001F}, {0x001F, 0x07E0, 0x07E0, 0xF800}};
    const struct {
        const char* name;
        Worte worte;
        std::vector<Zeile> zeilen;
        int palette;
    } faelle[] = {{"compressed", kCompressed, vier, 1},
                  {"plain 8", kPlain8, vier, 1},
                  {"plain 16 Bit", kPlain16, {{0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF}}, 0}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Bewacht b(f.worte);
        faro_image img;
        ASSERT_EQ(faro_open(&img, b.Worte(), b.Zahl()), FARO_OK);
        EXPECT_EQ(faro_width(&img), f.zeilen[0].size());
        EXPECT_EQ(faro_height(&img), f.zeilen.size());
        EXPECT_EQ(faro_hollow(&img), 0xF81F);
        EXPECT_EQ(faro_is_paletted(&img), f.palette);
        // Decodes with a faro_image of its own, so img still stands before its first row for the
        // calls below.
        const Dekodiert d = AlleZeilen(b.Worte(), b.Zahl());
        EXPECT_EQ(d.zeilen, f.zeilen);
        EXPECT_EQ(d.ende, FARO_END);
        // After the last row it stays at the end; rewind starts again.
        Zeile zeile(f.zeilen[0].size());
        for (const auto& z : f.zeilen) ASSERT_EQ(faro_next_row(&img, zeile.data()), FARO_OK) << z.size();
        EXPECT_EQ(faro_next_row(&img, zeile.data()), FARO_END);
        EXPECT_EQ(faro_next_row(&img, zeile.data()), FARO_END);
        faro_rewind(&img);
        ASSERT_EQ(faro_next_row(&img, zeile.data()), FARO_OK);
        EXPECT_EQ(zeile, f.zeilen[0]);
    }
}

TEST(FaroImage, BadArraysGetTheirStatusAndNothingIsReadBeyondThem) {
    // The stream words 3, 4, 5, 2 in three bits each: indices 3 and 4 lie beyond L = 3, and
    // code K (5) never occurs in the writer's files; all three are black.
    const Worte jenseits = {0x0305, 0, 4, 1, 3, 0x001F, 0x07E0, 0xF800, 3 | 4 << 3 | 5 << 6 | 2 << 9};
    struct Fall {
        std::string name;
        Worte worte;
        faro_status oeffnen;
        faro_status ende = FARO_END;  // after the rows below
        std::vector<Zeile> zeilen = {};
    };
    // kCompressed has 5 header and 5 palette words. Cut to 9 it lacks a colour and faro_open
    // refuses it; cut to 10 it opens, but the first row fails. With 11 there is one stream word,
    // whose 16 bits hold five whole codes: enough for row 0, while the sixth code, needed in row
    // 1, is split across the missing word.
    std::vector<Fall> faelle = {
        {"code width 4 for K 5", {0x0405, 0, 4, 2, 5, 1, 2, 3, 4, 5, 0, 0}, FARO_ERR_FORMAT},
        {"code width 2 for K 5", {0x0205, 0, 4, 2, 5, 1, 2, 3, 4, 5, 0, 0}, FARO_ERR_FORMAT},
        {"K 2", {0x0202, 0, 1, 1, 1, 1, 0}, FARO_ERR_FORMAT},
        {"K 0 and code width 1", {0x0100, 0, 1, 1, 1, 1, 0}, FARO_ERR_FORMAT},
        {"code width 0", {0x0005, 0, 1, 1, 1, 1, 0}, FARO_ERR_FORMAT},
        {"code width 9 for K 255", {0x09FF, 0, 1, 1, 1, 1, 0}, FARO_ERR_FORMAT},
        {"L 0", {0x0305, 0, 4, 2, 0, 0x1238, 0x0001}, FARO_ERR_FORMAT},
        {"L 6 above K 5", {0x0305, 0, 4, 2, 6, 1, 2, 3, 4, 5, 6, 0x1238, 0x0001}, FARO_ERR_FORMAT},
        {"palette cut", Kopf(kCompressed, 9), FARO_ERR_SHORT},
        {"no stream word", Kopf(kCompressed, 10), FARO_OK, FARO_ERR_SHORT},
        {"stream cut in row 1",
         Kopf(kCompressed, 11),
         FARO_OK,
         FARO_ERR_SHORT,
         {{0x001F, 0x001F, 0x001F, 0x001F}}},
        {"plain 16 Bit one pixel short", Kopf(kPlain16, 8), FARO_ERR_SHORT},
        {"plain 16 Bit without the last 0",
         Kopf(kPlain16, 9),
         FARO_OK,
         FARO_END,
         {{0xF81F, 0xFFFF, 0x0000, 0x51A2, 0xFFFF}}},
        {"indices at and beyond L", jenseits, FARO_OK, FARO_END, {{0, 0, 0, 0xF800}}},
        {"width 0", {0x0305, 0, 0, 3, 1, 0x001F}, FARO_OK},
        {"height 0", {0x0305, 0, 3, 0, 1, 0x001F}, FARO_OK},
        {"plain 16 Bit of 0 x 0", {0, 0, 0, 0}, FARO_OK},
    };
    // Even the first five words of the paletted header are incomplete here. The header without
    // palette is complete at n = 4, but its 5 x 1 pixels are missing, so that is short as well,
    // unlike the four words of the 0 x 0 picture above.
    for (std::size_t n = 0; n <= 4; ++n) {
        faelle.push_back({"count " + std::to_string(n), Kopf(kCompressed, n), FARO_ERR_SHORT});
        faelle.push_back({"plain 16 Bit count " + std::to_string(n), Kopf(kPlain16, n), FARO_ERR_SHORT});
    }
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const Dekodiert d = AlleZeilen(f.worte);
        EXPECT_EQ(d.oeffnen, f.oeffnen);
        if (f.oeffnen == FARO_OK) {
            EXPECT_EQ(d.zeilen, f.zeilen);
            EXPECT_EQ(d.ende, f.ende);
        } else {
            // A refused array is a picture of 0 x 0.
            EXPECT_EQ(d.ende, FARO_END);
            EXPECT_TRUE(d.zeilen.empty());
        }
    }
}

TEST(FaroImage, StreamCutAnywhereEndsShortAfterTheSameRows) {
    const struct {
        Variante v;
        int k, breite, hoehe;
    } bilder[] = {
        {Variante::Compressed, 48, 23, 9}, {Variante::Compressed, 5, 17, 6}, {Variante::Plain8, 200, 31, 5}};
    for (const auto& b : bilder) {
        const Worte ganz = ArrayVon(GeraeteBild(b.breite, b.hoehe, 7), b.k, b.v);
        const Dekodiert voll = AlleZeilen(ganz);
        ASSERT_EQ(voll.ende, FARO_END);
        ASSERT_EQ(voll.zeilen.size(), std::size_t(b.hoehe));
        // Five header words, then the palette, whose length L is word 4. For kCompressed this
        // would be 5 + 5 = 10.
        const std::size_t stream = 5 + ganz[4];
        // From no stream word at all up to an array that lacks just its last word.
        for (std::size_t n = stream; n < ganz.size(); ++n) {
            SCOPED_TRACE("K " + std::to_string(b.k) + " cut to " + std::to_string(n) + " of " +
                         std::to_string(ganz.size()));
            const Dekodiert d = AlleZeilen(Kopf(ganz, n));
            EXPECT_EQ(d.oeffnen, FARO_OK);
            // The extra code and the padding take less than two words: a shorter array lacks pixels.
            if (n + 2 <= ganz.size()) {
                EXPECT_EQ(d.ende, FARO_ERR_SHORT);
            }
            // Must stop the test here: std::equal below takes its length from d alone and would
            // run past the end of voll if d had more rows.
            ASSERT_LE(d.zeilen.size(), voll.zeilen.size());
            EXPECT_TRUE(std::equal(d.zeilen.begin(), d.zeilen.end(), voll.zeilen.begin()));
            // Possible only when the last word alone is gone, since shorter cuts must end with
            // FARO_ERR_SHORT. FARO_END is then right only if no row is missing.
            if (d.ende == FARO_END) {
                EXPECT_EQ(d.zeilen, voll.zeilen);
            }
        }
    }
}

TEST(FaroImage, NullPointersAreRefused) {
    faro_image img;
    unsigned short zeile[4];
    EXPECT_EQ(faro_open(nullptr, kCompressed.data(), kCompressed.size()), FARO_ERR_ARG);
    // The refused call still sets img to a picture of 0 x 0, which the next two lines rely on.
    EXPECT_EQ(faro_open(&img, nullptr, 12), FARO_ERR_ARG);
    EXPECT_EQ(faro_width(&img), 0u);
    EXPECT_EQ(faro_next_row(&img, zeile), FARO_END);
    ASSERT_EQ(faro_open(&img, kCompressed.data(), kCompressed.size()), FARO_OK);
    EXPECT_EQ(faro_next_row(&img, nullptr), FARO_ERR_ARG);
    EXPECT_EQ(faro_next_row_over(&img, nullptr), FARO_ERR_ARG);
    EXPECT_EQ(faro_next_row(nullptr, zeile), FARO_ERR_ARG);
    EXPECT_EQ(faro_next_row_over(nullptr, zeile), FARO_ERR_ARG);
    EXPECT_EQ(faro_skip_rows(nullptr, 1), FARO_ERR_ARG);
    // Returns nothing; the check is that the call comes back at all.
    faro_rewind(nullptr);
    EXPECT_EQ(faro_width(nullptr), 0u);
    EXPECT_EQ(faro_is_paletted(nullptr), 0);
}

// A colour word that no pixel of the picture has.
unsigned short Unbenutzt(const std::vector<Zeile>& zeilen) {
    // One flag for each value a 16-bit word can have.
    std::vector<bool> da(65536);
    for (const auto& z : zeilen)
        for (unsigned short w : z) da[w] = true;
    // The search goes upwards and wraps from 0xFFFF to 0, so it ends as long as the picture leaves
    // at least one word unused.
    unsigned short w = 0x1234;
    while (da[w]) ++w;
    return w;
}

TEST(FaroImage, NextRowOverLeavesHollowPixelsAndWritesEveryOther) {
    const Bitmap bild = GeraeteBild(37, 21, 3);
    for (const Variante v : {Variante::Compressed, Variante::Plain8, Variante::Plain16}) {
        Worte worte = ArrayVon(bild, 32, v);
        // Decoded before the hollow word is replaced. faro_next_row gives hollow pixels like any
        // others, so these rows serve as the reference for both hollow colours.
        const Dekodiert voll = AlleZeilen(worte);
        // The hollow colour: the most frequent one (the flat area, runs included), and none.
        const unsigned short haeufig = voll.zeilen.back().back();
        // Hollow 0 means that there is none: black pixels, which are also word 0, must then be
        // written.
        for (const unsigned short hollow : {haeufig, std::uint16_t(0)}) {
            worte[1] = hollow;
            Bewacht b(worte);
            faro_image img;
            ASSERT_EQ(faro_open(&img, b.Worte(), b.Zahl()), FARO_OK);
            // No pixel has this colour, so a word that still holds it after the call was certainly
            // left alone.
            const unsigned short grund = Unbenutzt(voll.zeilen);
            Zeile zeile(voll.zeilen[0].size());
            std::size_t gelassen = 0;
            for (const auto& erwartet : voll.zeilen) {
                // Filled anew for each row; otherwise pixels of the row before would show where
                // hollow ones are left out.
                std::fill(zeile.begin(), zeile.end(), grund);
                ASSERT_EQ(faro_next_row_over(&img, zeile.data()), FARO_OK);
                for (std::size_t x = 0; x < zeile.size(); ++x) {
                    const bool leer = hollow != 0 && erwartet[x] == hollow;
                    gelassen += leer;
                    EXPECT_EQ(zeile[x], leer ? grund : erwartet[x]) << x;
                }
            }
            EXPECT_EQ(faro_next_row_over(&img, zeile.data()), FARO_END);
            // Keeps the test from passing idly: with a hollow colour at least one pixel must have
            // been left, without one none.
            EXPECT_EQ(gelassen > 0, hollow != 0);
        }
    }
}

TEST(FaroImage, SkippedRowsThenRowsEqualTheRowsReadInTurn) {
    // Narrow rows with long runs, so that runs go on across the rows skipped.
    const Bitmap bild = GeraeteBild(5, 40, 11);
    for (const Variante v : {Variante::Compressed, Variante::Plain8, Variante::Plain16}) {
        const Worte worte = ArrayVon(bild, 5, v);
        const Dekodiert voll = AlleZeilen(worte);
        ASSERT_EQ(voll.zeilen.size(), 40u);
        Bewacht b(worte);
        // Each step skips s rows and then reads one, so 0, 1, 1, 3, 7 reads rows 0, 2, 4, 8 and
        // 16. 25, 0, 13 reads rows 25 and 26 and then lands exactly on the end.
        for (const std::vector<unsigned>& schritte :
             {std::vector<unsigned>{0, 1, 1, 3, 7}, {25, 0, 13}, {39}, {40}, {41}, {1, 2, 100}}) {
            faro_image img;
            ASSERT_EQ(faro_open(&img, b.Worte(), b.Zahl()), FARO_OK);
            std::size_t y = 0;
            Zeile zeile(5);
            for (unsigned s : schritte) {
                const faro_status st = faro_skip_rows(&img, s);
                // Skipping to just behind the last row is still FARO_OK, and only the next row
                // call gives FARO_END. With 40 rows, 40 from the start is fine and 41 is not.
                EXPECT_EQ(st, y + s > 40 ? FARO_END : FARO_OK) << s;
                y = std::min<std::size_t>(y + s, 40);
                const faro_status r = faro_next_row(&img, zeile.data());
                if (y == 40) {
                    EXPECT_EQ(r, FARO_END);
                    break;
                }
                ASSERT_EQ(r, FARO_OK);
                EXPECT_EQ(zeile, voll.zeilen[y]) << "row " << y;
                ++y;
            }
        }
    }
}

// The stored word in each order, by the conversions checked against the colour conversion below.
unsigned short InOrdnung(unsigned short w, faro_order o) {
    return o == FARO_ORDER_WORD ? w : o == FARO_ORDER_RGB565 ? faro_rgb565(w) : faro_rgb565_swapped(w);
}

TEST(FaroImage, OrderAndColumnWindowGiveTheirPartOfEachRowInThatOrder) {
    const Bitmap bild = GeraeteBild(37, 21, 5);
    for (const Variante v : {Variante::Compressed, Variante::Plain8, Variante::Plain16}) {
        Worte worte = ArrayVon(bild, 32, v);
        const Dekodiert voll = AlleZeilen(worte);
        // Hollow: the colour of the flat area, which comes in runs.
        const unsigned short hollow = voll.zeilen.back().back();
        // Set only after voll was decoded and before the guarded copy is made, which can no longer
        // be written.
        worte[1] = hollow;
        Bewacht b(worte);
        const unsigned short grund = Unbenutzt(voll.zeilen);
        // The windows are the whole row, its first and last column, a part from the middle, and
        // one that ends at the right edge (18 + 19 = 37).
        for (const faro_order o : {FARO_ORDER_WORD, FARO_ORDER_RGB565, FARO_ORDER_RGB565_SWAPPED})
            for (const auto& [x, w] :
                 std::vector<std::pair<unsigned, unsigned>>{{0, 37}, {0, 1}, {36, 1}, {5, 19}, {18, 19}}) {
                for (const bool ueber : {false, true}) {
                    SCOPED_TRACE(std::to_string(int(v)) + " order " + std::to_string(o) + " columns " +
                                 std::to_string(x) + " + " + std::to_string(w) + (ueber ? " over" : ""));
                    faro_image img;
                    ASSERT_EQ(faro_open(&img, b.Worte(), b.Zahl()), FARO_OK);
                    ASSERT_EQ(faro_set_order(&img, o), FARO_OK);
                    ASSERT_EQ(faro_set_columns(&img, x, w), FARO_OK);
                    // Two passes: rewind keeps the order and the window.
                    for (int pass = 0; pass < 2; ++pass, faro_rewind(&img))
                        for (const auto& ganz : voll.zeilen) {
                            // The window is written from the start of the buffer, not at column x,
                            // so w words are enough; the extra one must keep the background.
                            Zeile zeile(w + 1, grund);
                            ASSERT_EQ((ueber ? faro_next_row_over : faro_next_row)(&img, zeile.data()),
                                      FARO_OK);
                            EXPECT_EQ(zeile[w], grund);
                            for (unsigned i = 0; i < w; ++i) {
                                const unsigned short gespeichert = ganz[x + i];
                                // Hollow is compared with the stored word, before any conversion
                                // to the output order; only the pixels that are written get
                                // converted.
                                ASSERT_EQ(zeile[i],
                                          ueber && gespeichert == hollow ? grund : InOrdnung(gespeichert, o))
                                    << i;
                            }
                        }
                }
            }
    }
}

TEST(FaroImage, BadOrderOrColumnsAreRefusedAndChangeNothing) {
    Bewacht b(kCompressed);
    faro_image img;
    ASSERT_EQ(faro_open(&img, b.Worte(), b.Zahl()), FARO_OK);
    ASSERT_EQ(faro_set_order(&img, FARO_ORDER_RGB565), FARO_OK);
    ASSERT_EQ(faro_set_columns(&img, 1, 2), FARO_OK);
    EXPECT_EQ(faro_set_order(&img, faro_order(3)), FARO_ERR_ARG);
    EXPECT_EQ(faro_set_order(&img, faro_order(-1)), FARO_ERR_ARG);
    EXPECT_EQ(faro_set_order(nullptr, FARO_ORDER_WORD), FARO_ERR_ARG);
    // For a width of 4: empty windows, one that starts behind the row, and some that run past its
    // end. With 1 + ~0u the sum wraps round to 0, so a bare test of x + w against the width would
    // let it through.
    for (const auto& [x, w] :
         std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {4, 1}, {3, 2}, {1, 4}, {5, 0}, {1, ~0u}})
        EXPECT_EQ(faro_set_columns(&img, x, w), FARO_ERR_ARG) << x << " + " << w;
    EXPECT_EQ(faro_set_columns(nullptr, 0, 1), FARO_ERR_ARG);
    // Still columns 1 and 2 of row 1 (0x001F 0x07E0 0x07E0 0xF800), in RGB565.
    unsigned short zeile[3] = {0, 0, 0xBEEF};
    ASSERT_EQ(faro_skip_rows(&img, 1), FARO_OK);
    ASSERT_EQ(faro_next_row(&img, zeile), FARO_OK);
    // Green is the same word in the stored order and in RGB565. Swapped bytes would give 0xE007,
    // and a window back at column 0 would give 0x001F.
    EXPECT_EQ(zeile[0], 0x07E0);
    EXPECT_EQ(zeile[1], 0x07E0);
    EXPECT_EQ(zeile[2], 0xBEEF);
    // faro_open starts again with the stored order and the whole width.
    ASSERT_EQ(faro_open(&img, b.Worte(), b.Zahl()), FARO_OK);
    // Four pixels and a mark. A window or order left over from before would show as unwritten
    // words or as a converted colour.
    Zeile ganz(5, 0xBEEF);
    ASSERT_EQ(faro_next_row(&img, ganz.data()), FARO_OK);
    EXPECT_EQ(ganz, (Zeile{0x001F, 0x001F, 0x001F, 0x001F, 0xBEEF}));
}

TEST(FaroImage, Rgb565OfEveryColourWordMatchesTheColourConversion) {
    // The counter is wider than a colour word on purpose: a 16-bit one would wrap to 0 and never
    // end the loop.
    for (unsigned w = 0; w <= 0xFFFF; ++w) {
        const TColor c = ColorWordToColor(ColorWord(w));
        const unsigned r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
        // Keeps the top 5, 6 and 5 bits of red, green and blue, with red highest. Pure red, r =
        // 0xFF, gives 31 << 11 = 0xF800, and the swapped form checked below is then 0x00F8.
        const auto rgb = static_cast<unsigned short>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        ASSERT_EQ(faro_rgb565(static_cast<unsigned short>(w)), rgb) << w;
        ASSERT_EQ(faro_rgb565_swapped(static_cast<unsigned short>(w)),
                  static_cast<unsigned short>((rgb & 0xFF) << 8 | rgb >> 8))
            << w;
    }
}

}  // namespace
