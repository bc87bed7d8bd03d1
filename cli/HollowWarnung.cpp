/*
 * Counts the pixels of a converted picture that share one 16-bit colour word and words the warning
 * about them; the words are compared, not the full colours, so different colours that convert to
 * the same word all count.
 */
#include "cli/HollowWarnung.h"

#include <array>

#include "common/Convert.h"
#include "common/Hex4.h"

std::int64_t HollowPixelZaehlen(const Bitmap& ZielBmp, std::uint16_t hollow) {
    std::int64_t anzahl = 0;
    if (ZielBmp.Format() == PixelFormat::pf8bit) {
        // The reduced picture: one table look-up per pixel instead of a colour conversion.
        std::array<bool, 256> leer{};
        // The table has an entry for each value a byte can take, so the look-up per pixel needs no
        // range check.
        for (std::size_t i = 0; i < leer.size(); ++i)
            leer[i] = ColorToColorWord(ZielBmp.Colors()[i]) == hollow;
        for (int y = 0; y < ZielBmp.Height(); ++y) {
            const std::uint8_t* zeile = ZielBmp.ScanLine(y);
            for (int x = 0; x < ZielBmp.Width(); ++x) anzahl += leer[zeile[x]];
        }
        return anzahl;
    }
    for (int y = 0; y < ZielBmp.Height(); ++y)
        for (int x = 0; x < ZielBmp.Width(); ++x) anzahl += ColorToColorWord(ZielBmp.Pixel(x, y)) == hollow;
    return anzahl;
}

// The text names kStartHollow itself, so `anzahl` has to be counted with that word.
std::string HollowWarnung(const std::string& bild, std::int64_t anzahl) {
    const bool eins = anzahl == 1;
    return "Warnung: " + bild + ": " + std::to_string(anzahl) + (eins ? " Pixel hat" : " Pixel haben") +
           " das Farbwort 0x" + Hex4(kStartHollow) + " des voreingestellten leeren Worts und " +
           (eins ? "wird" : "werden") +
           " in der Firmware transparent (faro pixels zeigt H); --hollow none vermeidet das, bei einem Bild "
           "mit Alpha-Kanal auch --hollow alpha";
}
