/*
 * Turns an errno value into a German reason by a plain switch that keeps no state, so the result
 * depends on the number alone.
 */
#include "common/Systemfehler.h"

#include <cerrno>

// The number comes by value: a caller has to take errno right after the failed call, since a later
// library call may change it.
std::string SystemfehlerText(int nummer) {
    switch (nummer) {
        case ENOENT:
            return "die Datei oder der Ordner existiert nicht";
        case ENOTDIR:
            return "ein Teil des Pfades ist kein Ordner";
        case EISDIR:
            return "das ist ein Ordner";
        case EACCES:
        case EPERM:
            return "der Zugriff ist nicht erlaubt";
        case EROFS:
            return "das Dateisystem ist schreibgeschützt";
        case ENOSPC:
            return "auf dem Datenträger ist kein Platz mehr";
        case EDQUOT:
            return "das Speicherkontingent ist erschöpft";
        case EFBIG:
            return "die Datei wird zu groß";
        case ENAMETOOLONG:
            return "der Dateiname ist zu lang";
        case ELOOP:
            return "die symbolischen Verweise bilden eine Schleife";
        case EEXIST:
            return "die Datei existiert bereits";
        case EBUSY:
        case ETXTBSY:
            return "die Datei ist belegt";
        case EMFILE:
        case ENFILE:
            return "zu viele offene Dateien";
        case ENOMEM:
            return "nicht genug Speicher";
        case EIO:
            return "Ein-/Ausgabefehler des Datenträgers";
        case EXDEV:
            return "das Ziel liegt auf einem anderen Dateisystem";
        case EINVAL:
            return "ungültiger Aufruf";
        case EPIPE:
            return "der Empfänger hat die Leitung geschlossen";
        // On Linux EWOULDBLOCK has the same value, so a case of its own would be a duplicate
        // label.
        case EAGAIN:
            return "die Datei ist gerade nicht verfügbar";
        case ENXIO:
        case ENODEV:
            return "das Gerät gibt es nicht";
        case EOPNOTSUPP:
            return "das Dateisystem kann das nicht";
        // Numbers without a case keep their value in the text: 0 gives "Systemfehler 0".
        default:
            return "Systemfehler " + std::to_string(nummer);
    }
}
