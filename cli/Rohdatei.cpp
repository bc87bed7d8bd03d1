/*
 * Turns the words of a C source into a raw byte file, copies files, and provides a temporary file
 * that lives as long as its object. Both writing functions read their source completely before
 * they open the target, and finish it with Abschliessen.
 */
#include "cli/Rohdatei.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/SichereDatei.h"
#include "common/Systemfehler.h"
#include "leser/QuellWorte.h"

namespace {

std::string Einlesen(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    // An empty file sets the fail bit on `text`, not on `f`, so it yields an empty string rather
    // than an error.
    if (!f) throw DateiFehler("Datei \"" + pfad + "\" kann nicht gelesen werden: " + SystemfehlerText(errno));
    return text.str();
}

}  // namespace

void DateiKopieren(const std::string& von, const std::string& nach) {
    const std::string bytes = Einlesen(von);
    SichereDatei datei(nach);
    datei.Schreiben(bytes.data(), bytes.size());
    datei.Abschliessen();
}

void RohSpeichern(const std::string& pfad, const std::string& cQuelle, int worte) {
    const auto w = QuellWorte(Einlesen(cQuelle));
    // Checked before the target is opened, so a differing count leaves `pfad` untouched.
    if (w.size() != std::size_t(worte))
        throw DateiFehler("Datei \"" + pfad + "\" nicht geschrieben: die C-Quelle hält " +
                          std::to_string(w.size()) + " Wörter statt " + std::to_string(worte));
    std::string bytes(2 * w.size(), '\0');
    for (std::size_t i = 0; i < w.size(); ++i) {
        // Shifts and masks give the low byte first on any host: 0x1234 is stored as 34 12.
        bytes[2 * i] = char(w[i] & 0xFF);
        bytes[2 * i + 1] = char(w[i] >> 8);
    }
    SichereDatei datei(pfad);
    datei.Schreiben(bytes.data(), bytes.size());
    datei.Abschliessen();
}

ZwischenQuelle::ZwischenQuelle() {
    std::string muster = (std::filesystem::temp_directory_path() / "faro-roh-XXXXXX").string();
    // mkstemp creates the file and writes the chosen name into `muster`; only that path is needed
    // later, so the descriptor is closed at once.
    const int fd = mkstemp(muster.data());
    if (fd < 0)
        throw DateiFehler("Datei \"" + muster + "\" kann nicht angelegt werden: " + SystemfehlerText(errno));
    close(fd);
    pfad_ = muster;
}

ZwischenQuelle::~ZwischenQuelle() {
    std::error_code fehler;
    // The error_code overload reports failure without throwing, as a destructor must not throw.
    std::filesystem::remove(pfad_, fehler);
}
