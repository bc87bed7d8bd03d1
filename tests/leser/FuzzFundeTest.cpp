// The fuzz target's seeds and every input it once failed on (tests/fuzz/seeds/fund-*), run
// through the target itself in the test suite, so that they also run under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t laenge);

namespace {

TEST(FuzzFunde, SeedsAndFindingsRunClean) {
    const std::filesystem::path ordner = std::filesystem::path(FARO_TEST_SOURCE_DIR) / "fuzz" / "seeds";
    int dateien = 0;
    // Twice over: the target keeps its arrays between inputs, so each file also follows the others.
    for (int runde = 0; runde < 2; ++runde)
        for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
            SCOPED_TRACE(eintrag.path().string());
            std::ifstream datei(eintrag.path(), std::ios::binary);
            const std::string inhalt((std::istreambuf_iterator<char>(datei)),
                                     std::istreambuf_iterator<char>());
            EXPECT_EQ(
                LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inhalt.data()), inhalt.size()),
                0);
            ++dateien;
        }
    EXPECT_GE(dateien, 2 * 8);
}

}  // namespace
