#include "leser/ZeilenMuster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using ::testing::ElementsAreArray;

namespace {

TEST(ZeilenMuster, LearnsTheWritersLayoutsOnly) {
    struct Fall {
        std::string zeile;
        int worte;  // 0: not learnt
    };
    const Fall faelle[] = {
        {"0x56CC,0x4ED4,0x4ED4,0x4ED4,0x4ED4,0x4ED4,0x4ED4,0x4ED4,\n", 8},
        {"  0x8686, 0x8686, 0x8486, 0x8686, 0x8686, 0x8686, 0x8686, 0x8686, \r\n", 8},
        {"0X00ff\n", 1},
        {"0x0001,   0x0002\r\n", 2},
        {"0x0001\r", 0},            // no LF
        {"0x0001,\t0x0002,\n", 0},  // a tab: not the writer's
        {"0x001,\n", 0},
        {"0x00G1,\n", 0},
        {"   \n", 0},
        {"0x0001 ,\n", 0},
        {"x0001,\n", 0},
        {std::string(122, ' ') + "0x0001\n", 0},  // 128 bytes and one more
        {std::string(121, ' ') + "0x0001\n", 1},
        // Four numbers over more than three blocks of 16 bytes: left to the general parser.
        {"0x0001," + std::string(40, ' ') + "0x0002,0x0003,0x0004,\n", 0},
        {"0x0001,0x0002,0x0003,0x0004," + std::string(40, ' ') + "0x0005,\n", 5},
        {"0x0001," + std::string(18, ' ') + "0x0002,0x0003,0x0004,\n", 4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        ZeilenMuster m;
        EXPECT_EQ(m.Lernen(f.zeile.data(), f.zeile.size()), f.worte > 0);
        EXPECT_EQ(m.Worte(), f.worte);
    }
    // The most numbers a line of 128 bytes holds.
    std::string achtzehn;
    for (int i = 0; i < 18; ++i) achtzehn += i ? ",0x0001" : "0x0001";
    ZeilenMuster m;
    EXPECT_TRUE(m.Lernen((achtzehn + "\n").data(), achtzehn.size() + 1));
    EXPECT_EQ(m.Worte(), 18);
}

using Satz = ZeilenMuster::Befehlssatz;

// Reads `text` with the layout of its first line; gives the lines read and their words.
std::pair<std::size_t, std::vector<std::uint16_t>> Lesen(Satz satz, const std::string& text,
                                                         std::size_t maxZeilen = 100,
                                                         std::size_t platz = 1000) {
    ZeilenMuster m;
    m.Befehle(satz);
    const std::size_t lf = text.find('\n') + 1;
    if (!m.Lernen(text.data(), lf)) return {0, {}};
    std::vector<std::uint16_t> worte(platz);
    const std::size_t n =
        m.Lesen(text.data(), text.data() + text.size(), maxZeilen, worte.data(), worte.data() + worte.size());
    worte.resize(std::min(platz, n * std::size_t(m.Worte())));
    return {n, worte};
}

// Both sets of vector instructions where the machine has them (the best is used otherwise).
class ZeilenMusterSatz : public ::testing::TestWithParam<Satz> {};
INSTANTIATE_TEST_SUITE_P(Befehle, ZeilenMusterSatz, ::testing::Values(Satz::Beste, Satz::Ssse3),
                         [](const auto& i) { return i.param == Satz::Beste ? "Beste" : "Ssse3"; });

TEST_P(ZeilenMusterSatz, ReadsLinesOfTheSameLayoutUntilAnotherLine) {
    const Satz satz = GetParam();
    // Upper and lower case digits and "0X" fit the layout; the fourth line has a space more.
    const std::string zeilen =
        "  0x12aB, 0XfFfF, 0x0000,\r\n  0xABCD, 0x0f0F, 0x7E57,\r\n"
        "  0x0001, 0x0002, 0x0003,\r\n  0x0001,  0x0002, 0x0003,\r\n" +
        std::string(64, ' ');
    const auto [n, worte] = Lesen(satz, zeilen);
    if (n == 0) GTEST_SKIP() << "no vector instructions for the layout here";
    EXPECT_EQ(n, 3u);
    EXPECT_THAT(worte, ElementsAreArray({0x12AB, 0xFFFF, 0x0000, 0xABCD, 0x0F0F, 0x7E57, 1, 2, 3}));

    // Every single character changed stops the reading at that line.
    const std::string zeile = "0x1234,0x5678,\n";
    for (std::size_t i = 0; i < zeile.size(); ++i)
        for (const char c : {' ', '\t', ',', 'G', 'g', 'X', '\r', '}', '\0'}) {
            std::string anders = zeile;
            if (anders[i] == c || (anders[i] == 'x' && c == 'X')) continue;
            anders[i] = c;
            const std::string text = zeile + zeile + anders + zeile + std::string(32, ' ');
            SCOPED_TRACE(text);
            EXPECT_EQ(Lesen(satz, text).first, 2u);
        }
}

TEST_P(ZeilenMusterSatz, StaysWithinTheTextAndTheTarget) {
    const Satz satz = GetParam();
    std::string text;
    for (int i = 0; i < 10; ++i) text += "0x0001,0x0002,0x0003,\n";  // 22 bytes, two blocks per line
    // The last line's second block would end beyond the text: it is left to the caller.
    auto [n, worte] = Lesen(satz, text);
    if (n == 0) GTEST_SKIP() << "no vector instructions for the layout here";
    EXPECT_EQ(n, 9u);
    EXPECT_EQ(Lesen(satz, text + std::string(9, ' ')).first, 9u);
    EXPECT_EQ(Lesen(satz, text + std::string(10, ' ')).first, 10u);
    EXPECT_EQ(Lesen(satz, text, 4).first, 4u);
    // A target room of exactly the words: nothing is stored beyond it (the sanitizers watch).
    std::tie(n, worte) = Lesen(satz, text + std::string(16, ' '), 100, 30);
    EXPECT_EQ(n, 10u);
    ASSERT_EQ(worte.size(), 30u);
    EXPECT_EQ(worte[27], 1);
    EXPECT_EQ(worte[29], 3);
}

}  // namespace
