/*
 * Maps radio item indices to a colour count, a C format and a hollow word by stateless look-ups.
 */
#include "converter/Auswahl.h"

int FarbZahl(int itemIndex, int freiePosition) {
    switch (itemIndex) {
        case 1:
            return 48;
        case 2:
            return 112;
        case 3:
            return 240;
        default:
            return freiePosition;
    }
}

std::optional<CFormat> CFormatAusItem(int itemIndex) {
    switch (itemIndex) {
        case 0:
            return CFormat::Plain16;
        case 1:
            return CFormat::Compressed;
        case 2:
            return CFormat::Plain8;
        // No selection (-1) ends here too, and SpeicherButtonClick then reports a wrong format.
        default:
            return std::nullopt;
    }
}

ColorWord HollowWortAusItem(int hollowItem, ColorWord idHollow) {
    return hollowItem == 0 ? idHollow : 0;
}
