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

// Valid UTF-8 passes as it is; each byte of what is not, and each control character, shows as \xNN.
TEST(Ansi, MaskedForMessages) {
    const std::pair<std::string, std::string> cases[] = {
        {"B\xC3\xA4ume \xE2\x82\xAC \xF0\x9F\x98\x80", "B\xC3\xA4ume \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         "a\\xFFb"},
        {"Bild \xE4.bmp", "Bild \\xE4.bmp"},           // Windows-1252 "ä"
        {"\xC3", "\\xC3"},                             // cut off
        {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"x\ny\x1B[2J\x7F", "x\\x0Ay\\x1B[2J\\x7F"},   // a line end and a terminal escape in a name
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utf8Maskiert(in), out) << in;
}

}  // namespace
