// The fuzz target's seeds and every input it once failed on (tests/fuzz/seeds/fund-*), run
// through the target itself in the test suite, so that they also run under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "tests/fuzz/FuzzQuelle.h"
#include "tests/hilfe/DateiInhalt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t laenge);

namespace {

// How each input reads, and whether the target draws and lists it whole. A new seed or finding
// states here what it does.
const std::map<std::string, QuellDurchlauf> kErwartet = {
    {"compressed-48.c", {LeseArt::Gelesen, true}},
    {"compressed-beispiel.c", {LeseArt::Gelesen, true}},
    {"plain16-8x3.c", {LeseArt::Gelesen, true}},
    {"plain16-beispiel.c", {LeseArt::Gelesen, true}},
    {"plain8-200-volle-zeile.c", {LeseArt::Gelesen, true}},
    {"plain8-beispiel.c", {LeseArt::Gelesen, true}},
    {"fund-palette-ueber-dateiende.c", {LeseArt::KeinPalettenende, true}},
    {"fund-palettenende-fehlt-nach-grossem-bild.c", {LeseArt::KeinPalettenende, true}},
};

TEST(FuzzFunde, SeedsAndFindingsPassEveryCheckOfTheTarget) {
    const std::filesystem::path ordner = std::filesystem::path(FARO_TEST_SOURCE_DIR) / "fuzz" / "seeds";
    int dateien = 0;
    // Twice over: the target keeps its arrays between inputs, so each file also follows the others.
    for (int runde = 0; runde < 2; ++runde)
        for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
            const std::string name = eintrag.path().filename().string();
            SCOPED_TRACE(name);
            const std::string inhalt = DateiLesen(eintrag.path().string());
            try {
                LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inhalt.data()), inhalt.size());
            } catch (const FuzzBefund& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            const QuellDurchlauf& lauf = LetzterQuellDurchlauf();
            const auto erwartet = kErwartet.find(name);
            if (erwartet == kErwartet.end()) {
                ADD_FAILURE() << "no expectation for this input";
                continue;
            }
            EXPECT_EQ(lauf.Art, erwartet->second.Art);
            EXPECT_EQ(lauf.Ganz, erwartet->second.Ganz);
            ++dateien;
        }
    EXPECT_EQ(dateien, 2 * int(kErwartet.size()));
}

}  // namespace
