// A radio group: a captioned group box whose items are radio buttons laid out
// in columns (filled column by column), with an ItemIndex (-1 = none). Click is
// emitted when the user selects another item, not when ItemIndex is set in code.
// Like one control, the group takes a single tab stop: its selected item; the
// arrow keys move the selection from item to item, as clicks would.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

class TRadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return knoepfe_.at(std::size_t(index)); }
    int Count() const { return int(knoepfe_.size()); }

  signals:
    void Click();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

  private:
    void Anordnen();
    static int Breite(const QRadioButton* k);
    void TabStopSetzen();
    void Waehlen(int id);

    QButtonGroup gruppe_;
    std::vector<QRadioButton*> knoepfe_;
    int spalten_;
    int itemIndex_ = -1;
};
