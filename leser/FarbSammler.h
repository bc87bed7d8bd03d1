// Shared by the readers of C sources and raw files.
#pragma once

#include <cstdint>

#include "common/Convert.h"

// The colours of a plain picture's words, in the order they first appear, up to 255; the
// word 0 always counts as known. A loop of its own over plain locals: it runs over every
// word until the 255th colour is found, a third of a photo or all of a picture with fewer.
class FarbSammler {
  public:
    FarbSammler() { bekannt_[0] = 1; }
    void Sammeln(const std::uint16_t* worte, std::int32_t n, TColor* tabelle) {
        std::int32_t zahl = zahl_;
        for (std::int32_t j = 0; j < n && zahl < 255; ++j) {
            const std::uint16_t w = worte[j];
            std::uint64_t& bits = bekannt_[w >> 6];
            const std::uint64_t bit = std::uint64_t(1) << (w & 63);
            if (!(bits & bit)) [[unlikely]] {
                bits |= bit;
                tabelle[zahl++] = ColorWordToColor(w);
            }
        }
        zahl_ = zahl;
    }
    std::int32_t Zahl() const { return zahl_; }

  private:
    std::uint64_t bekannt_[65536 / 64] = {};
    std::int32_t zahl_ = 0;
};
