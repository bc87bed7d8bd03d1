/*
 * Adapts QListView's focus and key handling so that having no current line is a lasting state
 * which only a choice ends.
 */
#include "platform/ListenAnsicht.h"

#include <QKeyEvent>

ListenAnsicht::ListenAnsicht(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListenAnsicht::AnDenAnfang() {
    // A view has no selection model until a model is set.
    if (selectionModel()) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
    }
    scrollToTop();
}

void ListenAnsicht::focusInEvent(QFocusEvent* e) {
    // The item view's own handler would make the first line current without a word to anyone.
    QFrame::focusInEvent(e);
    // Repaints the lines, since their look can depend on the focus.
    viewport()->update();
}

void ListenAnsicht::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    const bool bewegt = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp ||
                        k == Qt::Key_PageDown || k == Qt::Key_Home || k == Qt::Key_End;
    if (!bewegt || !model() || model()->rowCount() == 0) {
        QListView::keyPressEvent(e);
        return;
    }
    const QModelIndex vorher = currentIndex();
    // The first key only picks a starting line and does not move on from it: with 10 lines End
    // gives row 9, the others row 0.
    if (!vorher.isValid()) {
        const QModelIndex erste = model()->index(k == Qt::Key_End ? model()->rowCount() - 1 : 0, 0);
        setCurrentIndex(erste);
        scrollTo(erste);
        e->accept();
    } else {
        QListView::keyPressEvent(e);
    }
    // Reports real changes only: Up on the first line emits nothing.
    if (currentIndex().isValid() && currentIndex() != vorher) emit ZeileGewaehlt(currentIndex().row());
}
