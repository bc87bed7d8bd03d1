// The errors of reading picture files, shared by the readers of each kind.
#pragma once

#include <stdexcept>
#include <string>

#include "common/Bitmap.h"

// A picture that cannot be read or decoded; what() names the file and says what is wrong.
class BildFehler : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "Bild \"pfad\" kann nicht gelesen werden: grund", the text of every BildFehler.
std::string BildFehlerText(const std::string& pfad, const std::string& grund);
