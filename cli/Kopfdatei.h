// faro convert --header: a small C header beside the C image source, so that firmware
// can name the array and its size (faro_open(&img, NAME, NAME_WORDS)).
#pragma once

#include <string>

#include "common/DateiFehler.h"

// The header of the array `cName` of `worte` elements for a picture of dX x dY: include guard,
// the declaration (C linkage also for C++), and NAME_WORDS, NAME_WIDTH, NAME_HEIGHT.
std::string KopfText(const std::string& cName, int worte, int dX, int dY);

// Saves that header at `pfad` the safe way. Throws DateiFehler when it cannot be written.
void KopfSpeichern(const std::string& pfad, const std::string& cName, int worte, int dX, int dY);
