/*
 * Holds the limit in one atomic that the check and the message texts read through PixelGrenze(),
 * so a new limit applies from the next call on.
 */
#include "common/PixelGrenze.h"

#include <atomic>

namespace {
std::atomic<std::int64_t> grenze{kStandardPixelGrenze};
}

std::int64_t PixelGrenze() {
    return grenze.load(std::memory_order_relaxed);
}

void PixelGrenzeSetzen(std::int64_t neu) {
    grenze.store(neu, std::memory_order_relaxed);
}

bool InPixelGrenze(std::int64_t breite, std::int64_t hoehe) {
    if (breite < 0 || hoehe < 0) return false;
    // Answered before the division, where hoehe 0 would be a zero divisor. With the default limit
    // and hoehe 10000 the quotient is 13421, so breite 13421 passes and 13422 does not.
    if (breite == 0 || hoehe == 0) return true;
    // Divided rather than multiplied: two 32-bit sizes (a PNG's) overflow a 64-bit product.
    return breite <= PixelGrenze() / hoehe;
}

std::string PixelGrenzeGrund(std::int64_t breite, std::int64_t hoehe) {
    return std::to_string(breite) + " x " + std::to_string(hoehe) + " Pixel, erlaubt sind höchstens " +
           std::to_string(PixelGrenze()) + " Pixel";
}

std::string PixelGrenzeText(const std::string& pfad, std::int64_t breite, std::int64_t hoehe) {
    return "Bild \"" + pfad + "\" ist zu groß: " + PixelGrenzeGrund(breite, hoehe);
}

void PixelGrenzePruefen(const std::string& pfad, std::int64_t breite, std::int64_t hoehe) {
    if (!InPixelGrenze(breite, hoehe)) throw BildZuGross(PixelGrenzeText(pfad, breite, hoehe));
}
