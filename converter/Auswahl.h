// What the items of Farolin's radio groups stand for, as the conversion step's typed choices.
#pragma once

#include <cstdint>
#include <optional>

#include "common/Convert.h"
#include "wandlung/Wandlung.h"

// The colour count of the "Anzahl Farben" item: "frei" (0, and no selection)
// takes the spinner's position, then 48, 112, 240.
int FarbZahl(int itemIndex, int freiePosition);

// The variant of a "C Format" item: 0 plain 16 Bit, 1 compressed, 2 plain 8; nothing for any other.
std::optional<CFormat> CFormatAusItem(int itemIndex);

// The hollow word the C source carries: IDHollow with "mit Maus wählen" (item 0), 0 otherwise.
ColorWord HollowWortAusItem(int hollowItem, ColorWord idHollow);
