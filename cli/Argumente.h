// The command line of faro: subcommands, their options and the help texts.
// Parsing needs no file system; checks that look at files (is -o a folder?)
// are the caller's. Usage errors are thrown as AufrufFehler (exit status 2).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Convert.h"
#include "reduktion/WahlReduktion.h"
#include "wandlung/Wandlung.h"

// A usage error; what() is the one-line message without the "faro: " prefix.
class AufrufFehler : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class Befehl { Hilfe, Version, Convert, Decode, Info, Pixels, Name };

struct HollowAngabe {
    enum class Sorte { Standard, Keine, Punkt, Farbe, Alpha };
    Sorte Art = Sorte::Standard;
    int X = 0, Y = 0;  // Punkt: a pixel of the converted picture
    TColor Farbe = 0;  // Farbe: the colour given as #RRGGBB
};

// --size: fit inside Breite x Hoehe keeping the aspect ratio, or exactly that size with "!".
struct GroessenAngabe {
    int Breite = 0, Hoehe = 0;
    bool Genau = false;
};

struct Aufruf {
    Befehl Kommando = Befehl::Hilfe;
    std::optional<Befehl> HilfeFuer;  // Hilfe: the subcommand whose help is asked for
    std::vector<std::string> Eingaben;
    std::optional<std::string> Ausgabe;  // -o / --output
    int Farben = 48;
    CFormat Format = CFormat::Compressed;
    std::optional<std::string> Name;
    HollowAngabe Hollow;
    std::optional<std::string> Bmp;
    std::optional<GroessenAngabe> Groesse;  // --size
    std::optional<std::int64_t> MaxPixel;   // --max-pixels
    std::optional<std::string> Kopf;        // --header: the C header beside the C source
    std::optional<std::string> Roh;         // --raw: the array's words as little-endian bytes
    BildWahl Wahl;                          // --refine, --dither
};

// args without the program name. Throws AufrufFehler.
Aufruf ArgumenteLesen(const std::vector<std::string>& args);

// --hollow's value: "default", "none", "alpha", "X,Y" or "#RRGGBB"; nullopt when malformed.
std::optional<HollowAngabe> HollowLesen(const std::string& text);
// --size's value: "WxH" or "WxH!", each side 1 to 65535; nullopt when malformed.
std::optional<GroessenAngabe> GroesseLesen(const std::string& text);

// The last four characters of a path in lower case ("" for a shorter path): decode's output
// kind, ".png" or ".bmp", also for a name that is nothing but that.
std::string Endung(const std::string& pfad);

// The help of the program (nullopt) or of a subcommand.
std::string HilfeText(std::optional<Befehl> befehl);
std::string BefehlsName(Befehl befehl);
