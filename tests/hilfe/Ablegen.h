// Drops onto a window as a file manager would: the drag enters, then the drop.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace ablegen {

// True when the window accepted the drag.
inline bool Ablegen(QWidget* fenster, QMimeData* daten) {
    const QPoint ort(fenster->width() / 2, fenster->height() / 3);
    QDragEnterEvent ein(ort, Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenster, &ein);
    if (!ein.isAccepted()) return false;
    QDropEvent ab(QPointF(ort), Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenster, &ab);
    return true;
}

inline bool DateienAblegen(QWidget* fenster, const QStringList& pfade) {
    QMimeData daten;
    QList<QUrl> urls;
    for (const QString& p : pfade) urls << QUrl::fromLocalFile(p);
    daten.setUrls(urls);
    return Ablegen(fenster, &daten);
}

inline bool TextAblegen(QWidget* fenster, const QString& text) {
    QMimeData daten;
    daten.setText(text);
    return Ablegen(fenster, &daten);
}

}  // namespace ablegen
