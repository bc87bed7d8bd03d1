// faro convert: load, reduce, pick the hollow colour and save as Farolin does.
#include <array>
#include <filesystem>
#include <memory>
#include <set>

#include "Befehle.h"
#include "BildDatei.h"
#include "BmpSpeichern.h"
#include "CQuellSchreiber.h"
#include "FarolinKern.h"
#include "ReduceTile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kStartHollow = 0xF81F;  // IDHollow before the first pick

struct Ziele {
    std::string Bild;
    std::optional<std::string> C, Bmp;
};

// Where the C source and the BMP of one picture go. The C source is written unless
// only --bmp was given; its default is beside the picture, named after the C name.
Ziele ZieleBestimmen(const Aufruf& a, const std::string& bild) {
    Ziele z;
    z.Bild = bild;
    // File names follow Farolin's preset, the C name derived from the picture's file name,
    // whatever --name gives the array.
    const std::string cName = CNameAusPfad(bild);
    if (a.Ausgabe) {
        z.C = IstOrdner(*a.Ausgabe) ? (fs::path(*a.Ausgabe) / (cName + ".c")).string() : *a.Ausgabe;
    } else if (!a.Bmp) {
        z.C = (fs::path(bild).parent_path() / (cName + ".c")).string();
    }
    if (a.Bmp) z.Bmp = IstOrdner(*a.Bmp) ? (fs::path(*a.Bmp) / (cName + ".bmp")).string() : *a.Bmp;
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
        for (const auto& ziel : {alle.back().C, alle.back().Bmp})
            if (ziel && !belegt.insert(kanonisch(*ziel)).second)
                throw AufrufFehler("convert: \"" + *ziel + "\" wäre zweimal Ziel oder ist ein Eingabebild");
    }
    return alle;
}

Bitmap BildLaden(const std::string& pfad) {
    const auto art = BildArtErkennen(pfad);
    if (!art) {
        std::error_code fehler;
        if (!fs::exists(pfad, fehler)) throw BildFehler(BildFehlerText(pfad, "die Datei gibt es nicht"));
        if (IstOrdner(pfad)) throw BildFehler(BildFehlerText(pfad, "das ist ein Ordner"));
        throw BildFehler(BildFehlerText(pfad, "kein BMP-, JPEG-, PNG- oder Ikonen-Bild"));
    }
    Bitmap bmp;
    BildAufBitmap(BildLesen(pfad, *art), bmp);
    return bmp;
}

std::uint16_t HollowBestimmen(const HollowAngabe& h, const Bitmap& ZielBmp, const std::uint8_t* palette,
                              const std::string& bild) {
    switch (h.Art) {
        case HollowAngabe::Sorte::Keine:
            return HollowWort(1, kStartHollow);
        case HollowAngabe::Sorte::Farbe:
            return ColorToColorWord(h.Farbe);
        case HollowAngabe::Sorte::Punkt: {
            const HollowWahl wahl = HollowPicken(palette, ZielBmp.Pixel(h.X, h.Y), true);
            if (!wahl.Gesetzt)
                throw InhaltsFehler(bild + ": der Punkt " + std::to_string(h.X) + "," + std::to_string(h.Y) +
                                    " liegt nicht im Bild (" + std::to_string(ZielBmp.Width()) + " x " +
                                    std::to_string(ZielBmp.Height()) + ")");
            return HollowWort(0, wahl.Wort);
        }
        default:
            return HollowWort(0, kStartHollow);
    }
}

void EinBildWandeln(const Aufruf& a, const Ziele& z, std::unique_ptr<CQuellSchreiber>& schreiber,
                    bool mitNamen) {
    const std::string vorsatz = mitNamen ? z.Bild + ": " : "";
    // Farolin copies the loaded picture before reducing it; a run of its own needs no copy.
    Bitmap ZielBmp = BildLaden(z.Bild);
    std::array<std::uint8_t, 1024> palette{};
    const int anzahl = ReduceBitmap(&ZielBmp, a.Farben, palette.data());
    if (anzahl < 0) throw InhaltsFehler(z.Bild + ": das Bild lässt sich nicht reduzieren (leer)");
    StatusMelden(vorsatz + "Colors= " + std::to_string(anzahl));
    const std::uint16_t hollow = HollowBestimmen(a.Hollow, ZielBmp, palette.data(), z.Bild);
    if (z.C) {
        const std::string cName = a.Name ? *a.Name : CNameAusPfad(z.Bild);
        // Made only when needed and after the reduction, so that its buffers can take the pages the
        // 24-bit picture gave back instead of fresh ones.
        if (!schreiber) schreiber = std::make_unique<CQuellSchreiber>();
        const SpeicherErgebnis e =
            a.Format == CFormat::Plain16
                ? schreiber->C16BitSpeichern(*z.C, ZielBmp, hollow, cName)
                : schreiber->CPaletteSpeichern(*z.C, ZielBmp, palette.data(), a.Farben,
                                               a.Format == CFormat::Compressed, hollow, cName);
        if (!e.Geschrieben) throw InhaltsFehler(*z.C + ": nicht geschrieben: " + e.StatusText);
        StatusMelden(vorsatz + e.StatusText);
    }
    if (z.Bmp) BmpSpeichern(ZielBmp, *z.Bmp);
}

}  // namespace

int ConvertAusfuehren(const Aufruf& a) {
    const std::vector<Ziele> alle = AlleZiele(a);
    std::unique_ptr<CQuellSchreiber> schreiber;
    int status = 0;
    for (const auto& z : alle) {
        try {
            EinBildWandeln(a, z, schreiber, alle.size() > 1);
        } catch (const std::exception& e) {
            // With several pictures the others are still converted.
            if (alle.size() == 1) throw;
            FehlerMelden(e.what());
            status = 1;
        }
    }
    return status;
}
