#include "common/Ansi.h"

#include <gtest/gtest.h>

namespace {

TEST(Ansi, Utf8ToWindows1252) {
    const std::pair<std::string, std::string> cases[] = {
        {"img", "img"},
        {"B\xC3\xA4ume", "B\xE4ume"},  // ä
        {"\xE2\x82\xAC", "\x80"},      // euro sign
        {"\xC5\x82", "?"},             // ł is not in the code page
        {"\xF0\x9F\x98\x80x", "?x"},   // nor is an emoji
        {"a\xFF"
         "b",
         "a?b"},        // no valid UTF-8
        {"\xC3", "?"},  // cut-off sequence
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utf8ZuAnsi(in), out) << in;
}

TEST(Ansi, RoundTripOfEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(Utf8ZuAnsi(AnsiZuUtf8(all)), all);
    EXPECT_EQ(AnsiZuUtf8("Eintr\xE4ge"), "Eintr\xC3\xA4ge");
}

}  // namespace
