/*
 * Turns the program's arguments into one Aufruf, or throws an AufrufFehler whose message names the
 * subcommand and the offending value. The first argument selects the subcommand, which selects a
 * table of allowed options; the loop then sorts the remaining arguments into input files and
 * options and stores each option's value under its long name. Rules that involve several arguments
 * are checked after the loop, when the order in which they were given no longer matters. The help
 * texts at the end repeat limits and defaults that are set elsewhere, so both have to change
 * together.
 */
#include "cli/Argumente.h"

#include <algorithm>
#include <cctype>

namespace {

// One row of a subcommand's option table. Lang is also the key by which WertSetzen recognises the
// option, so a new row needs a branch there too; without one the option would be accepted and do
// nothing.
struct OptionsBeschreibung {
    const char* Lang;  // "--colors"
    char Kurz;         // 'o', or 0
    bool MitWert;
};

// Options each subcommand accepts besides --help.
std::vector<OptionsBeschreibung> OptionenFuer(Befehl b) {
    switch (b) {
        case Befehl::Convert:
            return {{"--output", 'o', true}, {"--colors", 0, true},     {"--format", 0, true},
                    {"--name", 0, true},     {"--hollow", 0, true},     {"--bmp", 0, true},
                    {"--size", 0, true},     {"--max-pixels", 0, true}, {"--header", 0, true},
                    {"--raw", 0, true},      {"--refine", 0, false},    {"--dither", 0, false}};
        case Befehl::Decode:
            return {{"--output", 'o', true}, {"--max-pixels", 0, true}};
        case Befehl::Name:
            return {};
        default:
            // Reached for info and pixels. Help and version return from ArgumenteLesen before a
            // table is needed.
            return {{"--max-pixels", 0, true}};
    }
}

// The inverse of BefehlsName for the five subcommands. The spelling must match exactly, so
// "Convert" is unknown. A new subcommand has to be entered here, in BefehlsName, and in
// OptionenFuer and HilfeText if their defaults do not suit it.
std::optional<Befehl> BefehlAusName(const std::string& name) {
    if (name == "convert") return Befehl::Convert;
    if (name == "decode") return Befehl::Decode;
    if (name == "info") return Befehl::Info;
    if (name == "pixels") return Befehl::Pixels;
    if (name == "name") return Befehl::Name;
    return std::nullopt;
}

// A plain decimal number without sign of at most `stellen` digits; nullopt for anything else.
std::optional<std::int64_t> ZahlLesen(const std::string& s, std::size_t stellen) {
    // The limit counts digits, leading zeros included: with 7 allowed, "0000048" is 48 but
    // "00000048" is refused. The unsigned char parameter matters because isdigit is undefined for
    // negative values, which bytes of UTF-8 text can be in a plain char.
    if (s.empty() || s.size() > stellen ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    // Cannot throw for the callers here: the string holds nothing but digits, and the longest
    // limit in use, 18 digits, stays below the 64-bit maximum of about 9.2 * 10^18.
    return std::stoll(s);
}

// Up to 1,000,000 and a little beyond.
std::optional<int> ZahlLesen(const std::string& s) {
    // Seven digits reach at most 9,999,999, so the cast to int loses nothing.
    const auto n = ZahlLesen(s, 7);
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

// The value of one hex digit in either case, 'b' and 'B' both giving 11, or -1 for any other
// character.
int HexWert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Angabe(const std::string& wert) {
    return "\"" + wert + "\"";
}

// Checks one option's value and stores it in the Aufruf. `option` is the long name from the table
// even when the user typed -o; `befehl` is used for messages alone. When an option is repeated,
// the later value replaces the earlier one. A throw may leave `a` partly filled, which does no
// harm because ArgumenteLesen holds it as a local and drops it.
void WertSetzen(Aufruf& a, const std::string& befehl, const std::string& option, const std::string& wert) {
    // "--bmp=" and an empty quoted argument both get this far as a given but empty value. Without
    // this check the optional would count as set and the caller would try to use a file without a
    // name.
    if ((option == "--output" || option == "--bmp" || option == "--header" || option == "--raw") &&
        wert.empty())
        throw AufrufFehler(befehl + ": " + (option == "--output" ? "-o" : option) +
                           " braucht einen Dateinamen, nicht \"\"");
    if (option == "--output") {
        a.Ausgabe = wert;
    } else if (option == "--colors") {
        const auto n = ZahlLesen(wert);
        // Both ends are allowed: 3 and 255 pass, 2 and 256 are refused, and so are "+48" and "48
        // ", which ZahlLesen does not take as numbers.
        if (!n || *n < 3 || *n > 255)
            throw AufrufFehler(befehl + ": --colors erwartet eine Zahl von 3 bis 255, nicht " + Angabe(wert));
        a.Farben = *n;
    } else if (option == "--format") {
        if (wert == "compressed")
            a.Format = CFormat::Compressed;
        else if (wert == "plain8")
            a.Format = CFormat::Plain8;
        else if (wert == "plain16")
            a.Format = CFormat::Plain16;
        else
            throw AufrufFehler(befehl + ": --format erwartet compressed, plain8 oder plain16, nicht " +
                               Angabe(wert));
    } else if (option == "--name") {
        // Stored unchecked; whether the text is a C identifier is not tested during parsing.
        a.Name = wert;
    } else if (option == "--hollow") {
        const auto h = HollowLesen(wert);
        if (!h)
            throw AufrufFehler(befehl + ": --hollow erwartet default, none, alpha, X,Y oder #RRGGBB, nicht " +
                               Angabe(wert));
        a.Hollow = *h;
    } else if (option == "--bmp") {
        a.Bmp = wert;
    } else if (option == "--size") {
        // The parsed optional goes straight into the Aufruf, so the test below sees an empty one
        // for malformed text.
        a.Groesse = GroesseLesen(wert);
        if (!a.Groesse)
            throw AufrufFehler(befehl + ": --size erwartet BxH oder BxH! (je 1 bis 65535), nicht " +
                               Angabe(wert));
    } else if (option == "--max-pixels") {
        // Eighteen digits instead of the usual seven, since pixel counts go well past 9,999,999;
        // the default named in the help has nine digits.
        a.MaxPixel = ZahlLesen(wert, 18);
        if (!a.MaxPixel || *a.MaxPixel < 1)
            throw AufrufFehler(befehl + ": --max-pixels erwartet eine Zahl ab 1, nicht " + Angabe(wert));
    } else if (option == "--header") {
        a.Kopf = wert;
    } else if (option == "--raw") {
        a.Roh = wert;
    } else if (option == "--refine") {
        // The two flags ignore `wert`. They can be switched on but not off again.
        a.Wahl.Verfeinern = true;
    } else if (option == "--dither") {
        a.Wahl.Streuen = true;
    }
}

// Checks what depends on the whole command line. It runs after the loop because inputs and options
// may come in any order: in "decode -o a.png q.c" the input follows the option.
void AufrufPruefen(const Aufruf& a) {
    const std::string name = BefehlsName(a.Kommando);
    // Convert and name take pictures and accept several. The other subcommands that get here,
    // decode, info and pixels, take exactly one C source.
    const bool bilder = a.Kommando == Befehl::Convert || a.Kommando == Befehl::Name;
    if (a.Eingaben.empty())
        throw AufrufFehler(bilder ? name + ": kein Bild angegeben" : name + ": keine C-Quelle angegeben");
    if (!bilder && a.Eingaben.size() > 1)
        throw AufrufFehler(name + ": genau eine C-Quelle erwartet, nicht " +
                           std::to_string(a.Eingaben.size()));
    // One name for several pictures would give all of their arrays the same name.
    if (a.Kommando == Befehl::Convert && a.Name && a.Eingaben.size() > 1)
        throw AufrufFehler("convert: --name gilt nur für ein einzelnes Bild");
    if (a.Kommando == Befehl::Decode) {
        if (!a.Ausgabe) throw AufrufFehler("decode: -o fehlt (die Ausgabe, OUT.png oder OUT.bmp)");
        // Endung lowers the case, so "OUT.PNG" passes. A path shorter than four characters yields
        // an empty ending and is refused.
        const std::string endung = Endung(*a.Ausgabe);
        if (endung != ".png" && endung != ".bmp")
            throw AufrufFehler("decode: -o muss auf .png oder .bmp enden, nicht " + Angabe(*a.Ausgabe));
    }
}

}  // namespace

// The word the user types for a subcommand, used as the prefix of error messages. Hilfe and
// Version have no such word and give an empty string.
std::string BefehlsName(Befehl befehl) {
    switch (befehl) {
        case Befehl::Convert:
            return "convert";
        case Befehl::Decode:
            return "decode";
        case Befehl::Info:
            return "info";
        case Befehl::Pixels:
            return "pixels";
        case Befehl::Name:
            return "name";
        default:
            return "";
    }
}

// Tries the fixed words first, then a colour, then a point, so each form is told apart by its text
// alone. Whether a point lies inside the picture cannot be decided here, because the picture's
// size is not known.
std::optional<HollowAngabe> HollowLesen(const std::string& text) {
    HollowAngabe h;
    if (text == "default") return h;
    if (text == "none") {
        h.Art = HollowAngabe::Sorte::Keine;
        return h;
    }
    if (text == "alpha") {
        h.Art = HollowAngabe::Sorte::Alpha;
        return h;
    }
    // The length test admits exactly six digits, so the short form "#F80" falls through to the
    // comma search and is refused. For "#FF8000" the loop collects 0xFF8000; swapping the outer
    // bytes then gives 0x0080FF.
    if (text.size() == 7 && text[0] == '#') {
        TColor rgb = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            const int v = HexWert(text[i]);
            if (v < 0) return std::nullopt;
            // Each digit moves the earlier ones up by four bits, so the first one typed ends up
            // highest.
            rgb = rgb << 4 | TColor(v);
        }
        h.Art = HollowAngabe::Sorte::Farbe;
        // #RRGGBB -> TColor: red in the low byte
        h.Farbe = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
        return h;
    }
    const auto komma = text.find(',');
    if (komma == std::string::npos) return std::nullopt;
    // Splitting at the first comma is enough to refuse "1,2,3", as the second part "2,3" is not
    // all digits. Signs and spaces fail the same way, so "-1,0" and "1, 0" are malformed and X and
    // Y are never negative.
    const auto x = ZahlLesen(text.substr(0, komma)), y = ZahlLesen(text.substr(komma + 1));
    if (!x || !y) return std::nullopt;
    h.Art = HollowAngabe::Sorte::Punkt;
    h.X = *x;
    h.Y = *y;
    return h;
}

// Takes the "!" off the end first, then splits at the first lower-case x. "320x240!" gives 320,
// 240 and Genau; "320X240" has no separator and is refused.
std::optional<GroessenAngabe> GroesseLesen(const std::string& text) {
    GroessenAngabe g;
    std::string rest = text;
    // One mark is removed at most, so "320x240!!" leaves "240!" as the height, which is not a
    // number.
    if (!rest.empty() && rest.back() == '!') {
        g.Genau = true;
        rest.pop_back();
    }
    const auto mal = rest.find('x');
    if (mal == std::string::npos) return std::nullopt;
    const auto b = ZahlLesen(rest.substr(0, mal), 5), h = ZahlLesen(rest.substr(mal + 1), 5);
    // Five digits still allow values up to 99999, hence the explicit upper bound. An absent side,
    // as in "320x", is already an empty optional, and the tests for that stand first so that no
    // empty one is dereferenced.
    if (!b || !h || *b < 1 || *h < 1 || *b > 65535 || *h > 65535) return std::nullopt;
    g.Breite = int(*b);
    g.Hoehe = int(*h);
    return g;
}

// Walks the arguments from left to right and throws at the first one that does not fit. Requests
// for help or the version return early and skip AufrufPruefen, which would otherwise complain
// about absent inputs.
Aufruf ArgumenteLesen(const std::vector<std::string>& args) {
    Aufruf a;
    if (args.empty()) throw AufrufFehler("kein Befehl angegeben (faro --help zeigt die Befehle)");
    const std::string& erstes = args[0];
    // Kommando is already Hilfe by default, so only the topic has to be filled in. "help decode"
    // and "--help decode" mean the same, and arguments after the topic are ignored.
    if (erstes == "--help" || erstes == "-h" || erstes == "help") {
        if (args.size() > 1) {
            a.HilfeFuer = BefehlAusName(args[1]);
            if (!a.HilfeFuer) throw AufrufFehler("unbekannter Befehl " + Angabe(args[1]));
        }
        return a;
    }
    if (erstes == "--version" || erstes == "-V") {
        a.Kommando = Befehl::Version;
        return a;
    }
    const auto befehl = BefehlAusName(erstes);
    if (!befehl) {
        // Something that begins with a dash was probably meant as an option, so the message calls
        // it that instead of an unknown subcommand.
        if (!erstes.empty() && erstes[0] == '-') throw AufrufFehler("unbekannte Option " + Angabe(erstes));
        throw AufrufFehler("unbekannter Befehl " + Angabe(erstes) + " (faro --help zeigt die Befehle)");
    }
    a.Kommando = *befehl;
    const std::string name = BefehlsName(*befehl);
    const auto optionen = OptionenFuer(*befehl);
    bool nurNochDateien = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An argument of fewer than two characters counts as a file, so a lone "-" and an empty
        // argument become inputs. This test also guards the access to arg[1] further down.
        if (nurNochDateien || arg.size() < 2 || arg[0] != '-') {
            a.Eingaben.push_back(arg);
            continue;
        }
        // Ends the options: in "convert -- -logo.png" the last argument is a file despite its
        // dash. The marker itself is not stored.
        if (arg == "--") {
            nurNochDateien = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // A fresh Aufruf drops whatever has been collected, so the caller sees a plain help
            // request. Mistakes to the left of --help have already thrown by now, while anything
            // to its right goes unread.
            Aufruf hilfe;
            hilfe.HilfeFuer = *befehl;
            return hilfe;
        }
        // "--name=wert", "--name wert", "-o wert", "-owert"
        std::string option = arg, wert;
        // Separates an attached but empty value from none at all: "--name=" has one, while
        // "--name" still has to take the next argument.
        bool wertDabei = false;
        const OptionsBeschreibung* gefunden = nullptr;
        if (arg[1] == '-') {
            const auto gleich = arg.find('=');
            // Only the first equals sign splits, so "--output=a=b.c" names the file "a=b.c".
            if (gleich != std::string::npos) {
                option = arg.substr(0, gleich);
                wert = arg.substr(gleich + 1);
                wertDabei = true;
            }
            for (const auto& o : optionen)
                if (option == o.Lang) gefunden = &o;
        } else {
            for (const auto& o : optionen)
                if (o.Kurz == arg[1]) gefunden = &o;
            // Everything after the letter is the value, so "-oout.c" names "out.c" and "-o=out.c"
            // names "=out.c". Short flags could not be bundled this way: a second letter would
            // count as a value and be refused below.
            if (gefunden && arg.size() > 2) {
                wert = arg.substr(2);
                wertDabei = true;
            }
            // Cut down for the messages, so that an unknown "-xyz" is reported as "-x".
            option = arg.substr(0, 2);
        }
        if (!gefunden) throw AufrufFehler(name + ": unbekannte Option " + Angabe(option));
        if (!gefunden->MitWert) {
            // "--refine=1" ends here, even with nothing after the equals sign.
            if (wertDabei) throw AufrufFehler(name + ": " + option + " nimmt keinen Wert");
            WertSetzen(a, name, gefunden->Lang, "");
            continue;
        }
        if (!wertDabei) {
            if (i + 1 >= args.size()) throw AufrufFehler(name + ": " + option + " braucht einen Wert");
            // Takes the next argument whatever it looks like, a leading dash included, and moves i
            // so that the loop does not read it again. In "-o --help" the word is therefore a file
            // name and no request for help.
            wert = args[++i];
        }
        WertSetzen(a, name, gefunden->Lang, wert);
    }
    AufrufPruefen(a);
    return a;
}

std::string Endung(const std::string& pfad) {
    // Counts bytes, not letters: "bild.jpeg" gives "jpeg" without a dot, and "a.c" is too short
    // and gives an empty string.
    std::string e = pfad.size() >= 4 ? pfad.substr(pfad.size() - 4) : "";
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e;
}

std::string HilfeText(std::optional<Befehl> befehl) {
    // Must come before the switch, which dereferences the optional. The default case relies on it
    // as well: it calls this function again with nullopt, and the second call ends here.
    if (!befehl)
        return "Aufruf: faro BEFEHL [OPTIONEN] DATEI...\n"
               "\n"
               "Macht ohne Fenster, was Farolin und Farolook tun: Bilder zu C-Quellen aus\n"
               "16-Bit-Wörtern wandeln und C-Quellen wieder als Bilder lesen.\n"
               "\n"
               "Befehle:\n"
               "  convert BILD...       Bild laden, Farben reduzieren, als C-Quelle (und/oder BMP) "
               "speichern\n"
               "  decode QUELLE.c -o A  C-Quelle im Maßstab 1:1 als PNG oder BMP zeichnen\n"
               "  info QUELLE.c         Kopfwerte, Palette und Meldung des Lesers zeigen\n"
               "  pixels QUELLE.c       die Pixelliste zeigen, eine Zeile je Pixel\n"
               "  name BILD...          den C-Namen zeigen, den convert einem Bild gibt\n"
               "\n"
               "decode, info und pixels lesen statt QUELLE.c auch die Rohdatei von convert --raw.\n"
               "\n"
               "  -h, --help            diese Hilfe; faro BEFEHL --help zeigt die Hilfe eines Befehls\n"
               "  -V, --version         die Version zeigen\n"
               "\n"
               "Rückgabewert: 0 erledigt, 1 Problem mit einer Datei oder ihrem Inhalt, 2 falscher Aufruf.\n";
    // The limits and defaults in these texts are plain words that nothing ties to the code. The
    // range 3 to 255 is enforced in WertSetzen and the 48 is the initial value of Aufruf::Farben,
    // whereas an omitted --max-pixels leaves MaxPixel empty for the caller to handle.
    switch (*befehl) {
        case Befehl::Convert:
            return "Aufruf: faro convert BILD... [OPTIONEN]\n"
                   "\n"
                   "Lädt ein Bild (BMP, JPEG, PNG oder Ikone, am Inhalt erkannt), reduziert seine Farben\n"
                   "und speichert es als C-Quelle, wie Farolin es mit \"C speichern\" tut.\n"
                   "\n"
                   "Optionen:\n"
                   "  -o, --output DATEI    die C-Quelle; Vorgabe: Ordner des Bildes + C-Name aus dem\n"
                   "                        Dateinamen + \".c\", wie Farolin vorschlägt.\n"
                   "                        Bei mehreren Bildern ein vorhandener Ordner, in den jedes "
                   "kommt.\n"
                   "  --colors N            Anzahl Farben, 3 bis 255 (Vorgabe 48; Farolin bietet 48, 112, "
                   "240)\n"
                   "  --format F            compressed (Vorgabe), plain8 oder plain16 (\"plain 16 Bit\")\n"
                   "  --name NAME           der C-Name, ein C-Bezeichner; Vorgabe: aus dem Dateinamen wie\n"
                   "                        in Farolin\n"
                   "  --hollow H            die leere Farbe: default (0xF81F), none (keine, 0x0000),\n"
                   "                        X,Y (die Farbe dieses Pixels im gewandelten Bild, wie der\n"
                   "                        Mausklick in Farolin), #RRGGBB (diese Farbe) oder alpha\n"
                   "                        (Pixel mit Alpha unter 128 werden leer, mit eigenem Eintrag)\n"
                   "  --size BxH            vor dem Reduzieren in B x H einpassen (Seitenverhältnis bleibt,\n"
                   "                        nie vergrößert); BxH! genau diese Größe. --hollow X,Y zählt\n"
                   "                        im eingepassten Bild\n"
                   "  --max-pixels N        Bilder über N Pixel ablehnen (Vorgabe 134217728)\n"
                   "  --bmp DATEI           das gewandelte Bild auch als 8-Bit-BMP speichern; ohne -o\n"
                   "                        entsteht dann nur die BMP-Datei\n"
                   "  --raw DATEI           die Wörter des Arrays auch als Rohdatei (Little Endian) für\n"
                   "                        ein Dateisystem oder eine Flash-Partition; ohne -o nur sie;\n"
                   "                        ein Ordner nimmt C-Name + \".bin\"\n"
                   "  --header DATEI        dazu einen C-Header für die Firmware: Deklaration und\n"
                   "                        NAME_WORDS, NAME_WIDTH, NAME_HEIGHT (der C-Name muss ein\n"
                   "                        C-Bezeichner sein); ein Ordner nimmt C-Name + \".h\"\n"
                   "  --refine              eine Palette für das Bild: näher am Original bei gleicher\n"
                   "                        Farbzahl, die Einträge genau so, wie die Farbwörter sie zeigen\n"
                   "                        (Vorgabe: die Reduktion von Farolin, Byte für Byte)\n"
                   "  --dither              Fehlerstreuung (Floyd-Steinberg) gegen Streifen in Verläufen;\n"
                   "                        \"compressed\" wird größer. Mit und ohne --refine\n"
                   "  -h, --help            diese Hilfe\n"
                   "\n"
                   "Beispiele:\n"
                   "  faro convert logo.png --colors 112 --hollow 0,0 -o src/logo.c\n"
                   "  faro convert icon.png --hollow alpha -o src/icon.c\n"
                   "  faro convert foto.jpg --size 320x240 -o src/foto.c\n"
                   "  faro convert foto.jpg --colors 16 --refine --dither -o src/foto.c\n";
        case Befehl::Decode:
            return "Aufruf: faro decode QUELLE.c -o AUSGABE.png|AUSGABE.bmp\n"
                   "\n"
                   "Zeichnet das Bild der C-Quelle im Maßstab 1:1, wie Farolook es zeigt, und speichert\n"
                   "es als PNG oder 24-Bit-BMP (nach der Endung von AUSGABE).\n"
                   "\n"
                   "Optionen:\n"
                   "  -o, --output DATEI    die Bilddatei (nötig)\n"
                   "  --max-pixels N        Bilder über N Pixel ablehnen (Vorgabe 134217728)\n"
                   "  -h, --help            diese Hilfe\n"
                   "\n"
                   "Beispiel:\n"
                   "  faro decode src/logo.c -o logo-check.png\n";
        case Befehl::Info:
            return "Aufruf: faro info QUELLE.c\n"
                   "\n"
                   "Zeigt die Kopfwerte (Format-ID, Variante, K, Code-Breite, hollow, dX, dY), die\n"
                   "Palette (Farbwort und R, G, B je Eintrag) und die Meldung des Lesers, wie Farolook\n"
                   "sie in der Statuszeile zeigt.\n"
                   "\n"
                   "  --max-pixels N        Bilder über N Pixel ablehnen (Vorgabe 134217728)\n"
                   "\n"
                   "Beispiel:\n"
                   "  faro info src/logo.c\n";
        case Befehl::Pixels:
            return "Aufruf: faro pixels QUELLE.c\n"
                   "\n"
                   "Gibt die Pixelliste aus, wie Farolooks Liste sie zeigt: eine Zeile \"X:Y = Index\"\n"
                   "je Pixel, \"X:Y = H\" für Pixel der leeren Farbe.\n"
                   "\n"
                   "  --max-pixels N        Bilder über N Pixel ablehnen (Vorgabe 134217728)\n"
                   "\n"
                   "Beispiel:\n"
                   "  faro pixels src/logo.c | head\n";
        case Befehl::Name:
            return "Aufruf: faro name BILD...\n"
                   "\n"
                   "Zeigt je Bild in einer Zeile den C-Namen, den convert ohne --name dem Array und den\n"
                   "Dateien gibt (aus dem Dateinamen, wie Farolin ihn vorschlägt). Das Bild wird nicht\n"
                   "gelesen. Ein Name, der kein C-Bezeichner ist, wird wie bei convert abgelehnt\n"
                   "(Rückgabewert 2).\n"
                   "\n"
                   "  -h, --help            diese Hilfe\n"
                   "\n"
                   "Beispiel:\n"
                   "  faro name bilder/Straße_2.png     # Strasse_2\n";
        // Hilfe and Version have no page of their own and show the general one.
        default:
            return HilfeText(std::nullopt);
    }
}
