/*
 * Keeps the receiver in a function-local static, so it exists from the first call on, even one
 * made during another file's static initialisation.
 */
#include "common/Meldung.h"

#include <cstdio>
#include <utility>

namespace {
MeldungsEmpfaenger& Empfaenger() {
    static MeldungsEmpfaenger empfaenger;
    return empfaenger;
}
}  // namespace

MeldungsEmpfaenger SetMeldungsEmpfaenger(MeldungsEmpfaenger empfaenger) {
    return std::exchange(Empfaenger(), std::move(empfaenger));
}

void ShowMessage(const std::string& text) {
    if (Empfaenger())
        Empfaenger()(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
