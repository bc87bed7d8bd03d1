// The error of every file the programs read or write.
#pragma once

#include <stdexcept>

// A file that cannot be opened, created, read, written or renamed; what() names the file and the reason.
class DateiFehler : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
