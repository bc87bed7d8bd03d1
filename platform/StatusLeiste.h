// The status bar of both windows: three text panels, the first two of fixed width, the last reaching to
// the bar's right end. Texts show as they are, never as rich text; a text wider than its panel shows
// whole as the panel's tooltip.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

class StatusFeld : public QLabel {
  public:
    explicit StatusFeld(QWidget* parent);
    void TextSetzen(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void TippSetzen();
};

class StatusLeiste : public QStatusBar {
  public:
    StatusLeiste(int breite0, int breite1, QWidget* parent);
    QString Text(int i) const { return felder_.at(std::size_t(i))->text(); }
    void Setzen(int i, const QString& text) { felder_.at(std::size_t(i))->TextSetzen(text); }
    StatusFeld* Feld(int i) const { return felder_.at(std::size_t(i)); }

  private:
    std::array<StatusFeld*, 3> felder_{};
};
