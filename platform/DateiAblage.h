// Files dropped onto a window: the window opens the first, as its load button would with that file chosen.
#pragma once

#include <QString>
#include <optional>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;

// The first local file a drop brings; nothing for a drop without files (text, a web address).
std::optional<QString> AbgelegteDatei(const QMimeData* daten);

// Accepts a drag that brings a file; any other is left alone, so the window refuses it.
void AblagePruefen(QDragEnterEvent* e);
// The file of a drop, which is then accepted; nothing for a drop without files.
std::optional<QString> AblageNehmen(QDropEvent* e);
