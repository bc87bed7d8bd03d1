// faro name, and the check of the C name that it shares with convert.
#include <cstdio>

#include "cli/Befehle.h"
#include "wandlung/CBezeichner.h"
#include "wandlung/CName.h"

std::string CNamePruefen(const std::string& befehl, const std::optional<std::string>& name,
                         const std::string& bild) {
    const std::string cName = name ? *name : CNameAusPfad(bild);
    if (IstCBezeichner(cName)) return cName;
    throw AufrufFehler(befehl + ": \"" + cName + "\"" + (name ? "" : " (aus \"" + bild + "\")") + " " +
                       kKeinCName + "; --name NAME gibt einen");
}

int NameAusfuehren(const Aufruf& a) {
    // Every name is checked before any is printed, so a build never takes a partial list.
    std::string zeilen;
    for (const auto& bild : a.Eingaben) zeilen += CNamePruefen("name", std::nullopt, bild) + "\n";
    std::fputs(zeilen.c_str(), stdout);
    return 0;
}
