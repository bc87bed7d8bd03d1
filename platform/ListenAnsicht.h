// A list view that behaves like a list box: a new content shows from its first line with no line
// current, taking the focus makes no line current by itself, and Up/Down/PageUp/PageDown/Home/End
// move the current line and report it. From no current line every such key starts at the first line,
// End at the last.
#pragma once

#include <QListView>

class ListenAnsicht : public QListView {
    Q_OBJECT
  public:
    explicit ListenAnsicht(QWidget* parent);
    // The first line at the top, no line current or selected.
    void AnDenAnfang();

  signals:
    // A key made this line current.
    void ZeileGewaehlt(int zeile);

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
