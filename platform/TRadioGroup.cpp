#include "platform/TRadioGroup.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <numeric>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), spalten_(std::max(1, columns)) {
    // Not exclusive in Qt's sense, so that no item may be selected; the group keeps it to one.
    gruppe_.setExclusive(false);
    for (int i = 0; i < items.size(); ++i) {
        auto* k = new QRadioButton(items[i], this);
        k->setAutoExclusive(false);
        gruppe_.addButton(k, i);
        k->installEventFilter(this);
        knoepfe_.push_back(k);
    }
    connect(&gruppe_, &QButtonGroup::idClicked, this, &TRadioGroup::Waehlen);
    TabStopSetzen();
    Anordnen();
}

void TRadioGroup::Waehlen(int id) {
    const bool anders = id != itemIndex_;
    SetItemIndex(id);  // also re-checks an item clicked while selected
    if (anders) emit Click();
}

// Qt's own arrow-key moves need an exclusive group; this one is not, so that no item may be selected.
bool TRadioGroup::eventFilter(QObject* objekt, QEvent* e) {
    if (e->type() == QEvent::KeyPress && Count() > 0) {
        const auto* k = static_cast<QKeyEvent*>(e);
        int schritt = 0;
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Right) schritt = 1;
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Left) schritt = -1;
        const auto it = std::find(knoepfe_.begin(), knoepfe_.end(), objekt);
        if (schritt != 0 && it != knoepfe_.end() &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const int ziel = (int(it - knoepfe_.begin()) + schritt + Count()) % Count();
            knoepfe_[std::size_t(ziel)]->setFocus(Qt::TabFocusReason);
            Waehlen(ziel);
            return true;
        }
    }
    return QGroupBox::eventFilter(objekt, e);
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= Count()) index = -1;
    itemIndex_ = index;
    for (int i = 0; i < Count(); ++i) knoepfe_[std::size_t(i)]->setChecked(i == index);
    TabStopSetzen();
}

void TRadioGroup::TabStopSetzen() {
    const int stopp = std::max(0, itemIndex_);
    for (int i = 0; i < Count(); ++i)
        knoepfe_[std::size_t(i)]->setFocusPolicy(i == stopp ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::resizeEvent(QResizeEvent* e) {
    QGroupBox::resizeEvent(e);
    Anordnen();
}

// What an item needs: its indicator and the whole of its text.
int TRadioGroup::Breite(const QRadioButton* k) {
    QStyleOptionButton o;
    o.initFrom(k);
    o.text = k->text();
    o.rect = QRect(0, 0, 1000, k->height());
    const QRect text = k->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, k);
    return text.left() + QFontMetrics(k->font()).horizontalAdvance(k->text()) + 1;
}

// Items share the space below the caption: equal columns, equal rows, 8 pixels in from the left. Where
// an item's text would not fit its equal column, the columns take the widths their items need with the
// spare room shared out evenly, and where even that is too narrow they start further left.
void TRadioGroup::Anordnen() {
    if (knoepfe_.empty()) return;
    const int proSpalte = (Count() + spalten_ - 1) / spalten_;
    const int textHoehe = QFontMetrics(font()).height();
    constexpr int kLinks = 8, kRechts = 1, kMindestLinks = 2;
    const int platz = std::max(0, width() - kLinks - kRechts);
    std::vector<int> noetig(std::size_t(spalten_), 0);
    // Each column but the last keeps a gap of kLuecke before the next one's indicators.
    constexpr int kLuecke = 4;
    for (int i = 0; i < Count(); ++i) {
        const int spalte = i / proSpalte;
        int& n = noetig[std::size_t(spalte)];
        n = std::max(n, Breite(knoepfe_[std::size_t(i)]) + (spalte + 1 < spalten_ ? kLuecke : 0));
    }
    const int gleich = (width() - 10) / spalten_;
    const bool passt = std::all_of(noetig.begin(), noetig.end(), [gleich](int n) { return n <= gleich; });
    const int summe = std::accumulate(noetig.begin(), noetig.end(), 0);
    const int anfang = passt || summe <= platz ? kLinks : std::max(kMindestLinks, kLinks - (summe - platz));
    const int extra = passt ? 0 : std::max(0, platz - summe) / spalten_;
    // Each column starts where the one before it ends.
    std::vector<int> links(noetig.size()), breiten(noetig.size());
    int x = anfang;
    for (std::size_t c = 0; c < noetig.size(); ++c) {
        breiten[c] = passt ? gleich : noetig[c] + extra;
        links[c] = x;
        x += breiten[c];
    }
    const int frei = std::max(0, height() - textHoehe - 5);
    const int hoehe = frei / proSpalte;
    const int oben = textHoehe + 1 + (frei % proSpalte) / 2;
    for (int i = 0; i < Count(); ++i) {
        const std::size_t c = std::size_t(i / proSpalte);
        knoepfe_[std::size_t(i)]->setGeometry(links[c], (i % proSpalte) * hoehe + oben, breiten[c], hoehe);
    }
}
