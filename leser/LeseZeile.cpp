/*
 * Cuts a line into the fixed buffer; the parser then advances Pos, which the two queries only
 * read.
 */
#include "leser/LeseZeile.h"

#include <algorithm>
#include <cstring>

using namespace lesezeile;

void LeseZeile::Setzen(std::string_view zeile) {
    Laenge = std::int32_t(std::min<std::size_t>(zeile.size(), kMaxLaenge));
    std::memcpy(Text, zeile.data(), std::size_t(Laenge));
    // KlammerGesehen is kept, so a brace seen on an earlier line still counts.
    Pos = 0;
}

std::uint16_t LeseZeile::ZahlHolen() {
    return ZahlAusZeile(*this);
}

bool LeseZeile::RestLeer() const {
    for (std::int32_t p = Pos; p < Laenge; ++p)
        if (KlasseVon(Text[p]) != kLeer) return false;
    return true;
}

bool LeseZeile::NeueZeileNoetig() const {
    if (Pos >= Laenge - 1) {
        if (Pos >= Laenge) return true;
        // At Laenge 5 and Pos 4, a last "7" is still parsed, while a last ";" ends the line
        // instead of giving a 0.
        const std::uint8_t k = KlasseVon(Text[Pos]);
        return k != kZiffer && k != kHexBuchstabe && k != kX;
    }
    return RestLeer();
}
