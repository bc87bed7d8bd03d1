/*
 * Reduces a picture, then finds its hollow word and writes its C source from the result.
 * Reduzieren sets palette_, farben_ and leerWort_, which the later steps read, so it has to run
 * first, and a new run replaces what they see.
 */
#include "wandlung/Wandlung.h"

#include "reduktion/HollowReduktion.h"
#include "reduktion/ReduceTile.h"
#include "reduktion/WahlReduktion.h"

int Wandlung::Reduzieren(Bitmap& bild, int farben, std::span<const std::uint8_t> leer, CFormat format,
                         BildWahl wahl, ColorHistogram* gezaehlt) {
    farben_ = farben;
    // Cleared up front, so a failed run or one without transparent pixels leaves no word from the
    // picture before.
    leerWort_.reset();
    const HollowTrennung trennung =
        format == CFormat::Plain16 ? HollowTrennung::DeckendeWeichen : HollowTrennung::FreiesWort;
    if (wahl.Verfeinern || wahl.Streuen) {
        const HollowErgebnis e = ReduceBitmapGewaehlt(&bild, leer.empty() ? nullptr : leer.data(), farben,
                                                      palette_, wahl, trennung);
        if (e.Farben >= 0 && !leer.empty()) leerWort_ = e.HollowWort;
        return e.Farben;
    }
    if (leer.empty()) return ReduceBitmap(&bild, farben, palette_, gezaehlt);
    const HollowErgebnis e = ReduceBitmapHollow(&bild, leer.data(), farben, palette_, trennung);
    if (e.Farben >= 0) leerWort_ = e.HollowWort;
    return e.Farben;
}

HollowWahl Wandlung::Picken(TColor c) const {
    HollowWahl w;
    w.Eintrag = palette_.Suchen(c);
    if (w.Eintrag < kKeinEintrag) w.Wort = ColorToColorWord(palette_.Farben[std::size_t(w.Eintrag)]);
    return w;
}

std::optional<ColorWord> Wandlung::HollowWort(const Bitmap& ziel, const HollowVorgabe& vorgabe) const {
    // The reduction's own word wins over the caller's choice, even over a given 0.
    if (leerWort_) return leerWort_;
    if (const ColorWord* wort = std::get_if<ColorWord>(&vorgabe)) return *wort;
    const HollowPunkt& p = std::get<HollowPunkt>(vorgabe);
    return Picken(ziel.Pixel(p.X, p.Y)).Wort;
}

SpeicherErgebnis Wandlung::CSpeichern(CQuellSchreiber& schreiber, const std::string& pfad, const Bitmap& ziel,
                                      CFormat format, ColorWord hollow, const std::string& cName) const {
    if (format == CFormat::Plain16) return schreiber.C16BitSpeichern(pfad, ziel, hollow, cName);
    // farben_ is the count asked for, not the entries used: with 48 asked for and 30 used, 48 goes
    // to the writer.
    return schreiber.CPaletteSpeichern(pfad, ziel, palette_, farben_, format == CFormat::Compressed, hollow,
                                       cName);
}
