// faro convert --header: a small C header beside the C image source, so that firmware
// can name the array and its size (faro_open(&img, NAME, NAME_WORDS)).
#pragma once

#include <string>

// The header for the C source text `cQuelle` of the array `cName`: include guard, the
// declaration (C linkage also for C++), and NAME_WORDS, NAME_WIDTH, NAME_HEIGHT.
std::string KopfText(const std::string& cName, const std::string& cQuelle);

// Reads the saved C source `cPfad` and saves its header at `pfad` the safe way.
// Throws DateiFehler when a file cannot be read or written.
void KopfSpeichern(const std::string& pfad, const std::string& cName, const std::string& cPfad);
