// Shared by the command-line tests: running faro, fixtures, reading outputs.
#pragma once

#include <QImage>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/BitmapBild.h"
#include "tests/hilfe/Testdateien.h"

struct FaroErgebnis {
    int Status = -1;  // exit status; -1 when the process did not exit normally
    std::string Aus, Fehler;
    // The lines of standard error without their line ends.
    std::vector<std::string> FehlerZeilen() const;
};

// Runs FARO_PROGRAMM with the arguments, in `ordner` when it is not empty; standard output
// goes to `ausgabe` instead when that is not empty (its text is then not kept).
FaroErgebnis FaroLaufen(const std::vector<std::string>& args, const std::string& ordner = {},
                        const std::string& ausgabe = {});

using Zeilen = std::vector<std::string>;

// Lines without CR LF or LF.
Zeilen ZeilenVon(const std::string& text);
// The value after "name: " in faro info's output; empty when no line starts so.
std::string InfoWert(const std::string& info, const std::string& name);
Bitmap BildLesenQt(const std::string& pfad);
// "X:Y" -> "index" or "H" from faro pixels of the C source.
std::map<std::pair<int, int>, std::string> PixelListe(const std::string& quelle);
// Two colours, left half red, right half blue, with a green pixel at (1, 1).
Bitmap ZweiFarben();
void PngSchreiben(const Bitmap& b, const std::string& pfad);

class FaroTest : public OrdnerTest {
  protected:
    std::string Datei(const std::string& name, const std::string& inhalt) {
        DateiSchreiben(Pfad(name), inhalt);
        return Pfad(name);
    }
};
