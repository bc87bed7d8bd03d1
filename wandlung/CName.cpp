/*
 * Takes the last component of a path apart: one function makes a name from its front, the other
 * returns its extension. They cut at different dots: "logo.v2.c" gives "logo" and ".c".
 */
#include "wandlung/CName.h"

#include <string_view>

// The result is not checked: "a-b.c" gives "a-b", which IstCBezeichner refuses.
std::string CNameAusPfad(const std::string& pfad) {
    std::string name = pfad.substr(pfad.find_last_of('/') + 1);
    // A leading dot does not cut, otherwise ".bild" would leave an empty name.
    const auto punkt = name.find('.');
    if (punkt != std::string::npos && punkt > 0) name.resize(punkt);

    // Each umlaut is two bytes in UTF-8; the rest passes byte by byte.
    struct Ersatz {
        std::string_view von, zu;
    };
    static constexpr Ersatz tabelle[] = {
        {"\u00C4", "Ae"}, {"\u00D6", "Oe"}, {"\u00DC", "Ue"}, {"\u00DF", "ss"},
        {"\u00E4", "ae"}, {"\u00F6", "oe"}, {"\u00FC", "ue"},
    };
    std::string aus;
    aus.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size();) {
        bool ersetzt = false;
        for (const Ersatz& e : tabelle) {
            if (std::string_view(name).substr(i, e.von.size()) == e.von) {
                aus += e.zu;
                i += e.von.size();
                ersetzt = true;
                break;
            }
        }
        if (!ersetzt) aus += name[i++];
    }
    return aus;
}

std::string DateiEndung(const std::string& pfad) {
    const std::string name = pfad.substr(pfad.find_last_of('/') + 1);
    // Searched after the directories are gone, so "v1.2/logo" has no extension.
    const auto punkt = name.rfind('.');
    return punkt == std::string::npos ? std::string() : name.substr(punkt);
}
