#include "DateiAblage.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

std::optional<QString> AbgelegteDatei(const QMimeData* daten) {
    if (!daten || !daten->hasUrls()) return std::nullopt;
    for (const QUrl& url : daten->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return std::nullopt;
}

void AblagePruefen(QDragEnterEvent* e) {
    if (AbgelegteDatei(e->mimeData())) e->acceptProposedAction();
}

std::optional<QString> AblageNehmen(QDropEvent* e) {
    std::optional<QString> pfad = AbgelegteDatei(e->mimeData());
    if (pfad) e->acceptProposedAction();
    return pfad;
}
