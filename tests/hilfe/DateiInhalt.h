// A whole file as bytes, for the tests and benchmarks.
#pragma once

#include <string>

// The file's bytes; empty when it cannot be read.
std::string DateiLesen(const std::string& pfad);
void DateiSchreiben(const std::string& pfad, const std::string& bytes);
