/*
 * Builds the labels from decimal numbers; FarbText takes red from the lowest byte and ignores the
 * top one.
 */
#include "common/FarbTexte.h"

std::string PaletteText(int eintrag) {
    return eintrag < kKeinEintrag ? " Palette[" + std::to_string(eintrag) + "]" : " Palette: fehlt";
}

std::string FarbText(TColor c) {
    return " R:" + std::to_string(c & 0xFF) + " G:" + std::to_string((c >> 8) & 0xFF) +
           " B:" + std::to_string((c >> 16) & 0xFF);
}
