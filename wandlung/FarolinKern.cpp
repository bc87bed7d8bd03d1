/*
 * Turns choices made in the interface into plain values: names from paths, a colour count and a C
 * variant from item indices, a hollow colour from a click. The functions here keep no state
 * between calls. HollowPicken builds on PaletteSuchen, and CQuelleSpeichern hands the chosen
 * format, count and hollow word to the writer.
 */
#include "wandlung/FarolinKern.h"

#include <string_view>

std::string CNameAusPfad(const std::string& pfad) {
    // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = pfad.substr(pfad.find_last_of('/') + 1);
    const auto punkt = name.find('.');
    if (punkt != std::string::npos && punkt > 0) name.resize(punkt);

    // Each umlaut is two bytes in UTF-8; the rest passes byte by byte.
    struct Ersatz {
        std::string_view von, zu;
    };
    static constexpr Ersatz tabelle[] = {
        {"\u00C4", "Ae"}, {"\u00D6", "Oe"}, {"\u00DC", "Ue"}, {"\u00DF", "ss"},
        {"\u00E4", "ae"}, {"\u00F6", "oe"}, {"\u00FC", "ue"},
    };
    std::string aus;
    aus.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size();) {
        bool ersetzt = false;
        for (const Ersatz& e : tabelle) {
            // substr shortens the view at the end of the name, so a lone last byte matches no
            // entry and is copied as it is.
            if (std::string_view(name).substr(i, e.von.size()) == e.von) {
                aus += e.zu;
                i += e.von.size();
                ersetzt = true;
                break;
            }
        }
        if (!ersetzt) aus += name[i++];
    }
    return aus;
}

std::string DateiEndung(const std::string& pfad) {
    // Searching the name alone keeps a folder's dot out: "a.b/c" has no extension, "a.b/c.tar.gz"
    // gives ".gz".
    const std::string name = pfad.substr(pfad.find_last_of('/') + 1);
    const auto punkt = name.rfind('.');
    return punkt == std::string::npos ? std::string() : name.substr(punkt);
}

int PaletteSuchen(const std::uint8_t* palette, TColor c) {
    for (int i = 0; i < 256; ++i)
        if (TripleToColor(palette + 4 * i) == c) return i;
    return kKeinEintrag;
}

int FarbZahl(int itemIndex, int freiePosition) {
    switch (itemIndex) {
        case 1:
            return 48;
        case 2:
            return 112;
        case 3:
            return 240;
        default:
            // Also reached for -1 and for items above 3; the position passes through unchanged.
            return freiePosition;
    }
}

HollowWahl HollowPicken(const std::uint8_t* palette, TColor c, bool mitMaus) {
    HollowWahl w;
    w.Eintrag = PaletteSuchen(palette, c);
    // The test has to come before the read: entry 256 would start at byte 1024, just past the
    // buffer.
    if (mitMaus && w.Eintrag < kKeinEintrag) {
        w.Gesetzt = true;
        w.Wort = ColorToColorWord(TripleToColor(palette + 4 * w.Eintrag));
    }
    return w;
}

std::uint16_t HollowWort(int hollowItem, std::uint16_t idHollow) {
    return hollowItem == 0 ? idHollow : 0;
}

std::optional<CFormat> CFormatAusItem(int itemIndex) {
    switch (itemIndex) {
        case 0:
            return CFormat::Plain16;
        case 1:
            return CFormat::Compressed;
        case 2:
            return CFormat::Plain8;
        default:
            return std::nullopt;
    }
}

SpeicherErgebnis CQuelleSpeichern(CQuellSchreiber& schreiber, CFormat format, const std::string& pfad,
                                  const Bitmap& ZielBmp, const std::uint8_t* palette, int K,
                                  std::uint16_t hollowWort, const std::string& name) {
    // palette and K play no part in this variant.
    if (format == CFormat::Plain16) return schreiber.C16BitSpeichern(pfad, ZielBmp, hollowWort, name);
    return schreiber.CPaletteSpeichern(pfad, ZielBmp, palette, K, format == CFormat::Compressed, hollowWort,
                                       name);
}
