/*
 * Converts text between UTF-8 and single-byte Windows-1252, and escapes invalid bytes for display.
 * Both conversions share one table for the bytes 0x80..0x9F: AnsiZuUtf8 indexes it by byte,
 * Utf8ZuAnsi searches it by code point. Utf8ZuAnsi decodes its input itself, while Utf8Maskiert
 * leaves the judgement of each sequence to GueltigeFolge.
 */
#include "common/Ansi.h"

#include <cstdint>

namespace {
// Code points of the bytes 0x80..0x9F; the five bytes Windows leaves unassigned map to themselves.
constexpr char32_t kObereSteuerzeichen[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// U+0080..U+009F cannot be cast like their neighbours, because those bytes mostly stand for other
// characters: U+20AC gives 0x80, U+0080 gives '?'.
char AnsiZeichen(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (int i = 0; i < 32; ++i)
        if (kObereSteuerzeichen[i] == cp) return char(0x80 + i);
    return '?';
}

// Three bytes are the longest form written, so cp must stay below 0x10000, as table entries and
// single bytes do.
void Utf8Anhaengen(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at s[i] (no overlong form, no surrogate, at most
// U+10FFFF), 0 when there is none.
std::size_t GueltigeFolge(std::string_view s, std::size_t i) {
    const auto b = std::uint8_t(s[i]);
    if (b < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms and bytes above 0xF4 only values past
    // U+10FFFF, so they get 0 like a stray continuation byte.
    const std::size_t laenge = b >= 0xC2 && b <= 0xDF   ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
    if (laenge == 0 || i + laenge > s.size()) return 0;
    for (std::size_t j = 1; j < laenge; ++j)
        if ((std::uint8_t(s[i + j]) & 0xC0) != 0x80) return 0;
    const auto zweites = std::uint8_t(s[i + 1]);
    // The second byte settles the rest: too low after 0xE0 or 0xF0 is overlong, too high after
    // 0xED is a surrogate, after 0xF4 it is past U+10FFFF.
    if ((b == 0xE0 && zweites < 0xA0) || (b == 0xED && zweites >= 0xA0) || (b == 0xF0 && zweites < 0x90) ||
        (b == 0xF4 && zweites >= 0x90))
        return 0;
    return laenge;
}
}  // namespace

std::string Utf8Maskiert(std::string_view text) {
    static const char ziffern[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = std::uint8_t(text[i]);
        const std::size_t n = b < 0x20 || b == 0x7F ? 0 : GueltigeFolge(text, i);
        // Just one byte is consumed, so the scan resumes right behind it: E2 82 41 gives
        // \xE2\x82A.
        if (n == 0) {
            out += "\\x";
            out += ziffern[b >> 4];
            out += ziffern[b & 15];
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string Utf8ZuAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = std::uint8_t(utf8[i]);
        int folge = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            folge = 1, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            folge = 2, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            folge = 3, cp = b & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= std::size_t(folge); ++j) {
            if (i + j >= utf8.size() || (std::uint8_t(utf8[i + j]) & 0xC0) != 0x80) break;
            // E2 82 AC builds up 0x2, 0x82, 0x20AC, which AnsiZeichen turns into 0x80.
            cp = cp << 6 | (std::uint8_t(utf8[i + j]) & 0x3F);
        }
        if (j <= std::size_t(folge)) {  // cut-off sequence
            out += '?';
            // j stands at the byte that broke the sequence; it is decoded afresh, so E2 82 41
            // gives "?A".
            i += j;
            continue;
        }
        out += AnsiZeichen(cp);
        i += j;
    }
    return out;
}

std::string AnsiZuUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 8);
    for (char c : ansi) {
        const auto b = std::uint8_t(c);
        Utf8Anhaengen(out, b >= 0x80 && b < 0xA0 ? kObereSteuerzeichen[b - 0x80] : char32_t(b));
    }
    return out;
}
