// The C source fuzz target's replay in the test suite: what the last input did, and the
// failed check that the target throws.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "leser/QuelleLeser.h"

// A check of the target that failed; what() names its line. Uncaught, as under libFuzzer, it
// ends the run at the check.
class FuzzBefund : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

struct QuellDurchlauf {
    LeseArt Art = LeseArt::Gelesen;
    bool Ganz = false;            // drawn and listed whole
    std::int64_t Verglichen = 0;  // otherwise: pixels the fast, the single and the split pass agree on
};
const QuellDurchlauf& LetzterQuellDurchlauf();
