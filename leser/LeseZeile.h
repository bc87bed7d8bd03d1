// The reader's current line (8-bit text, at most 255 characters kept), its parse position
// and the small number parser that reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The current line of the reader (8-bit text, at most 255 characters kept) and the
// parse position in it. Exposed so that the number parser can be tried on its own.
struct LeseZeile {
    static constexpr std::int32_t kMaxLaenge = 255;

    char Text[kMaxLaenge];
    std::int32_t Laenge = 0;
    std::int32_t Pos = 0;         // index of the next character: the 1-based parse position minus 1
    bool KlammerGesehen = false;  // a "}" was taken as a separator
    std::int64_t Verworfen = 0;   // characters of the line beyond the 255 kept

    std::string_view Sicht() const { return {Text, std::size_t(Laenge)}; }
    void Setzen(std::string_view zeile);  // cuts to 255 characters, parse position at the start

    // The next number of the line, as the low 16 bits of its value: "0x" or "12x" start a
    // hexadecimal number, otherwise decimal; an empty token gives 0. One "," or "}" after
    // the number (blanks between allowed) is passed. A character that is neither a blank,
    // a number character nor a separator stops the parser there: each further call gives 0.
    std::uint16_t ZahlHolen();
    // Nothing but blanks (spaces, tabs) from the parse position on.
    bool RestLeer() const;
    // Whether the data loop takes the next line before its next number: the line is used
    // up, or the parse position stands on its last character and that starts no number.
    bool NeueZeileNoetig() const;
};

namespace lesezeile {

enum Klasse : std::uint8_t { kSonst, kLeer, kZiffer, kHexBuchstabe, kX, kTrenner };

constexpr std::array<std::uint8_t, 256> KlassenTabelle() {
    std::array<std::uint8_t, 256> t{};
    t[' '] = t['\t'] = kLeer;  // a tab counts as a space
    for (int c = '0'; c <= '9'; ++c) t[c] = kZiffer;
    for (int c = 'A'; c <= 'F'; ++c) t[c] = t[c + 32] = kHexBuchstabe;
    t['X'] = t['x'] = kX;
    t[','] = t['}'] = kTrenner;
    return t;
}
inline constexpr auto kKlasse = KlassenTabelle();

// The value of a number character: 0 to 15 for the digits and A to F, kWertX for X.
inline constexpr std::uint8_t kWertX = 16, kKeinWert = 255;
constexpr std::array<std::uint8_t, 256> ZiffernWerte() {
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t) v = kKeinWert;
    for (int c = '0'; c <= '9'; ++c) t[c] = std::uint8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) t[c] = t[c + 32] = std::uint8_t(c - 'A' + 10);
    t['X'] = t['x'] = kWertX;
    return t;
}
inline constexpr auto kZiffernWert = ZiffernWerte();

inline std::uint8_t KlasseVon(char c) {
    return kKlasse[std::uint8_t(c)];
}

// The body of LeseZeile::ZahlHolen, inlined into the data loop.
[[gnu::always_inline]] inline std::uint16_t ZahlAusZeile(LeseZeile& zeile) {
    std::int32_t pos = zeile.Pos;
    const std::int32_t laenge = zeile.Laenge;
    while (pos < laenge && KlasseVon(zeile.Text[pos]) == kLeer) ++pos;
    // The token's value is built as it is collected: an X restarts it as hexadecimal,
    // a decimal token counts only its leading digits. Kept free of branches on the
    // digit kind, as hexadecimal digits come in any order.
    bool hex = false, dezimalZuEnde = false;
    std::uint32_t hexWert = 0, dezWert = 0;
    // The writer's own form, "0x" and four digits, in one step.
    if (pos + 6 <= laenge && zeile.Text[pos] == '0' &&
        kZiffernWert[std::uint8_t(zeile.Text[pos + 1])] == kWertX) {
        const auto* z = reinterpret_cast<const std::uint8_t*>(zeile.Text + pos + 2);
        const std::uint32_t a = kZiffernWert[z[0]], b = kZiffernWert[z[1]], c = kZiffernWert[z[2]],
                            d = kZiffernWert[z[3]];
        if ((a | b | c | d) < 16 &&
            (pos + 6 == laenge || kZiffernWert[std::uint8_t(zeile.Text[pos + 6])] > kWertX)) {
            hex = true;
            hexWert = a << 12 | b << 8 | c << 4 | d;
            pos += 6;
        }
    }
    for (; pos < laenge; ++pos) {
        const std::uint8_t v = kZiffernWert[std::uint8_t(zeile.Text[pos])];
        if (v > kWertX) break;
        if (v == kWertX) {
            hex = true;
            hexWert = 0;
            continue;
        }
        hexWert = hexWert * 16 + v;
        dezimalZuEnde |= v >= 10;
        dezWert = dezimalZuEnde ? dezWert : dezWert * 10 + v;
    }
    std::int32_t p = pos;
    while (p < laenge && KlasseVon(zeile.Text[p]) == kLeer) ++p;
    if (p < laenge && KlasseVon(zeile.Text[p]) == kTrenner) {
        if (zeile.Text[p] == '}') zeile.KlammerGesehen = true;
        pos = p + 1;
    }
    zeile.Pos = pos;
    return std::uint16_t(hex ? hexWert : dezWert);
}

}  // namespace lesezeile
