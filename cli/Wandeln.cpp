// faro convert: load, reduce, pick the hollow colour and save as Farolin does.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <set>

#include "bilddatei/BildDatei.h"
#include "bilddatei/BmpSpeichern.h"
#include "cli/Befehle.h"
#include "cli/HollowWarnung.h"
#include "cli/Kopfdatei.h"
#include "cli/Rohdatei.h"
#include "common/PixelGrenze.h"
#include "common/SichereDatei.h"
#include "common/Skalieren.h"
#include "reduktion/Mitzaehler.h"
#include "schreiber/CQuellSchreiber.h"
#include "wandlung/CName.h"
#include "wandlung/Wandlung.h"

namespace fs = std::filesystem;

namespace {

struct Ziele {
    std::string Bild;
    std::optional<std::string> C, Bmp, Kopf, Roh;
};

// A header belongs beside a C source file, so --header refuses a C target that is no regular file (the C
// name is checked for every C source).
void KopfPruefen(const std::string& c) {
    std::error_code fehler;
    if (fs::exists(c, fehler) && !fs::is_regular_file(c, fehler))
        throw AufrufFehler("convert: --header braucht die C-Quelle als Datei, \"" + c + "\" ist keine");
}

// Where the C source and the BMP of one picture go. The C source is written unless
// only --bmp was given (a header needs it); its default is beside the picture, named after the C name.
Ziele ZieleBestimmen(const Aufruf& a, const std::string& bild) {
    Ziele z;
    z.Bild = bild;
    // File names follow Farolin's preset, the C name derived from the picture's file name,
    // whatever --name gives the array.
    const std::string cName = CNameAusPfad(bild);
    // Beside an input that is no file (/dev/stdin, a pipe, a device) there is no place for a file.
    std::error_code fehler;
    if (!a.Ausgabe && (!a.Bmp || a.Kopf) && fs::exists(bild, fehler) && !fs::is_regular_file(bild, fehler))
        throw AufrufFehler("convert: \"" + bild +
                           "\" ist keine Datei, neben der die C-Quelle liegen kann; -o nennt sie");
    if (a.Ausgabe) {
        z.C = IstOrdner(*a.Ausgabe) ? (fs::path(*a.Ausgabe) / (cName + ".c")).string() : *a.Ausgabe;
    } else if ((!a.Bmp && !a.Roh) || a.Kopf) {
        z.C = (fs::path(bild).parent_path() / (cName + ".c")).string();
    }
    if (a.Bmp) z.Bmp = IstOrdner(*a.Bmp) ? (fs::path(*a.Bmp) / (cName + ".bmp")).string() : *a.Bmp;
    if (a.Roh) z.Roh = IstOrdner(*a.Roh) ? (fs::path(*a.Roh) / (cName + ".bin")).string() : *a.Roh;
    if (a.Kopf) {
        KopfPruefen(*z.C);
        z.Kopf = IstOrdner(*a.Kopf) ? (fs::path(*a.Kopf) / (cName + ".h")).string() : *a.Kopf;
    }
    return z;
}

std::vector<Ziele> AlleZiele(const Aufruf& a) {
    if (a.Eingaben.size() > 1) {
        if (a.Ausgabe && !IstOrdner(*a.Ausgabe))
            throw AufrufFehler("convert: bei mehreren Bildern muss -o ein vorhandener Ordner sein, \"" +
                               *a.Ausgabe + "\" ist keiner");
        if (a.Bmp && !IstOrdner(*a.Bmp))
            throw AufrufFehler("convert: bei mehreren Bildern muss --bmp ein vorhandener Ordner sein, \"" +
                               *a.Bmp + "\" ist keiner");
        if (a.Kopf && !IstOrdner(*a.Kopf))
            throw AufrufFehler("convert: bei mehreren Bildern muss --header ein vorhandener Ordner sein, \"" +
                               *a.Kopf + "\" ist keiner");
        if (a.Roh && !IstOrdner(*a.Roh))
            throw AufrufFehler("convert: bei mehreren Bildern muss --raw ein vorhandener Ordner sein, \"" +
                               *a.Roh + "\" ist keiner");
    }
    std::vector<Ziele> alle;
    // No output may replace an input picture or another output.
    std::set<std::string> belegt;
    const auto kanonisch = [](const std::string& pfad) {
        std::error_code
            fehler;  // a path the file system cannot resolve (/dev/stdout of a pipe) stays as given
        const fs::path p = fs::weakly_canonical(pfad, fehler);
        return fehler ? pfad : p.string();
    };
    for (const auto& bild : a.Eingaben) belegt.insert(kanonisch(bild));
    for (const auto& bild : a.Eingaben) {
        alle.push_back(ZieleBestimmen(a, bild));
        if (alle.back().C || alle.back().Roh) CNamePruefen("convert", a.Name, bild);
        for (const auto& ziel : {alle.back().C, alle.back().Bmp, alle.back().Kopf, alle.back().Roh})
            if (ziel && !belegt.insert(kanonisch(*ziel)).second)
                throw AufrufFehler("convert: \"" + *ziel + "\" wäre zweimal Ziel oder ist ein Eingabebild");
    }
    // Every target that cannot be written is refused before any work.
    for (const Ziele& z : alle)
        for (const auto& ziel : {z.C, z.Bmp, z.Kopf})
            if (ziel) SichereDatei::ZielPruefen(*ziel);
    return alle;
}

// The loaded picture, composited on white as Farolin draws it, and with --hollow alpha which
// of its pixels are transparent (one byte per pixel; empty for a picture without alpha).
struct Geladen {
    Bitmap Farben;
    std::vector<std::uint8_t> Leer;
    // For the exact reduction of the picture as decoded: its colours counted during the decode.
    std::unique_ptr<Mitzaehler> Zaehler;
};

// " (W x H = P Pixel, höchstens 16777215; --size verkleinert)"
std::string PalettenGrenzeText(std::int64_t breite, std::int64_t hoehe) {
    return " (" + std::to_string(breite) + " x " + std::to_string(hoehe) + " = " +
           std::to_string(breite * hoehe) + " Pixel, höchstens " +
           std::to_string(CQuellSchreiber::kMaxPalettenPixel) + "; --size verkleinert)";
}

// The refusals the size the picture will have decides, told from its header before it is decoded:
// a target size beyond the pixel limit, and, for a C source, the writer's limits, with the texts
// the writer gives.
void ZielgroessePruefen(const std::string& pfad, const Aufruf& a, const Ziele& z, int breite, int hoehe) {
    const auto [zb, zh] =
        a.Groesse ? EinpassGroesse(breite, hoehe, a.Groesse->Breite, a.Groesse->Hoehe, a.Groesse->Genau)
                  : std::pair{breite, hoehe};
    if (!InPixelGrenze(zb, zh))
        throw BildZuGross("Zielgröße von --size für Bild \"" + pfad +
                          "\" ist zu groß: " + PixelGrenzeGrund(zb, zh));
    if (!z.C) return;
    const std::string vorsatz = z.Bild + ": \"" + *z.C + "\" nicht geschrieben: ";
    if (zb > CQuellSchreiber::kMaxSeite || zh > CQuellSchreiber::kMaxSeite)
        throw InhaltsFehler(vorsatz + "zu groß: höchstens 65535 x 65535 Pixel (" + std::to_string(zb) +
                            " x " + std::to_string(zh) + ")");
    if (a.Format != CFormat::Plain16 && std::int64_t(zb) * zh > CQuellSchreiber::kMaxPalettenPixel)
        throw InhaltsFehler(vorsatz + "zu viele Pixel für Palette" + PalettenGrenzeText(zb, zh));
}

Geladen BildLaden(const std::string& pfad, const Aufruf& a, const Ziele& z) {
    // The fit follows the picture's own size, which a JPEG decoded at a reduced scale only tells here.
    std::pair<int, int> ursprung{0, 0};
    LeseOptionen optionen;
    if (a.Groesse)
        optionen.Mindestgroesse = [g = *a.Groesse, &ursprung](int breite, int hoehe) {
            ursprung = {breite, hoehe};
            return EinpassGroesse(breite, hoehe, g.Breite, g.Hoehe, g.Genau);
        };
    optionen.GroessePruefen = [&](int breite, int hoehe) { ZielgroessePruefen(pfad, a, z, breite, hoehe); };
    Geladen g;
    if (!a.Groesse && !a.Wahl.Verfeinern && !a.Wahl.Streuen && a.Hollow.Art != HollowAngabe::Sorte::Alpha) {
        g.Zaehler = std::make_unique<Mitzaehler>();
        optionen.ZeilenFertig = [z = g.Zaehler.get()](const Bitmap& farben, int bis) {
            z->ZeilenFertig(farben, bis);
        };
    }
    Bild bild = BildDateiLesen(pfad, optionen);
    const int w = bild.Width(), h = bild.Height();
    if (ursprung.first <= 0) ursprung = {w, h};
    std::vector<std::uint8_t> alpha;
    if (a.Hollow.Art == HollowAngabe::Sorte::Alpha && !bild.Deckend()) {
        alpha.resize(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)] = bild.Alpha(x, y);
    }
    BildAufBitmap(std::move(bild), g.Farben);
    if (a.Groesse) {
        // Compositing on white and averaging commute, so the composited colours and the alpha are
        // scaled apart.
        const auto [zb, zh] = EinpassGroesse(ursprung.first, ursprung.second, a.Groesse->Breite,
                                             a.Groesse->Hoehe, a.Groesse->Genau);
        const int qb = g.Farben.Width(), qh = g.Farben.Height();
        if (zb != qb || zh != qh) {
            g.Farben = FlaecheSkalieren(g.Farben, zb, zh, ursprung.first, ursprung.second);
            if (!alpha.empty()) alpha = FlaecheSkalieren(alpha, qb, qh, zb, zh);
        }
    }
    // Without a transparent pixel the picture converts as with --hollow default.
    if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t v) { return v < 128; })) {
        g.Leer.resize(alpha.size());
        for (std::size_t i = 0; i < alpha.size(); ++i) g.Leer[i] = alpha[i] < 128;
    }
    return g;
}

// --hollow as the conversion step takes it; alpha without a transparent pixel converts as default.
HollowVorgabe HollowVorgabeAus(const HollowAngabe& h) {
    switch (h.Art) {
        case HollowAngabe::Sorte::Keine:
            return ColorWord(0);
        case HollowAngabe::Sorte::Farbe:
            return ColorToColorWord(h.Farbe);
        case HollowAngabe::Sorte::Punkt:
            return HollowPunkt{h.X, h.Y};
        default:
            return kStartHollow;
    }
}

void EinBildWandeln(const Aufruf& a, const Ziele& z, std::unique_ptr<CQuellSchreiber>& schreiber,
                    bool mitNamen) {
    const std::string vorsatz = mitNamen ? z.Bild + ": " : "";
    // Farolin copies the loaded picture before reducing it; a run of its own needs no copy.
    Geladen geladen = BildLaden(z.Bild, a, z);
    Bitmap& ZielBmp = geladen.Farben;
    Wandlung wandlung;
    const auto gezaehlt = geladen.Zaehler ? geladen.Zaehler->Abschliessen(ZielBmp) : nullptr;
    const int anzahl = wandlung.Reduzieren(ZielBmp, a.Farben, geladen.Leer, a.Format, a.Wahl, gezaehlt.get());
    if (anzahl < 0) throw InhaltsFehler(z.Bild + ": das Bild lässt sich nicht reduzieren (leer)");
    StatusMelden(vorsatz + "Colors= " + std::to_string(anzahl));
    const std::optional<ColorWord> hollow = wandlung.HollowWort(ZielBmp, HollowVorgabeAus(a.Hollow));
    if (!hollow)
        throw InhaltsFehler(z.Bild + ": der Punkt " + std::to_string(a.Hollow.X) + "," +
                            std::to_string(a.Hollow.Y) + " liegt nicht im Bild (" +
                            std::to_string(ZielBmp.Width()) + " x " + std::to_string(ZielBmp.Height()) + ")");
    // Nobody chose the default word: opaque pixels of its colour would silently turn transparent.
    if (geladen.Leer.empty() && a.Hollow.Art == HollowAngabe::Sorte::Standard && (z.C || z.Roh))
        if (const std::int64_t n = HollowPixelZaehlen(ZielBmp, *hollow))
            FehlerMelden(HollowWarnung(z.Bild, n));
    const std::string cName = a.Name ? *a.Name : CNameAusPfad(z.Bild);
    // One writer for the whole batch; its buffers exist only while it saves, so the next picture
    // loads beside no pages of the last save.
    if (!schreiber) schreiber = std::make_unique<CQuellSchreiber>(CQuellSchreiber::PufferDauer::Speichern);
    const auto quelleSpeichern = [&](const std::string& pfad, const std::string& ziel, bool melden) {
        const SpeicherErgebnis e = wandlung.CSpeichern(*schreiber, pfad, ZielBmp, a.Format, *hollow, cName);
        if (!e.Geschrieben)
            throw InhaltsFehler(
                z.Bild + ": \"" + ziel + "\" nicht geschrieben: " + e.StatusText +
                (std::int64_t(ZielBmp.Width()) * ZielBmp.Height() > CQuellSchreiber::kMaxPalettenPixel
                     ? PalettenGrenzeText(ZielBmp.Width(), ZielBmp.Height())
                     : ""));
        if (melden) StatusMelden(vorsatz + e.StatusText);
        return e.Worte;
    };
    // --raw takes the words of a C source of its own, complete before the outputs below wait to be put in
    // place (a source among them is not readable before that).
    std::optional<ZwischenQuelle> zwischen;
    int rohWorte = 0;
    if (z.Roh) {
        zwischen.emplace();
        rohWorte = quelleSpeichern(zwischen->Pfad(), z.C ? *z.C : *z.Roh, true);
    }
    // The C source, its header, the raw file and the BMP are put in place together, or none of them.
    GemeinsamErsetzen gruppe;
    if (z.C) {
        // With --raw the source is written once; the output takes a copy of its bytes.
        const int worte =
            zwischen ? (DateiKopieren(zwischen->Pfad(), *z.C), rohWorte) : quelleSpeichern(*z.C, *z.C, true);
        if (z.Kopf) KopfSpeichern(*z.Kopf, cName, worte, ZielBmp.Width(), ZielBmp.Height());
    }
    if (z.Roh) RohSpeichern(*z.Roh, zwischen->Pfad(), rohWorte);
    if (z.Bmp) BmpSpeichern(ZielBmp, *z.Bmp);
    gruppe.Ersetzen();
}

}  // namespace

int ConvertAusfuehren(const Aufruf& a) {
    const std::vector<Ziele> alle = AlleZiele(a);
    std::unique_ptr<CQuellSchreiber> schreiber;
    int status = 0;
    for (const auto& z : alle) {
        try {
            try {
                EinBildWandeln(a, z, schreiber, alle.size() > 1);
            } catch (const std::bad_alloc&) {
                throw InhaltsFehler(z.Bild + ": zu wenig Speicher");  // reducing, scaling or saving
            }
        } catch (const std::exception& e) {
            // With several pictures the others are still converted.
            if (alle.size() == 1) throw;
            FehlerMelden(e.what());
            status = 1;
        }
    }
    return status;
}
