// Files dropped onto a window: the window opens the first, as its load button would with that file chosen.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// The first local file a drop brings; nothing for a drop without files (text, a web address).
std::optional<QString> AbgelegteDatei(const QMimeData* daten);

// Lets `fenster` take dropped files: a drag that brings a file is accepted, any other refused, and a drop
// hands its file to `oeffnen`, under the application's exception guard.
void AblageAnnehmen(QWidget* fenster, std::function<void(const QString&)> oeffnen);
