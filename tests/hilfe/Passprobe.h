// The fit test of the windows: every caption of a control, measured in the control's own font with the
// style's own geometry, must fit the room its control gives it, and no control may reach beyond its parent.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <string>

#include "platform/AppShell.h"
#include "tests/hilfe/GeplanteDateiDialoge.h"

namespace passprobe {

// The font families the application knows beside fontconfig's generic names.
inline QStringList Familien() {
    QStringList familien = QFontDatabase::families();
    for (const char* allgemein : {"Monospace", "Sans Serif", "Serif"}) familien.removeAll(allgemein);
    return familien;
}

inline QString Name(const QWidget* w, const QString& text) {
    return QString("%1 \"%2\"").arg(w->metaObject()->className(), text);
}

// Where the style puts a part of a button (its indicator, its text), in the button's coordinates.
inline QRect KnopfTeil(const QAbstractButton* b, QStyle::SubElement teil) {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    return b->style()->subElementRect(teil, &o, b);
}

// The least room between a radio item's text and the next item of its row.
constexpr int kLuecke = 4;

// Each text that is wider than its room, or a control that leaves its parent, one line each; empty
// when all fit.
inline std::string ZuEng(QWidget* fenster) {
    QStringList fehler;
    auto pruefen = [&](const QWidget* w, const QString& text, const QRect& raum) {
        const QFontMetrics m(w->font());
        const int braucht = m.horizontalAdvance(text);
        if (braucht > raum.width() || m.height() > raum.height() + 2)
            fehler << Name(w, text) + QString(": needs %1 x %2, has %3 x %4")
                                          .arg(braucht)
                                          .arg(m.height())
                                          .arg(raum.width())
                                          .arg(raum.height());
        if (!w->rect().contains(raum)) fehler << Name(w, text) + ": the text's room leaves the control";
    };
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fenster) || qobject_cast<QStatusBar*>(w->parentWidget())) continue;
        if (w->parentWidget() && w->parentWidget() != fenster &&
            !w->parentWidget()->rect().contains(w->geometry()))
            fehler << Name(w, w->objectName()) + QString(": (%1, %2, %3 x %4) leaves its parent of %5 x %6")
                                                     .arg(w->x())
                                                     .arg(w->y())
                                                     .arg(w->width())
                                                     .arg(w->height())
                                                     .arg(w->parentWidget()->width())
                                                     .arg(w->parentWidget()->height());
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            QStyle::SubElement teil = QStyle::SE_PushButtonContents;
            if (qobject_cast<QRadioButton*>(b)) teil = QStyle::SE_RadioButtonContents;
            if (qobject_cast<QCheckBox*>(b)) teil = QStyle::SE_CheckBoxContents;
            const QRect raum = KnopfTeil(b, teil);
            pruefen(b, b->text(), raum);
            // The next item of the same row keeps a clear gap from the end of this text.
            const int ende = b->x() + raum.left() + QFontMetrics(b->font()).horizontalAdvance(b->text());
            for (const QRadioButton* n :
                 b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (n != b && n->y() == b->y() && n->x() > b->x() && n->x() - ende < kLuecke)
                    fehler << Name(b, b->text()) +
                                  QString(": %1 pixels from \"%2\"").arg(n->x() - ende).arg(n->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = g->title();
            o.lineWidth = 1;
            o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            o.textAlignment = g->alignment();
            pruefen(g, g->title(),
                    g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g));
        } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
            pruefen(l, l->text(), l->contentsRect());
        }
    }
    return fehler.join("\n").toStdString();
}

// While it lives a test may set a style; afterwards the application's style sheet and palette are what
// they were, also when a check fails half way.
struct StilZurueck {
    QString blatt = qApp->styleSheet();
    QPalette palette = QApplication::palette();
    ~StilZurueck() {
        qApp->setStyleSheet(blatt);
        QApplication::setPalette(palette);
    }
};

// Runs `pruefen` without a style sheet and then under the program's style; the application's style sheet
// and palette are what they were afterwards, also when a check fails.
template <class Pruefen>
void OhneUndMitStil(const char* stil, Pruefen pruefen) {
    const StilZurueck zurueck;
    {
        SCOPED_TRACE("no style");
        pruefen();
    }
    SCOPED_TRACE(stil);
    ASSERT_TRUE(static_cast<TApplication*>(qApp)->StilSetzen(stil));
    pruefen();
}

// A window of class Fenster, built without and then with the style `stil`: the control `schrift(f)`
// shows the carried font, every caption fits, and `weiter(f)` checks what more the window must fit.
template <class Fenster, class Schrift, class Weiter>
void FensterPasst(const char* stil, Schrift schrift, Weiter weiter) {
    EXPECT_EQ(Familien(), QStringList{"Liberation Sans"}) << "the test sees fonts of the machine";
    OhneUndMitStil(stil, [&] {
        GeplanteDateiDialoge d;
        Fenster f(d);
        f.show();
        EXPECT_EQ(QFontInfo(schrift(f)->font()).family(), "Liberation Sans");
        EXPECT_EQ(ZuEng(&f), "");
        weiter(f);
    });
}

}  // namespace passprobe
