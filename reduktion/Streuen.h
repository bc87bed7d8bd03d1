// Floyd-Steinberg error diffusion against a palette, for faro's --dither: each pixel takes the
// entry nearest to its colour plus the error its neighbours passed on, and passes its own error
// on to the pixels after it. Rows run alternately left to right and right to left, so the error
// drifts no way; the error a pixel passes on is clamped, so a hard edge does not smear.
// Integer arithmetic throughout: the same picture always gives the same indices.
#pragma once

#include <cstdint>

#include "reduktion/NaechsterEintrag.h"
#include "reduktion/ReduceTile.h"

// The largest error, per channel, that a pixel passes on.
inline constexpr int kStreuGrenze = 64;

// Indices of the job's rows against the entries of `suche` (the colours the display shows).
// Pixels marked in `leer` (one byte per pixel, rows without padding; may be nullptr) take
// `hollowEintrag` and neither take nor pass on error. Index rows may be the source rows.
void FehlerStreuen(const ReductionJob& job, const std::uint8_t* leer, int hollowEintrag,
                   NaechsterEintrag& suche);
