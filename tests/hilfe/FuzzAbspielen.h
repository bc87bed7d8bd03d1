// The inputs of a fuzz target's folders (its seeds and every input it once failed on), run
// through the target itself in the test suite, so that they also run under the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t laenge);

// Runs every file of `ordner` through the target, `runden` times over (a target that keeps state
// between inputs then also sees each file after the others); gives the number of runs.
inline int FuzzOrdnerAbspielen(const std::filesystem::path& ordner, int runden = 1) {
    int laeufe = 0;
    for (int runde = 0; runde < runden; ++runde)
        for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
            SCOPED_TRACE(eintrag.path().string());
            std::ifstream datei(eintrag.path(), std::ios::binary);
            const std::string inhalt((std::istreambuf_iterator<char>(datei)),
                                     std::istreambuf_iterator<char>());
            EXPECT_EQ(
                LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inhalt.data()), inhalt.size()),
                0);
            ++laeufe;
        }
    return laeufe;
}
