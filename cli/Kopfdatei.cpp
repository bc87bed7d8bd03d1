/*
 * Builds a C header for one array as text and saves it. KopfText does no file access;
 * KopfSpeichern has the complete text in hand before it opens the target.
 */
#include "cli/Kopfdatei.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "common/SichereDatei.h"

namespace {

std::string Gross(const std::string& s) {
    std::string g = s;
    // The parameter is unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform(g.begin(), g.end(), g.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return g;
}

}  // namespace

std::string KopfText(const std::string& cName, int worte, int dX, int dY) {
    // Only the macros use the upper-case form; the declaration keeps the spelling of cName. For
    // "logo" the guard is LOGO_FARO_H and the count LOGO_WORDS.
    const std::string gross = Gross(cName), waechter = gross + "_FARO_H";
    // Line ends as in the C source beside it.
    const char* const n = "\r\n";
    std::ostringstream t;
    // The "u" makes the sizes unsigned constants: a width of 12 gives "LOGO_WIDTH 12u".
    // FARO_PLACEMENT becomes empty only if nothing defined it before the include.
    t << "/* The C image source array " << cName << ": faro_open(&img, " << cName << ", " << gross
      << "_WORDS) */" << n << "#ifndef " << waechter << n << "#define " << waechter << n << n
      << "/* Where the array is placed: a firmware defines it, e.g. PROGMEM on an AVR. */" << n
      << "#ifndef FARO_PLACEMENT" << n << "#define FARO_PLACEMENT" << n << "#endif" << n << n
      << "#ifdef __cplusplus" << n << "extern \"C\" {" << n << "#endif" << n << n
      << "extern const unsigned short int " << cName << "[] FARO_PLACEMENT;" << n << n << "#ifdef __cplusplus"
      << n << "}" << n << "#endif" << n << n << "#define " << gross << "_WORDS " << worte << "u" << n
      << "#define " << gross << "_WIDTH " << dX << "u" << n << "#define " << gross << "_HEIGHT " << dY << "u"
      << n << n << "#endif" << n;
    return t.str();
}

void KopfSpeichern(const std::string& pfad, const std::string& cName, int worte, int dX, int dY) {
    const std::string kopf = KopfText(cName, worte, dX, dY);
    SichereDatei datei(pfad);
    datei.Schreiben(kopf.data(), kopf.size());
    datei.Abschliessen();
}
