/*
 * Drives a radio group and an up-down control with synthetic mouse clicks and key presses, and
 * also through their own methods. For the radio group, the item index, checked buttons, focus
 * policies and number of Click signals are compared after a change. For the up-down control, the
 * edit's text is compared with the position; the two may differ while the text is no number within
 * the range. Steps inside a test build on the state left by the ones before, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/TRadioGroup.h"
#include "platform/TUpDown.h"

namespace {

TEST(TRadioGroup, ItemIndexAndClickOnlyForAnotherItemChosenByTheUser) {
    TRadioGroup g("Anzahl Farben", {"frei", "48", "112", "240"}, 4, nullptr);
    g.resize(160, 34);
    g.show();
    // The spy is attached before the first SetItemIndex, so a Click sent by a change from code
    // would show in its count.
    QSignalSpy klicks(&g, &TRadioGroup::Click);
    EXPECT_EQ(g.ItemIndex(), -1);
    g.SetItemIndex(1);  // in code: no Click
    EXPECT_EQ(klicks.count(), 0);
    EXPECT_TRUE(g.Item(1)->isChecked());

    QTest::mouseClick(g.Item(2), Qt::LeftButton);
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_FALSE(g.Item(1)->isChecked());
    EXPECT_EQ(klicks.count(), 1);
    QTest::mouseClick(g.Item(2), Qt::LeftButton);  // the selected item again
    EXPECT_EQ(klicks.count(), 1);
    EXPECT_TRUE(g.Item(2)->isChecked());

    g.SetItemIndex(-1);
    for (int i = 0; i < g.Count(); ++i) EXPECT_FALSE(g.Item(i)->isChecked());
    EXPECT_EQ(g.Item(0)->focusPolicy(), Qt::StrongFocus);  // with none selected the first is the tab stop
    g.SetItemIndex(3);
    EXPECT_EQ(g.Item(3)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(g.Item(0)->focusPolicy(), Qt::ClickFocus);
}

TEST(TRadioGroup, ArrowKeysMoveTheSelectionLikeClicks) {
    TRadioGroup g("Anzahl Farben", {"frei", "48", "112", "240"}, 4, nullptr);
    g.resize(160, 34);
    g.show();
    g.activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active. Without
    // this wait focusWidget() could be null and the check that the focus moved to item 2 would
    // fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.SetItemIndex(1);
    g.Item(1)->setFocus();
    QSignalSpy klicks(&g, &TRadioGroup::Click);
    QTest::keyClick(g.Item(1), Qt::Key_Right);
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_TRUE(g.Item(2)->isChecked());
    EXPECT_FALSE(g.Item(1)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), g.Item(2));
    EXPECT_EQ(g.Item(2)->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(g.Item(2), Qt::Key_Down);
    EXPECT_EQ(g.ItemIndex(), 3);
    QTest::keyClick(g.Item(3), Qt::Key_Down);  // past the last item: round to the first
    EXPECT_EQ(g.ItemIndex(), 0);
    QTest::keyClick(g.Item(0), Qt::Key_Up);
    EXPECT_EQ(g.ItemIndex(), 3);
    QTest::keyClick(g.Item(3), Qt::Key_Left, Qt::KeypadModifier);  // the arrows of the number pad
    EXPECT_EQ(g.ItemIndex(), 2);
    // Right, Down, Down, Up and Left each moved the selection once, the two wraps between items 3
    // and 0 included, which makes 5.
    EXPECT_EQ(klicks.count(), 5);
    QTest::keyClick(g.Item(2), Qt::Key_Left, Qt::ShiftModifier);  // not a move of the selection
    EXPECT_EQ(g.ItemIndex(), 2);
}

TEST(TRadioGroup, ItemsFillColumnsTopDown) {
    TRadioGroup g("C Format", {"plain 16 Bit", "compressed", "plain 8"}, 1, nullptr);
    g.resize(85, 73);
    g.show();
    EXPECT_EQ(g.Item(0)->x(), g.Item(2)->x());
    EXPECT_LT(g.Item(0)->y(), g.Item(1)->y());
    EXPECT_LT(g.Item(1)->y(), g.Item(2)->y());
    TRadioGroup zwei("was anzeigen", {"Original", "Gewandelt"}, 2, nullptr);
    zwei.resize(160, 31);
    zwei.show();
    EXPECT_EQ(zwei.Item(0)->y(), zwei.Item(1)->y());
    EXPECT_LT(zwei.Item(0)->x(), zwei.Item(1)->x());
    EXPECT_LE(zwei.Item(1)->geometry().right(), 160);
}

TEST(TUpDown, StepsWriteTheEditAndTypedNumbersMoveThePositionWithinRange) {
    QLineEdit ed("3");
    TUpDown ud(&ed, 3, 255, 3, nullptr);
    ud.resize(14, 24);
    ud.show();
    QStringList texte;
    QObject::connect(&ed, &QLineEdit::textChanged, [&](const QString& t) { texte << t; });

    QTest::mouseClick(ud.HochKnopf(), Qt::LeftButton, {}, QPoint(7, 5));
    EXPECT_EQ(ed.text(), "4");
    QTest::mouseClick(ud.RunterKnopf(), Qt::LeftButton, {}, QPoint(7, 5));
    QTest::mouseClick(ud.RunterKnopf(), Qt::LeftButton, {}, QPoint(7, 5));  // at the minimum: nothing changes
    EXPECT_EQ(texte, (QStringList{"4", "3"}));
    EXPECT_EQ(ud.Position(), 3);

    // Typed text: only numbers within 3..255 move the position.
    const struct {
        const char* text;
        int position;
    } faelle[] = {{"1", 3}, {"12", 12}, {"120", 120}, {"256", 120}, {"abc", 120}, {"255", 255}, {"", 255}};
    // The rows build on each other: "256" and "abc" leave the 120 set by the row before them, and
    // the empty text leaves 255.
    for (const auto& f : faelle) {
        ed.setText(f.text);
        EXPECT_EQ(ud.Position(), f.position) << f.text;
    }
    // A step starts from the position, not from the text.
    ed.setText("1");
    // The rejected "1" left the position at 255, so one step down writes 254. The two steps up
    // that follow reach 255 and stay there, as it is the maximum.
    ud.Schritt(-1);
    EXPECT_EQ(ed.text(), "254");
    ud.Schritt(+1);
    ud.Schritt(+1);
    EXPECT_EQ(ed.text(), "255");

    // The Up and Down keys in the edit step as well.
    QTest::keyClick(&ed, Qt::Key_Down);
    EXPECT_EQ(ed.text(), "254");
    QTest::keyClick(&ed, Qt::Key_Up);
    EXPECT_EQ(ed.text(), "255");
}

}  // namespace
