// What Farolin and faro derive from a picture's file name.
#pragma once

#include <string>

// The C name of a picture file (UTF-8 in and out): the file name after the last
// "/", cut before its first "." unless that dot is the first character, with
// the German umlauts and "ß" spelt out (Ä -> Ae, ß -> ss, ...).
std::string CNameAusPfad(const std::string& pfad);

// The extension of the file name: from its last "." on, dot included; empty without a ".".
std::string DateiEndung(const std::string& pfad);
