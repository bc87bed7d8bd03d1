/*
 * Turns Enter and Return presses that reach a window into clicks on its focused button, using an
 * event filter owned by that window. Other keys go on as usual.
 */
#include "platform/EingabeTaste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
// Sits on the window: a button leaves Enter and Return unhandled, so they reach the window next.
class EingabeFilter : public QObject {
  public:
    explicit EingabeFilter(QWidget* fenster) : QObject(fenster), fenster_(fenster) {}

  protected:
    bool eventFilter(QObject* beobachtet, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(beobachtet, e);
        const auto* taste = static_cast<QKeyEvent*>(e);
        if (taste->key() != Qt::Key_Return && taste->key() != Qt::Key_Enter) return false;
        // The keypad's Enter carries KeypadModifier, which must not count here; Ctrl, Shift or Alt
        // still leave the key to the window.
        const Qt::KeyboardModifiers andere = taste->modifiers() & ~Qt::KeypadModifier;
        auto* knopf = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (andere != Qt::NoModifier || !knopf || !knopf->isEnabled() || knopf->window() != fenster_)
            return false;
        // Repeats of a held key are swallowed without a click, so they do not reach the window
        // either.
        if (!taste->isAutoRepeat()) knopf->click();
        return true;
    }

  private:
    QWidget* fenster_;
};
}  // namespace

void EingabeDruecktKnoepfe(QWidget* fenster) {
    fenster->installEventFilter(new EingabeFilter(fenster));
}
