#include <gtest/gtest.h>

#include "wandlung/CBezeichner.h"

namespace {

// A name must compile as the array's name in C and in C++: keywords of either are refused, words that
// are keywords only in some places (final, import) or only in the other case (Bool) are not.
TEST(CBezeichner, IdentifiersOfCThatAreNoKeywordOfCOrCpp) {
    const struct {
        const char* name;
        bool gut;
    } faelle[] = {
        {"logo", true},      {"_x9", true},       {"Strasse_2", true},    {"Bool", true},
        {"final", true},     {"override", true},  {"import", true},       {"module", true},
        {"Class", true},     {"asm_1", true},     {"Strasse 2", false},   {"2logo", false},
        {"", false},         {"log-o", false},    {"Stra\u00dfe", false}, {"int", false},
        {"_Bool", false},    {"typeof", false},   {"class", false},       {"new", false},
        {"this", false},     {"template", false}, {"asm", false},         {"and", false},
        {"xor_eq", false},   {"co_await", false}, {"char8_t", false},     {"constinit", false},
        {"requires", false}, {"wchar_t", false},
    };
    for (const auto& f : faelle) EXPECT_EQ(IstCBezeichner(f.name), f.gut) << f.name;
}

}  // namespace
