/*
 * Puts path and reason into the one shared message frame.
 */
#include "bilddatei/BildDateiFehler.h"

std::string BildFehlerText(const std::string& pfad, const std::string& grund) {
    return "Bild \"" + pfad + "\" kann nicht gelesen werden: " + grund;
}
