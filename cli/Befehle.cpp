#include "cli/Befehle.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "bilddatei/BmpSpeichern.h"
#include "bilddatei/PngSpeichern.h"
#include "common/Ansi.h"
#include "common/Hex4.h"
#include "common/SichereDatei.h"
#include "leser/BildDekodieren.h"
#include "leser/Dekoder.h"
#include "leser/PixListe.h"
#include "leser/QuelleLeser.h"
#include "leser/RohLeser.h"

namespace fs = std::filesystem;

namespace {

void Ausgeben(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::string Hex(unsigned v) {
    return "0x" + Hex4(v);
}

// ---- reading a C source

struct Gelesen {
    // Held by pointer, so the picture data keep their address when a Gelesen is moved, and a const
    // Gelesen still gives modifiable data.
    std::unique_ptr<BildDaten> Daten = std::make_unique<BildDaten>();
    LeseErgebnis Ergebnis;
    GespeicherterBestand
        Bestand;  // what the stored words hold; counted only after a reading without complaint
    // The reader read the data words, but they end before the header's last pixel.
    bool Unvollstaendig() const { return !Ergebnis.Beschwerde() && Bestand.pixel < Daten->PixelZahl(); }
};

Gelesen QuelleOeffnen(const std::string& pfad) {
    if (IstOrdner(pfad))
        throw DateiFehler("Datei \"" + pfad + "\" kann nicht gelesen werden: das ist ein Ordner");
    Gelesen g;
    try {
        // A raw file (faro convert --raw) holds the same words as the C source.
        g.Ergebnis = IstRohDatei(pfad) ? RohLesen(pfad, *g.Daten) : QuelleLesen(pfad, *g.Daten);
    } catch (const std::bad_alloc&) {
        throw DateiFehler("Datei \"" + pfad + "\" kann nicht gelesen werden: zu wenig Speicher");
    }
    // What the compiled array holds, as the device decoder sees it: what follows the closing
    // brace (the writer's " /* ende */" line, which the reader reads as 0) is not pixel data.
    if (!g.Ergebnis.Beschwerde()) g.Bestand = GespeichertePixelZaehlen(*g.Daten, g.Daten->WorteImArray);
    return g;
}

// Only run codes in the data tell the two 8-bit variants apart; a compressed source that has none
// reads the same as plain 8.
std::string VarianteText(const Gelesen& g) {
    if (g.Daten->FormatID == 0) return "plain 16 Bit";
    return g.Bestand.lauf ? "compressed (mit Laufcodes)"
                          : "plain 8 (ohne Laufcodes; so auch compressed ohne Läufe)";
}

void BildDateiSchreiben(const Bitmap& bmp, const std::string& pfad) {
    if (Endung(pfad) == ".bmp") return BmpSpeichern(bmp, pfad);
    PngSpeichern(bmp, pfad);
}

// A reader complaint, or pixel data that end early: one line, status 1. 0 when there is neither.
int BeschwerdeMelden(const std::string& pfad, const Gelesen& g) {
    if (g.Ergebnis.Art == LeseArt::ZuGross || g.Ergebnis.Art == LeseArt::ZuLang) {
        FehlerMelden(g.Ergebnis.Text);  // names the file itself
        return 1;
    }
    if (g.Ergebnis.Beschwerde()) {
        FehlerMelden(pfad + ": " + g.Ergebnis.Text);
        return 1;
    }
    if (g.Unvollstaendig()) {
        FehlerMelden(pfad + ": die Pixeldaten enthalten nur " + std::to_string(g.Bestand.pixel) + " von " +
                     std::to_string(g.Daten->PixelZahl()) + " Pixeln");
        return 1;
    }
    return 0;
}

}  // namespace

// File names come into messages as the system gives them: shown with escapes where they are no UTF-8.
void FehlerMelden(const std::string& text) {
    std::fprintf(stderr, "faro: %s\n", Utf8Maskiert(text).c_str());
}
void StatusMelden(const std::string& text) {
    std::fprintf(stderr, "%s\n", Utf8Maskiert(text).c_str());
}

bool IstOrdner(const std::string& pfad) {
    std::error_code fehler;
    // With the error code a path that is missing or cannot be queried counts as no folder instead
    // of throwing.
    return fs::is_directory(pfad, fehler);
}

// Needs an input and a.Ausgabe set; neither is checked here.
int DecodeAusfuehren(const Aufruf& a) {
    const std::string& quelle = a.Eingaben.front();
    const Gelesen g = QuelleOeffnen(quelle);
    // A complaint leaves nothing written: a build step must not keep an output of a bad source.
    if (const int status = BeschwerdeMelden(quelle, g)) return status;
    StatusMelden(g.Ergebnis.Text);
    Dekoder dekoder(*g.Daten);
    Bitmap bild;
    BildDekodieren(*g.Daten, dekoder, bild);
    if (bild.Empty())
        throw InhaltsFehler(quelle + ": das Bild ist leer (" + std::to_string(g.Daten->dX) + " x " +
                            std::to_string(g.Daten->dY) + "), nichts geschrieben");
    BildDateiSchreiben(bild, *a.Ausgabe);
    return 0;
}

int InfoAusfuehren(const Aufruf& a) {
    const std::string& quelle = a.Eingaben.front();
    const Gelesen g = QuelleOeffnen(quelle);
    const BildDaten& d = *g.Daten;
    const bool plain = d.FormatID == 0;
    std::string t;
    t += "Format-ID: " + Hex(d.FormatID) + "\n";
    t += "Variante: " + VarianteText(g) + "\n";
    t += "K: " + std::to_string(d.FarbAnzahl) + (plain ? " (gezählte Farben)" : "") + "\n";
    t += "Code-Breite: " + std::to_string(d.CodeBits) + " Bit\n";
    t += "hollow: " + Hex(d.hollow) + "\n";
    t += "dX: " + std::to_string(d.dX) + "\n";
    t += "dY: " + std::to_string(d.dY) + "\n";
    t += "Palettenlaenge: " + std::to_string(d.Palettenlaenge) + "\n";
    t += "Palette:\n";
    const int eintraege = std::min<int>(d.Palettenlaenge, int(d.FarbTabelle.size()));
    for (int i = 0; i < eintraege; ++i) {
        const TColor c = d.FarbTabelle[std::size_t(i)];
        t += "  " + std::to_string(i) + ": " + Hex(ColorToColorWord(c)) + " R: " + std::to_string(c & 0xFF) +
             " G: " + std::to_string(c >> 8 & 0xFF) + " B: " + std::to_string(c >> 16 & 0xFF) + "\n";
    }
    t += "Meldung: " + Utf8Maskiert(g.Ergebnis.Text) + "\n";
    Ausgeben(t);
    return BeschwerdeMelden(quelle, g);
}

int PixelsAusfuehren(const Aufruf& a) {
    const std::string& quelle = a.Eingaben.front();
    const Gelesen g = QuelleOeffnen(quelle);
    // A complaint's text is left to BeschwerdeMelden below, otherwise it would appear twice.
    if (!g.Ergebnis.Beschwerde()) StatusMelden(g.Ergebnis.Text);
    Dekoder dekoder(*g.Daten);
    auto liste = std::make_unique<PixListe>();
    // Pixel data that end early list only the pixels they hold, so the work follows the file; a
    // picture beyond the pixel limit lists none.
    const std::int64_t hoechstens = g.Ergebnis.Art == LeseArt::ZuGross ? 0
                                    : g.Unvollstaendig()               ? g.Bestand.pixel
                                                                       : INT64_MAX;
    liste->PixListAufbauen(*g.Daten, dekoder, hoechstens);
    std::string block;
    for (std::int32_t i = 0; i < liste->Anzahl(); ++i) {
        block += liste->ZeilenText(i);
        block += '\n';
        // Writing in blocks of about 64 KiB saves a call per line and keeps memory small for large
        // pictures; the rest follows after the loop.
        if (block.size() > 65536) {
            Ausgeben(block);
            block.clear();
        }
    }
    Ausgeben(block);
    int status = BeschwerdeMelden(quelle, g);
    // A note from the list sets status 1 even when the source itself gave no complaint.
    if (!liste->Hinweis().empty()) {
        FehlerMelden(quelle + ": " + liste->Hinweis());
        status = 1;
    }
    return status;
}
