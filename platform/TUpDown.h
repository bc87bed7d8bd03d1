// An up-down spinner bound to an edit: two arrow buttons whose steps change the
// edit's text, and a position that follows a number typed into the edit while
// it lies within Min..Max (other text leaves the position where it was). The
// Up and Down keys in the edit step too; held buttons repeat.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

class TUpDown : public QWidget {
    Q_OBJECT
  public:
    // Binds to `associate` at once, so its position follows the text before any later receiver of
    // textChanged.
    TUpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent);

    int Position() const { return position_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    QToolButton* HochKnopf() const { return hoch_; }
    QToolButton* RunterKnopf() const { return runter_; }

    // One step up (+1) or down (-1), kept within Min..Max; the edit shows the new position.
    void Schritt(int richtung);

  protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void TextGeaendert(const QString& text);

    QLineEdit* edit_;
    QToolButton* hoch_;
    QToolButton* runter_;
    int min_, max_, position_;
};
