// The array elements of a C image source text, as a compiler would take them: the numbers
// between the first "{" and the "}" after it, comments skipped. For texts the writer made
// (faro convert --raw takes the words of the source it wrote); the reader of hand-edited files
// is QuelleLesen.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

inline std::vector<unsigned short> QuellWorte(const std::string& text) {
    std::vector<unsigned short> worte;
    std::size_t i = text.find('{');
    if (i == std::string::npos) return worte;
    for (++i; i < text.size() && text[i] != '}';) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t ende = text.find("*/", i + 2);
            i = ende == std::string::npos ? text.size() : ende + 2;
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
        } else if (text[i] >= '0' && text[i] <= '9') {
            char* ende = nullptr;
            worte.push_back((unsigned short)std::strtoul(text.c_str() + i, &ende, 0));
            i = std::size_t(ende - text.c_str());
        } else {
            ++i;
        }
    }
    return worte;
}
