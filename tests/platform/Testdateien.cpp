/*
 * Gives each test a folder of its own and removes it afterwards, and supplies file access,
 * generated pictures and a bitmap comparison. The pictures depend only on their size, so a test
 * can build the same one again as its expected value.
 */
#include "Testdateien.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <sstream>

void OrdnerTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have slashes in their names, which would otherwise turn the one folder
    // name into nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test processes running at the same time out of each other's folders.
    ordner_ = fs::temp_directory_path() / ("faro-pf-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(ordner_);
}

void OrdnerTest::TearDown() {
    std::error_code ec;
    // A test may have taken away rights on the folder, and without them its contents could not be
    // removed. The error code keeps both calls from throwing if the folder is already gone.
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
    // A file that cannot be opened reads as an empty string, just like an empty file.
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
    // Neighbours to the right differ by 1 and those below by 3, so blocks sharing an edge never
    // match. Colours do repeat: block (5, 1) gives 8 % 8 = 0, as block (0, 0) does. Both arguments
    // must not be negative.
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
