// Sets the pixel limit for one scope and restores the one before when the scope ends, also when
// a fatal assertion leaves the test early.
#pragma once

#include <cstdint>

#include "common/PixelGrenze.h"

class PixelGrenzeAufZeit {
  public:
    explicit PixelGrenzeAufZeit(std::int64_t grenze) : alt_(PixelGrenze()) { PixelGrenzeSetzen(grenze); }
    ~PixelGrenzeAufZeit() { PixelGrenzeSetzen(alt_); }
    PixelGrenzeAufZeit(const PixelGrenzeAufZeit&) = delete;
    PixelGrenzeAufZeit& operator=(const PixelGrenzeAufZeit&) = delete;

  private:
    std::int64_t alt_;
};
