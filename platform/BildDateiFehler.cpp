/*
 * Builds the shared error text for unreadable pictures and turns an oversized width and height
 * into a BildZuGross exception.
 */
#include "BildDateiFehler.h"

#include "PixelGrenze.h"

std::string BildFehlerText(const std::string& pfad, const std::string& grund) {
    return "Bild \"" + pfad + "\" kann nicht gelesen werden: " + grund;
}

void GroessePruefen(const std::string& pfad, std::int64_t breite, std::int64_t hoehe) {
    if (!InPixelGrenze(breite, hoehe)) throw BildZuGross(PixelGrenzeText(pfad, breite, hoehe));
}
