// The reader's fuzz target on its seeds and every input it once failed on (tests/fuzz/seeds/fund-*).
#include <gtest/gtest.h>

#include "tests/hilfe/FuzzAbspielen.h"

namespace {

TEST(FuzzFunde, SeedsAndFindingsRunClean) {
    // Twice over: the target keeps its arrays between inputs, so each file also follows the others.
    EXPECT_GE(FuzzOrdnerAbspielen(std::filesystem::path(FARO_TEST_SOURCE_DIR) / "fuzz" / "seeds", 2), 2 * 10);
}

}  // namespace
