// The pixel list: one fixed-size entry per pixel in one array allocated once, so a
// virtual list box can ask for the text of any line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/GrosseSeiten.h"
#include "leser/BildDaten.h"
#include "leser/Dekoder.h"

// Aligned to its 16 bytes, so the build writes each entry with one store.
struct alignas(16) PixEintrag {
    std::uint16_t Farbe;  // the pixel's colour word
    std::int32_t X, Y;
    std::uint8_t PalIndex;  // palette-coded: the decoder's index for the pixel; plain: 0
    std::uint8_t Art;       // bit 0: palette-coded, bit 1: the colour equals a non-zero hollow
};

class PixListe {
  public:
    static constexpr std::int32_t kGroesse = 2097152;
    using Feld = std::vector<PixEintrag, GrosseSeitenAllokator<PixEintrag>>;

    PixListe();

    // The decoding pass of "Pixels auflisten"; returns the number of lines. A picture
    // with more pixels than the list holds lists its first kGroesse and says so in Hinweis().
    // `hoechstens` lists no more than that many pixels, without a note.
    std::int32_t PixListAufbauen(const BildDaten& daten, Dekoder& dekoder,
                                 std::int64_t hoechstens = INT64_MAX);
    // "x:y = i", or "x:y = H" for a hollow pixel; empty for a line that does not exist.
    std::string ZeilenText(std::int32_t i) const;

    std::int32_t Anzahl() const { return anzahl_; }
    const PixEintrag& Eintrag(std::int32_t i) const { return eintraege_[std::size_t(i)]; }
    const std::string& Hinweis() const { return hinweis_; }

  private:
    Feld eintraege_;
    std::int32_t anzahl_ = 0;
    std::int32_t beschrieben_ = 0;  // entries from here on are zero
    std::string hinweis_;
};
