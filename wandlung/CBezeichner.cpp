/*
 * Checks a name in two stages: first its characters, then the whole word against one table that
 * holds the C and C++ keywords together. The lookup runs from front to back, so the table needs no
 * sorting and a new keyword may go anywhere in it.
 */
#include "wandlung/CBezeichner.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Every keyword of C11 and C23, so that a source compiles under either;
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
    // and those of C++ up to C++20 (a firmware build may compile the array as C++), GNU C's asm among them.
    "and",
    "and_eq",
    "asm",
    "bitand",
    "bitor",
    "catch",
    "char8_t",
    "char16_t",
    "char32_t",
    "class",
    "compl",
    "concept",
    "consteval",
    "constinit",
    "const_cast",
    "co_await",
    "co_return",
    "co_yield",
    "decltype",
    "delete",
    "dynamic_cast",
    "explicit",
    "export",
    "friend",
    "mutable",
    "namespace",
    "new",
    "noexcept",
    "not",
    "not_eq",
    "operator",
    "or",
    "or_eq",
    "private",
    "protected",
    "public",
    "reinterpret_cast",
    "requires",
    "static_cast",
    "template",
    "this",
    "throw",
    "try",
    "typeid",
    "typename",
    "using",
    "virtual",
    "wchar_t",
    "xor",
    "xor_eq",
};

// Plain ASCII ranges instead of isalpha, so the locale has no say and a negative char is no
// problem. The bytes of a UTF-8 umlaut fall outside the ranges, so "Bär" is refused.
bool Buchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

// A const at namespace scope would be local to this source; the extern declaration in the included
// header is what lets other sources link to it.
const char* const kKeinCName =
    "ist kein C-Name (Buchstaben, Ziffern und _, vorn keine Ziffer, kein Schlüsselwort)";

bool IstCBezeichner(const std::string& name) {
    // The first character needs its own test, because the loop below also accepts digits: "2bild"
    // stops here, "bild2" passes.
    if (name.empty() || !Buchstabe(name[0])) return false;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return Buchstabe(c) || (c >= '0' && c <= '9'); }))
        return false;
    // Whole words are compared, upper and lower case distinct: "int" is refused, "Int" and "int8"
    // pass.
    return std::find(std::begin(kSchluesselwoerter), std::end(kSchluesselwoerter), name) ==
           std::end(kSchluesselwoerter);
}
