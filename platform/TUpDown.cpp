/*
 * Keeps an integer position and the text of a line edit in step, in both directions. Arrow buttons
 * and filtered key presses both end in Schritt, which stores the new position before it writes the
 * text; the textChanged signal this raises returns to TextGeaendert, which reads the same number
 * and changes nothing.
 */
#include "platform/TUpDown.h"

#include <QKeyEvent>
#include <algorithm>

TUpDown::TUpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent)
    : QWidget(parent),
      edit_(associate),
      hoch_(new QToolButton(this)),
      runter_(new QToolButton(this)),
      min_(min),
      max_(max),
      position_(std::clamp(position, min, max)) {
    hoch_->setArrowType(Qt::UpArrow);
    runter_->setArrowType(Qt::DownArrow);
    for (QToolButton* k : {hoch_, runter_}) {
        k->setFocusPolicy(Qt::NoFocus);  // the edit keeps the focus, as with one control
        k->setAutoRepeat(true);
    }
    connect(hoch_, &QToolButton::clicked, this, [this] { Schritt(+1); });
    connect(runter_, &QToolButton::clicked, this, [this] { Schritt(-1); });
    connect(edit_, &QLineEdit::textChanged, this, &TUpDown::TextGeaendert);
    edit_->installEventFilter(this);
}

void TUpDown::TextGeaendert(const QString& text) {
    bool ok = false;
    // Spaces around the number are allowed; empty text, letters or a number too large for int
    // clear ok.
    const int zahl = text.trimmed().toInt(&ok);
    if (ok && zahl >= min_ && zahl <= max_) position_ = zahl;
}

void TUpDown::Schritt(int richtung) {
    position_ = std::clamp(position_ + richtung, min_, max_);
    const QString text = QString::number(position_);
    // Compared with the text, not the old position: at the upper limit 100 with "250" typed in, a
    // step up leaves the position at 100 but still corrects the text.
    if (edit_->text() != text) edit_->setText(text);
}

bool TUpDown::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == edit_ && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Up || taste == Qt::Key_Down) {
            Schritt(taste == Qt::Key_Up ? +1 : -1);
            // The key is used up here and does not reach the edit.
            return true;
        }
    }
    return QWidget::eventFilter(objekt, e);
}

void TUpDown::resizeEvent(QResizeEvent*) {
    // With an odd height the lower button gets the extra pixel: 25 splits into 12 and 13.
    const int oben = height() / 2;
    hoch_->setGeometry(0, 0, width(), oben);
    runter_->setGeometry(0, oben, width(), height() - oben);
}
