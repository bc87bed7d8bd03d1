/*
 * Pins how item indexes, with -1 for no selection, map to a colour count, C format and hollow
 * word.
 */
#include "converter/Auswahl.h"

#include <gtest/gtest.h>

namespace {

TEST(Auswahl, ItemsGiveTheirChoices) {
    EXPECT_EQ(FarbZahl(0, 17), 17);
    EXPECT_EQ(FarbZahl(1, 17), 48);
    EXPECT_EQ(FarbZahl(2, 17), 112);
    EXPECT_EQ(FarbZahl(3, 17), 240);
    EXPECT_EQ(FarbZahl(-1, 5), 5);  // no selection counts as "frei"

    EXPECT_EQ(CFormatAusItem(0), CFormat::Plain16);
    EXPECT_EQ(CFormatAusItem(1), CFormat::Compressed);
    EXPECT_EQ(CFormatAusItem(2), CFormat::Plain8);
    // Unlike the colour count, the format has no fallback.
    EXPECT_EQ(CFormatAusItem(-1), std::nullopt);

    EXPECT_EQ(HollowWortAusItem(0, 0xF81F), 0xF81F);
    EXPECT_EQ(HollowWortAusItem(1, 0xF81F), 0);
    // No selection acts like item 1: the passed word is ignored.
    EXPECT_EQ(HollowWortAusItem(-1, 0xF81F), 0);
}

}  // namespace
