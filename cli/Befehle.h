// The subcommands of faro on the programs' toolkit-free cores. Each returns the
// exit status; file and content problems are thrown (exit status 1), usage
// errors that only the file system shows as AufrufFehler (exit status 2).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "cli/Argumente.h"

// A problem with a file's content (a reader complaint, a pick outside the picture).
class InhaltsFehler : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Prints "faro: text" on standard error.
void FehlerMelden(const std::string& text);
// Prints a status text of the programs ("gesamt: 23 Bytes") on standard error.
void StatusMelden(const std::string& text);
bool IstOrdner(const std::string& pfad);

int ConvertAusfuehren(const Aufruf& a);
int DecodeAusfuehren(const Aufruf& a);
int InfoAusfuehren(const Aufruf& a);
int PixelsAusfuehren(const Aufruf& a);
// faro name: the C name of each picture, one line each (NameBefehl.cpp).
int NameAusfuehren(const Aufruf& a);
// The array's name for a picture: `name` when given, else the one derived from the picture's file
// name. What faro writes must compile as it means, so a name that is no C identifier is refused
// with an AufrufFehler for the subcommand `befehl`.
std::string CNamePruefen(const std::string& befehl, const std::optional<std::string>& name,
                         const std::string& bild);
