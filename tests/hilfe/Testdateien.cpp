/*
 * Assembles BMP files in strings and compares folders and bitmaps for the tests. BmpDatei starts
 * from BmpKopf's plain 24-bit header and overwrites the fields that depend on palette, depth,
 * compression and pixel bytes. The arguments are not checked against each other, so a header can
 * contradict its data.
 */
#include "tests/hilfe/Testdateien.h"

#include <algorithm>

std::vector<std::string> OrdnerTest::Inhalt() const {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner_)) namen.push_back(e.path().filename().string());
    // directory_iterator gives the names in no specified order.
    std::sort(namen.begin(), namen.end());
    return namen;
}

::testing::AssertionResult GleicheBitmap(const Bitmap& a, const Bitmap& b) {
    // Must come first: the pixel loop reads b within a's size.
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format())
        return ::testing::AssertionFailure()
               << a.Width() << "x" << a.Height() << "/" << a.BitsPerPixel() << " vs " << b.Width() << "x"
               << b.Height() << "/" << b.BitsPerPixel();
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex
                                                     << a.Pixel(x, y) << " vs " << b.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

std::uint32_t Le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Goes from the highest byte down; the cast to uint8_t stops a negative char from spreading
    // its sign over v. All of at to at + 3 must lie inside s.
    for (std::size_t i = 4; i-- > 0;) v = v << 8 | std::uint8_t(s[at + i]);
    return v;
}

void Le32Setzen(std::string& s, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

std::string BmpKopf(std::int32_t w, std::int32_t h) {
    std::string s(54, '\0');
    s[0] = 'B', s[1] = 'M';
    // Unsigned, so negative or huge sizes wrap instead of overflowing a signed type.
    Le32Setzen(s, 2, 54 + std::uint32_t(w) * 3 * std::uint32_t(h));
    Le32Setzen(s, 10, 54);
    Le32Setzen(s, 14, 40);
    Le32Setzen(s, 18, std::uint32_t(w));
    Le32Setzen(s, 22, std::uint32_t(h));
    s[26] = 1, s[28] = 24;
    return s;
}

std::string BmpDatei(std::int32_t w, std::int32_t h, int bits, int kompression, const std::string& pixel,
                     const std::string& palette) {
    std::string s = BmpKopf(w, h);
    // Pixels follow the palette: with the 20 bytes of kTestPalette they start at 54 + 20 = 74, and
    // the header counts 20 / 4 = 5 entries.
    const auto anfang = std::uint32_t(s.size() + palette.size());
    Le32Setzen(s, 2, anfang + std::uint32_t(pixel.size()));
    Le32Setzen(s, 10, anfang);
    s[28] = char(bits);
    Le32Setzen(s, 30, std::uint32_t(kompression));
    Le32Setzen(s, 34, std::uint32_t(pixel.size()));
    Le32Setzen(s, 46, std::uint32_t(palette.size() / 4));
    return s + palette + pixel;
}

std::string Bytes(std::initializer_list<int> werte) {
    std::string s;
    for (int w : werte) s += char(w);
    return s;
}

// Entries are blue, green, red, 0, so 0, 0, 255, 0 is red. Filled at program start: initialisers
// of globals in other source files must not rely on it.
const std::string kTestPalette = Bytes({0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 90, 90, 90, 0});
