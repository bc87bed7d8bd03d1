// The conversion step's fuzz target on its seeds and every input it once failed on
// (tests/fuzz/wandlung-seeds, findings named fund-*).
#include <gtest/gtest.h>

#include "common/PixelGrenze.h"
#include "tests/hilfe/FuzzAbspielen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***);

namespace {

TEST(FuzzWandlungFunde, SeedsAndFindingsRunClean) {
    const std::int64_t grenze = PixelGrenze();  // the target sets its own
    LLVMFuzzerInitialize(nullptr, nullptr);
    EXPECT_GE(FuzzOrdnerAbspielen(std::filesystem::path(FARO_TEST_SOURCE_DIR) / "fuzz" / "wandlung-seeds"),
              8);
    PixelGrenzeSetzen(grenze);
}

}  // namespace
