#include "Kopfdatei.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "SichereDatei.h"

namespace {

struct ArrayMasse {
    std::size_t worte = 0;
    unsigned long dX = 0, dY = 0;
};

// Counts the array's elements as a compiler takes them: the numbers between the first "{"
// and the "}" after it, comments skipped. Elements 2 and 3 are dX and dY.
ArrayMasse Vermessen(const std::string& text) {
    ArrayMasse m;
    std::size_t i = text.find('{');
    if (i == std::string::npos) return m;
    for (++i; i < text.size() && text[i] != '}';) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t ende = text.find("*/", i + 2);
            i = ende == std::string::npos ? text.size() : ende + 2;
        } else if (text.compare(i, 2, "//") == 0) {
            i = std::min(text.find('\n', i), text.size());
        } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            char* ende = nullptr;
            const unsigned long wert = std::strtoul(text.c_str() + i, &ende, 0);
            if (m.worte == 2) m.dX = wert;
            if (m.worte == 3) m.dY = wert;
            ++m.worte;
            i = std::size_t(ende - text.c_str());
        } else {
            ++i;
        }
    }
    return m;
}

std::string Gross(const std::string& s) {
    std::string g = s;
    std::transform(g.begin(), g.end(), g.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return g;
}

}  // namespace

std::string KopfText(const std::string& cName, const std::string& cQuelle) {
    const ArrayMasse m = Vermessen(cQuelle);
    const std::string gross = Gross(cName), waechter = gross + "_FARO_H";
    // Line ends as in the C source beside it.
    const char* const n = "\r\n";
    std::ostringstream t;
    t << "/* The C image source array " << cName << ": faro_open(&img, " << cName << ", " << gross
      << "_WORDS) */" << n << "#ifndef " << waechter << n << "#define " << waechter << n << n
      << "#ifdef __cplusplus" << n << "extern \"C\" {" << n << "#endif" << n << n
      << "extern const unsigned short int " << cName << "[];" << n << n << "#ifdef __cplusplus" << n << "}"
      << n << "#endif" << n << n << "#define " << gross << "_WORDS " << m.worte << "u" << n << "#define "
      << gross << "_WIDTH " << m.dX << "u" << n << "#define " << gross << "_HEIGHT " << m.dY << "u" << n << n
      << "#endif" << n;
    return t.str();
}

void KopfSpeichern(const std::string& pfad, const std::string& cName, const std::string& cPfad) {
    std::ifstream quelle(cPfad, std::ios::binary);
    std::ostringstream text;
    if (quelle) text << quelle.rdbuf();
    if (!quelle || quelle.bad()) throw DateiFehler("Datei \"" + cPfad + "\" kann nicht gelesen werden");
    const std::string kopf = KopfText(cName, text.str());
    SichereDatei datei(pfad);
    datei.Schreiben(kopf.data(), kopf.size());
    datei.Abschliessen();
}
