/*
 * Decides whether a text can name a C array, and turns a given name or a picture path into such a
 * name or an AufrufFehler. CNamePruefen picks the candidate and asks IstCBezeichner, which tests
 * the characters first and the keyword table last. NameAusfuehren sends its inputs through the
 * same check and prints the names in input order.
 */
#include "cli/CBezeichner.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "cli/Argumente.h"
#include "cli/Befehle.h"
#include "wandlung/CName.h"

namespace {

// Every keyword of C11 and C23, so that a source compiles under either.
constexpr std::string_view kSchluesselwoerter[] = {
    "alignas",
    "alignof",
    "auto",
    "bool",
    "break",
    "case",
    "char",
    "const",
    "constexpr",
    "continue",
    "default",
    "do",
    "double",
    "else",
    "enum",
    "extern",
    "false",
    "float",
    "for",
    "goto",
    "if",
    "inline",
    "int",
    "long",
    "nullptr",
    "register",
    "restrict",
    "return",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_assert",
    "struct",
    "switch",
    "thread_local",
    "true",
    "typedef",
    "typeof",
    "typeof_unqual",
    "union",
    "unsigned",
    "void",
    "volatile",
    "while",
    "_Alignas",
    "_Alignof",
    "_Atomic",
    "_BitInt",
    "_Bool",
    "_Complex",
    "_Decimal128",
    "_Decimal32",
    "_Decimal64",
    "_Generic",
    "_Imaginary",
    "_Noreturn",
    "_Static_assert",
    "_Thread_local",
};

// Plain ASCII ranges instead of isalpha: the locale has no say, and a byte of a UTF-8 umlaut is no
// letter even where char is signed.
bool Buchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

bool IstCBezeichner(const std::string& name) {
    // A digit is accepted only after the first character, so "7seg" fails here while "seg7" goes
    // on.
    if (name.empty() || !Buchstabe(name[0])) return false;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return Buchstabe(c) || (c >= '0' && c <= '9'); }))
        return false;
    // The match is exact and case-sensitive: "int" is refused, "Int" passes.
    return std::find(std::begin(kSchluesselwoerter), std::end(kSchluesselwoerter), name) ==
           std::end(kSchluesselwoerter);
}

std::string CNamePruefen(const std::string& befehl, const std::optional<std::string>& name,
                         const std::string& bild) {
    // A given but empty name is not replaced by the derived one; it fails the check below.
    const std::string cName = name ? *name : CNameAusPfad(bild);
    if (IstCBezeichner(cName)) return cName;
    throw AufrufFehler(befehl + ": \"" + cName + "\"" + (name ? "" : " (aus \"" + bild + "\")") +
                       " ist kein C-Name (Buchstaben, Ziffern und _, vorn keine Ziffer, kein Schlüsselwort); "
                       "--name NAME gibt einen");
}

int NameAusfuehren(const Aufruf& a) {
    // Every name is checked before any is printed, so a build never takes a partial list.
    std::string zeilen;
    for (const auto& bild : a.Eingaben) zeilen += CNamePruefen("name", std::nullopt, bild) + "\n";
    std::fputs(zeilen.c_str(), stdout);
    return 0;
}
