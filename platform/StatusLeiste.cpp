#include "platform/StatusLeiste.h"

#include <QFontMetrics>

StatusFeld::StatusFeld(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // paths and file lines shown as they are
}

void StatusFeld::TextSetzen(const QString& text) {
    setText(text);
    TippSetzen();
}

void StatusFeld::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    TippSetzen();
}

void StatusFeld::TippSetzen() {
    const bool zuBreit = fontMetrics().horizontalAdvance(text()) > contentsRect().width();
    setToolTip(zuBreit ? text() : QString());
}

StatusLeiste::StatusLeiste(int breite0, int breite1, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);  // the window frame resizes; a grip outside a main window sits astray
    for (std::size_t i = 0; i < felder_.size(); ++i) felder_[i] = new StatusFeld(this);
    felder_[0]->setFixedWidth(breite0);
    felder_[1]->setFixedWidth(breite1);
    felder_[2]->setMinimumWidth(50);
    addWidget(felder_[0]);
    addWidget(felder_[1]);
    addWidget(felder_[2], 1);
}
