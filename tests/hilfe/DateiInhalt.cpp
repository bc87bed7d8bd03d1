/*
 * Copies whole files to and from strings through binary streams.
 */
#include "tests/hilfe/DateiInhalt.h"

#include <fstream>
#include <sstream>

std::string DateiLesen(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void DateiSchreiben(const std::string& pfad, const std::string& bytes) {
    // Replaces old content; the temporary closes at the semicolon.
    std::ofstream(pfad, std::ios::binary) << bytes;
}
