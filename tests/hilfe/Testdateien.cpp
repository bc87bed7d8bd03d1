#include "tests/hilfe/Testdateien.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <sstream>

void OrdnerTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    ordner_ = fs::temp_directory_path() / ("faro-pf-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(ordner_);
}

void OrdnerTest::TearDown() {
    std::error_code ec;
    fs::permissions(ordner_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(ordner_, ec);
}

std::vector<std::string> OrdnerTest::Inhalt() const {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner_)) namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

std::string DateiLesen(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void DateiSchreiben(const std::string& pfad, const std::string& bytes) {
    std::ofstream(pfad, std::ios::binary) << bytes;
}

Bitmap Verlauf(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y,
                       TColor(x * 19 % 256) | TColor(y * 27 % 256) << 8 | TColor((x * y + 40) % 256) << 16);
    return b;
}

TColor BlockFarbe(int bx, int by) {
    static const TColor farben[] = {0x2040E0, 0x10C030, 0xE0E0E0, 0x303030,
                                    0x00A0F0, 0xC020C0, 0x80FF80, 0x4060A0};
    return farben[(bx + 3 * by) % 8];
}

Bitmap Bloecke(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, BlockFarbe(x / 16, y / 16));
    return b;
}

::testing::AssertionResult GleicheBitmap(const Bitmap& a, const Bitmap& b) {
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
    for (std::size_t i = 4; i-- > 0;) v = v << 8 | std::uint8_t(s[at + i]);
    return v;
}

void Le32Setzen(std::string& s, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
}

std::string BmpKopf(std::int32_t w, std::int32_t h) {
    std::string s(54, '\0');
    s[0] = 'B', s[1] = 'M';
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

const std::string kTestPalette = Bytes({0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 90, 90, 90, 0});
