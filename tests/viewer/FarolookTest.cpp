/*
 * Drives the whole viewer window as a user would: it plans a dialog answer, clicks the load
 * button, sends mouse and key events, and then reads back surface pixels, panel texts and list
 * lines. The Farolook fixture holds a temporary folder, the planned dialogs and the window; its
 * helpers write source files and load them through the same path as the button. Parameterised
 * suites built on it run the worked examples and the drag scaling. A press, a move and a release
 * share the state in MausRunter, ZielRect and BildFaktor, so their order within a test matters.
 * Tests that depend on the style, or need a second window, build their own TForm1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <memory>

#include "platform/AppShell.h"
#include "platform/ListenAnsicht.h"
#include "platform/StatusLeiste.h"
#include "platform/TImage.h"
#include "tests/hilfe/Ablegen.h"
#include "tests/hilfe/GeplanteDateiDialoge.h"
#include "tests/hilfe/Passprobe.h"
#include "tests/leser/Beispiele.h"
#include "tests/leser/PaletteDatei.h"
#include "tests/leser/TestQuelle.h"
#include "viewer/TForm1.h"

namespace {

// TColor keeps red in the low byte. The channels are 16-bit colour parts shifted up: 31 << 3 is
// 0xF8 for red and blue, 63 << 2 is 0xFC for green. A white pixel from a file is therefore
// 0x00F8FCF8, and kWeiss can only be an empty cell or an undrawn surface.
constexpr TColor kRot = 0x000000F8, kGruen = 0x0000FC00, kBlau = 0x00F80000, kWeiss = 0x00FFFFFF;
constexpr TColor kSilber = 0x00C0C0C0;

void Maus(QWidget* w, QEvent::Type art, int x, int y, Qt::MouseButton knopf, Qt::MouseButtons gehalten) {
    // The event goes straight to the widget without a hit test, so a drag can reach negative
    // coordinates. sendEvent returns after the handler has run, and the result can be checked on
    // the next line.
    QMouseEvent e(art, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), knopf, gehalten, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Druecken(QWidget* w, int x, int y, Qt::MouseButton knopf = Qt::LeftButton) {
    // In a press the button counts as held already; in a release it no longer does. A move names
    // no button of its own, only the held ones.
    Maus(w, QEvent::MouseButtonPress, x, y, knopf, knopf);
}
void Ziehen(QWidget* w, int x, int y, Qt::MouseButtons gehalten = Qt::LeftButton) {
    Maus(w, QEvent::MouseMove, x, y, Qt::NoButton, gehalten);
}
void Loslassen(QWidget* w, int x, int y, Qt::MouseButton knopf = Qt::LeftButton) {
    Maus(w, QEvent::MouseButtonRelease, x, y, knopf, Qt::NoButton);
}

// The window with planned dialog answers and files in a temporary folder.
class Farolook : public ::testing::Test {
  protected:
    Farolook() : form(dialoge) { form.show(); }

    QString Datei(const std::string& name, const std::string& inhalt) {
        const QString pfad = ordner.filePath(QString::fromStdString(name));
        // Opened without text mode, so line ends and zero bytes reach the disk unchanged. An
        // existing file of that name is cut to nothing first; closing happens when f goes out of
        // scope, before the caller can load the path.
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt.data(), qint64(inhalt.size()));
        return pfad;
    }
    // A "compressed" picture in the colours of the worked example whose pixel (x, y) has index(x, y).
    QString Komprimiert(int dX, int dY, int K, int (*index)(int, int)) {
        // Collected row by row, the order in which the pixels are stored. A second call in one
        // test overwrites gen.c.
        std::vector<int> indizes;
        for (int y = 0; y < dY; ++y)
            for (int x = 0; x < dX; ++x) indizes.push_back(index(x, y));
        const QString pfad = ordner.filePath("gen.c");
        testquelle::PaletteDateiSchreiben(pfad.toStdString(), "img", K, 0xF81F, dX, dY,
                                          {kRot, kGruen, kBlau, 0x00F8FCF8, 0x00080808}, indizes, true);
        return pfad;
    }
    void Laden(const QString& pfad) {
        // The answer has to be planned before the click, because the click opens the dialog and
        // loads the file before it returns.
        dialoge.Antwort(pfad);
        form.LadeButton->click();
    }
    TColor Bild(int x, int y) { return form.TheImage->Pixel(x, y); }
    std::vector<QString> Zeilen() {
        std::vector<QString> z;
        const auto& m = form.PxLiBoInhalt();
        // Asks the model for each line, which suits small pictures; the test with two million
        // lines queries single rows instead.
        for (int i = 0; i < m.rowCount(); ++i) z.push_back(m.data(m.index(i), Qt::DisplayRole).toString());
        return z;
    }

    // Declaration order matters: the form is built with dialoge and so must come after it, and it
    // is destroyed first, while the dialogs and the folder still exist.
    QTemporaryDir ordner;
    GeplanteDateiDialoge dialoge;
    TForm1 form;
};

TEST_F(Farolook, StartsWithItsControlsAtTheDesignPlaces) {
    EXPECT_EQ(form.windowTitle(), "Bild aus C-Quelle darstellen");
    // The parts add up to this size: 803 + 117 = 920 across, and 524 + 126 + 30 = 680 down. Moving
    // one edge means moving its neighbour too.
    EXPECT_EQ(form.size(), QSize(920, 680));
    EXPECT_EQ(form.font().pixelSize(), 12);
    EXPECT_EQ(form.TheImage->geometry(), QRect(0, 0, 803, 524));
    EXPECT_EQ(form.GroupBox1->geometry(), QRect(803, 0, 117, 524));
    EXPECT_EQ(form.GroupBox1->title(), "Pixels (X,Y)");
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 524, 920, 126));
    EXPECT_EQ(form.PalBox->title(), "Paletten- bzw. Farb-Einträge");
    EXPECT_EQ(form.PalBox->height(), 85);
    EXPECT_EQ(form.PalImage->size(), QSize(914, 68));
    EXPECT_EQ(form.LadeButton->geometry(), QRect(7, 93, 91, 26));
    EXPECT_EQ(form.LadeButton->text(), "C Quelle laden");
    EXPECT_EQ(form.PixListButton->geometry(), QRect(111, 93, 91, 26));
    EXPECT_EQ(form.PixListButton->text(), "Pixels auflisten");
    EXPECT_FALSE(form.PixListButton->isEnabled());
    EXPECT_EQ(form.StretchCheck->geometry(), QRect(228, 98, 85, 20));
    EXPECT_EQ(form.StretchCheck->text(), "Bild Stretch");
    EXPECT_FALSE(form.StretchCheck->isChecked());
    EXPECT_EQ(form.StaBar->geometry(), QRect(0, 650, 920, 30));
    // X = -1 means that no drag is under way; a release puts it back to this value.
    EXPECT_EQ(form.MausRunter.X, -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(form.PanelText(i), "");

    // Tab order over the controls that take focus.
    std::vector<QWidget*> reihe;
    QWidget* w = form.LadeButton;
    // The focus chain is a ring, so the walk ends when it comes back to the load button. Labels
    // and containers are in the ring as well and are filtered out by their focus policy.
    do {
        if (w->focusPolicy() & Qt::TabFocus) reihe.push_back(w);
        w = w->nextInFocusChain();
    } while (w != form.LadeButton);
    EXPECT_EQ(reihe,
              (std::vector<QWidget*>{form.LadeButton, form.PixListButton, form.StretchCheck, form.PxLiBo}));

    form.resize(1000, 700);  // the picture area and the list take what the others leave
    EXPECT_EQ(form.TheImage->geometry(), QRect(0, 0, 883, 544));
    EXPECT_EQ(form.PalImage->width(), 994);
    EXPECT_EQ(form.StaBar->geometry(), QRect(0, 670, 1000, 30));
}

// The test runs where fontconfig knows no font: what the window shows is the font it carries.
TEST(FarolookFit, EveryCaptionAndListLineFitsInTheCarriedFont) {
    passprobe::FensterPasst<TForm1>(
        "Cyan Night", [](TForm1& f) { return f.StretchCheck; },
        [](TForm1& f) {
            // A line of a picture of 9999 x 9999 pixels fits beside the scroll bar.
            const int platz =
                f.PxLiBo->viewport()->width() - f.PxLiBo->verticalScrollBar()->sizeHint().width();
            // Coordinates count from 0, so 9999 pixels end at 9998, and 255 is the highest entry
            // an 8-bit code can name. The bar's width is taken off by its size hint, because an
            // empty list need not show one.
            EXPECT_LE(QFontMetrics(f.PxLiBo->font()).horizontalAdvance("9998:9998 = 255"), platz);
        });
}

// One worked example with what the window must show after loading it. The source text is held by
// pointer: building the parameter takes only its address, and the text is read when the test runs.
struct Beispiel {
    const char* name;
    const std::string* inhalt;
    const char *groesse, *farben, *gelesen;
    std::vector<TColor> zellen;  // palette cells 0, 1, ...
    QPoint pixel;
    const char* pixelText;
    std::vector<QString> liste;
};

// GoogleTest finds this by argument lookup and prints the name in messages, instead of dumping the
// bytes of the struct.
void PrintTo(const Beispiel& b, std::ostream* os) {
    *os << b.name;
}

class Beispiele : public Farolook, public ::testing::WithParamInterface<Beispiel> {};

TEST_P(Beispiele, LoadDrawsReportsAndLists) {
    const Beispiel& b = GetParam();
    const QString pfad = Datei(b.name, *b.inhalt);
    Laden(pfad);
    EXPECT_EQ(dialoge.Gefragt().back().Filter, "C Dateien (*.c)|*.c|alles (*.*)|*.*");
    EXPECT_EQ(form.PanelText(0), b.groesse);
    EXPECT_EQ(form.PanelText(1), b.farben);
    EXPECT_EQ(form.PanelText(2), b.gelesen);
    EXPECT_EQ(form.windowTitle(), pfad);
    EXPECT_TRUE(form.PixListButton->isEnabled());

    // Design size: cells of 17 x 17, cell k of a row starts at 17 k + 1 (the first at 0), 53 cells a row.
    for (std::size_t i = 0; i < 60; ++i) {
        // Sixty cells reach past the palette and into the second row: cell 53 is read at (8, 25).
        // 53 cells of 17 take 901 of the strip's 914 pixels; a 54th would need 918. Cells without
        // an entry stay white.
        const TColor soll = i < b.zellen.size() ? b.zellen[i] : kWeiss;
        EXPECT_EQ(form.PalImage->Pixel(17 * int(i % 53) + 8, 17 * int(i / 53) + 8), soll) << "cell " << i;
    }
    EXPECT_EQ(form.PalImage->Pixel(17, 3), kSilber);   // the column before cell 1
    EXPECT_EQ(form.PalImage->Pixel(905, 3), kSilber);  // after the row's last cell (885..900)

    // Outside the picture: the margin colour, also in the column and row next to it.
    EXPECT_EQ(Bild(form.UrSize.X, 0), clRandFarbe);
    EXPECT_EQ(Bild(0, form.UrSize.Y), clRandFarbe);
    EXPECT_EQ(Bild(700, 400), clRandFarbe);

    // The right button is enough for the report; only dragging asks for the left one. The panel
    // still held the reading summary, which this press replaces.
    Druecken(form.TheImage, b.pixel.x(), b.pixel.y(), Qt::RightButton);
    EXPECT_EQ(form.PanelText(2), b.pixelText);

    form.PixListButton->click();
    EXPECT_EQ(Zeilen(), b.liste);
    EXPECT_TRUE(form.PixListButton->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, Beispiele,
                         ::testing::Values(Beispiel{"komprimiert.c",
                                                    &beispiel::kCompressed,
                                                    "4 x 2",
                                                    "5 Colors",
                                                    "gelesene Zeilen: 15 Palette: 5 Einträge",
                                                    {kRot, kGruen, kBlau, 0x00F8FCF8, 0x00080808},
                                                    {1, 1},
                                                    "Pixel 1:1 = [$0000FC00]  R:0 G:252 B:0 Palette[1]",
                                                    {"0:0 = 0", "1:0 = 0", "2:0 = 0", "3:0 = 0", "0:1 = 0",
                                                     "1:1 = 1", "2:1 = 1", "3:1 = 2"}},
                                           Beispiel{"plain16.c",
                                                    &beispiel::kPlain16,
                                                    "5 x 1",
                                                    "3 Colors",
                                                    "gelesene Zeilen: 6 Palette: 3 Einträge",
                                                    {0x00F800F8, 0x00F8FCF8, 0x00503410},
                                                    {2, 0},
                                                    "Pixel 2:0 = [$00000000]  R:0 G:0 B:0 Palette[3]",
                                                    {"0:0 = H", "1:0 = 0", "2:0 = 0", "3:0 = 0", "4:0 = 0"}}),
                         [](const auto& p) {
                             // Test names may hold only letters, digits and underscores, so the
                             // file name with its dot cannot serve as one.
                             return std::string(p.param.name[0] == 'k' ? "Compressed" : "Plain16");
                         });

TEST_F(Farolook, PaletteStripReportsCellsAndFollowsTheStripWidth) {
    Laden(Datei("k.c", beispiel::kCompressed));
    // With cells of 17, x = 42 falls into cell 2 (35 to 50) and x = 178 into cell 10 (171 to 186),
    // past the five entries. x = 17 is the silver gap after cell 0. In the last two the colour
    // under the mouse is in no palette entry.
    struct Fall {
        int x, y;
        const char* text;
    } faelle[] = {
        {8, 8, " Palette[0] R:248 G:0 B:0"},
        {42, 8, " Palette[2] R:0 G:0 B:248"},
        {178, 8, " Palette: fehlt R:255 G:255 B:255"},
        {17, 8, " Palette: fehlt R:192 G:192 B:192"},
    };
    for (const Fall& f : faelle) {
        Druecken(form.PalImage, f.x, f.y, Qt::MiddleButton);
        EXPECT_EQ(form.PanelText(2), f.text) << f.x;
    }
    // Width 1456: cells of 28, 51 to a row; the place of a 52nd cell stays silver.
    form.resize(1462, 680);
    // The strip is 6 narrower than the window. 52 cells of 28 would fill 1456 exactly, but a row
    // takes 51, so the last 28 columns, 1428 to 1455, stay silver.
    ASSERT_EQ(form.PalImage->width(), 1456);
    EXPECT_EQ(form.PalImage->Pixel(28 * 50 + 5, 5), kWeiss);
    EXPECT_EQ(form.PalImage->Pixel(1440, 5), kSilber);
    EXPECT_EQ(form.PalImage->Pixel(27, 5), kRot);     // cell 0: 0 to 27
    EXPECT_EQ(form.PalImage->Pixel(28, 5), kSilber);  // the gap after it
    EXPECT_EQ(form.PalImage->Pixel(57, 5), kBlau);    // cell 2 begins at 2 * 28 + 1
    // Cells grow in width only. Were the rows 28 high too, y = 22 would still lie in cell 0 and
    // show red.
    EXPECT_EQ(form.PalImage->Pixel(5, 22), kWeiss);   // cell 51 opens the second row
}

TEST_F(Farolook, ListStaysUntilBuiltAgainAndLinesCopyToThePanel) {
    Laden(Datei("k.c", beispiel::kCompressed));
    form.PixListButton->click();
    Laden(Datei("p.c", beispiel::kPlain16));
    EXPECT_EQ(Zeilen().size(), 8u);
    EXPECT_EQ(Zeilen()[5], "1:1 = 1");

    const QRect zeile5 = form.PxLiBo->visualRect(form.PxLiBo->model()->index(5, 0));
    Druecken(form.PxLiBo->viewport(), zeile5.center().x(), zeile5.center().y());
    EXPECT_EQ(form.PanelText(2), "Item 1:1 = 1");
    // Below the last line there is no line: the panel keeps its text.
    Druecken(form.PxLiBo->viewport(), 10, form.PxLiBo->viewport()->height() - 3);
    EXPECT_EQ(form.PanelText(2), "Item 1:1 = 1");

    form.PixListButton->click();
    EXPECT_EQ(Zeilen(), (std::vector<QString>{"0:0 = H", "1:0 = 0", "2:0 = 0", "3:0 = 0", "4:0 = 0"}));
}

// A new list shows from its first line with no line current; keys move the current line, which stays in
// view, and report it in panel 2 exactly as a click on it does.
TEST_F(Farolook, PixelListStartsAtTheTopAndKeysReportAsAClick) {
    // 64 x 64 gives 4096 lines, line y * 64 + x for pixel x:y. The last one is 63:63 with entry
    // 126 % 5 = 1.
    Laden(Komprimiert(64, 64, 8, [](int x, int y) { return (x + y) % 5; }));
    form.PixListButton->click();
    ListenAnsicht& liste = *form.PxLiBo;
    const auto& m = form.PxLiBoInhalt();
    // Gives the rebuild something to undo: a current line and a scrolled view. The assertion after
    // it makes sure that the list really scrolled, as the later check for 0 would otherwise prove
    // nothing.
    liste.setCurrentIndex(m.index(3000));
    liste.scrollTo(m.index(3000));
    ASSERT_GT(liste.verticalScrollBar()->value(), 0);
    form.PixListButton->click();  // built again
    EXPECT_EQ(liste.verticalScrollBar()->value(), 0);
    EXPECT_EQ(liste.indexAt(QPoint(3, 3)).row(), 0);
    EXPECT_FALSE(liste.currentIndex().isValid());

    // Key focus takes effect only in an active window, and activation arrives asynchronously, so
    // the test waits for it before setting the focus.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    liste.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(liste.currentIndex().isValid());  // the focus alone makes no line current
    const QString vorher = form.PanelText(2);

    // A click also makes its line current. That is why klick(0) can stand between two presses of
    // Down, and klick(4095) before PageUp, without disturbing the key sequence.
    auto klick = [&](int zeile) {
        const QRect r = liste.visualRect(m.index(zeile));
        Druecken(liste.viewport(), r.center().x(), r.center().y());
        return form.PanelText(2);
    };
    auto sichtbar = [&] { return liste.viewport()->rect().contains(liste.visualRect(liste.currentIndex())); };
    QTest::keyClick(&liste, Qt::Key_Down);
    ASSERT_EQ(liste.currentIndex().row(), 0);
    const QString taste = form.PanelText(2);
    EXPECT_NE(taste, vorher);
    EXPECT_EQ(taste, klick(0));
    QTest::keyClick(&liste, Qt::Key_Down);
    EXPECT_EQ(liste.currentIndex().row(), 1);
    EXPECT_EQ(form.PanelText(2), "Item 1:0 = 1");
    QTest::keyClick(&liste, Qt::Key_PageDown);
    // How far a page goes depends on the height of the view and on the font, so the row reached is
    // read back and its text looked up, instead of being written down as a number.
    const int seite = liste.currentIndex().row();
    EXPECT_GT(seite, 5);
    EXPECT_TRUE(sichtbar());
    EXPECT_EQ(form.PanelText(2), "Item " + Zeilen()[std::size_t(seite)]);
    QTest::keyClick(&liste, Qt::Key_End);
    EXPECT_EQ(liste.currentIndex().row(), 4095);
    EXPECT_TRUE(sichtbar());
    EXPECT_TRUE(liste.selectionModel()->isSelected(liste.currentIndex()));
    EXPECT_EQ(form.PanelText(2), "Item 63:63 = 1");
    EXPECT_EQ(form.PanelText(2), klick(4095));
    QTest::keyClick(&liste, Qt::Key_PageUp);
    EXPECT_LT(liste.currentIndex().row(), 4095);
    EXPECT_TRUE(sichtbar());
    QTest::keyClick(&liste, Qt::Key_Home);
    EXPECT_EQ(liste.currentIndex().row(), 0);
    EXPECT_EQ(form.PanelText(2), "Item 0:0 = 0");
    QTest::keyClick(&liste, Qt::Key_Up);  // nothing above the first line
    EXPECT_EQ(liste.currentIndex().row(), 0);
}

// The list shows keyboard focus: its frame takes the accent colour.
TEST(FarolookFocus, PixelListShowsItsFocus) {
    // Declared before the dialogs and the window, so it is destroyed after both, when nothing
    // built under this style is left.
    const passprobe::StilZurueck zurueck;
    ASSERT_TRUE(static_cast<TApplication*>(qApp)->StilSetzen("Cyan Night"));
    GeplanteDateiDialoge d;
    TForm1 f(d);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.LadeButton->setFocus();
    // x = 0 lies on the left frame of the list, and y = 40 keeps clear of the corners. The focus
    // is put on the load button first so that the two samples differ in nothing but the focus.
    const QColor ohne = f.PxLiBo->grab().toImage().pixelColor(0, 40);
    f.PxLiBo->setFocus(Qt::TabFocusReason);
    const QColor mit = f.PxLiBo->grab().toImage().pixelColor(0, 40);
    EXPECT_NE(ohne, mit);
    EXPECT_EQ(mit, QColor("#1fb8cc"));
}

// Enter and Return press the focused button or check box, as Space does.
TEST_F(Farolook, EnterPressesTheFocusedButton) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    dialoge.Antwort(Datei("k.c", beispiel::kCompressed));
    form.LadeButton->setFocus();
    QTest::keyClick(form.LadeButton, Qt::Key_Return);
    // One key press must open the dialog exactly once; a key that also reached a second handler
    // would ask again.
    ASSERT_EQ(dialoge.Gefragt().size(), 1u);
    EXPECT_EQ(form.PanelText(0), "4 x 2");
    form.PixListButton->setFocus();
    // Key_Enter with the keypad modifier is the key of the number pad, a different code from
    // Key_Return, and has to be handled beside it.
    QTest::keyClick(form.PixListButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.PxLiBoInhalt().rowCount(), 8);
    form.StretchCheck->setFocus();
    QTest::keyClick(form.StretchCheck, Qt::Key_Return);
    EXPECT_TRUE(form.StretchCheck->isChecked());
    QTest::keyClick(form.StretchCheck, Qt::Key_Return);
    EXPECT_FALSE(form.StretchCheck->isChecked());
}

TEST_F(Farolook, CancelledOpenChangesNothing) {
    Laden(Datei("k.c", beispiel::kCompressed));
    // QImage shares its pixels until one side writes, so this copy keeps the old picture even if
    // the window draws on its own surface afterwards.
    const QImage vorher = form.TheImage->Surface();
    const auto tabelle = form.Daten.FarbTabelle;
    // An empty answer stands for a dialog closed without a choice.
    dialoge.Antwort(std::nullopt);
    form.LadeButton->click();
    EXPECT_EQ(form.TheImage->Surface(), vorher);
    EXPECT_EQ(form.Daten.FarbTabelle, tabelle);
    EXPECT_EQ(form.PanelText(0), "4 x 2");
    EXPECT_TRUE(form.windowTitle().endsWith("k.c"));
}

// Header values too large to draw: said once, naming the file; later drawing steps draw
// margins and strip without asking again.
TEST_F(Farolook, PictureTooLargeToDrawIsSaidOnce) {
    QStringList fehler;
    // The call hands back the handler that was set before. It has to be put back before the test
    // ends, because this lambda writes into a local list.
    const auto alt = TApplication::SetFehlerAnzeige([&](const QString& t) { fehler.append(t); });
    Laden(Datei("k.c", beispiel::kCompressed));
    const QImage streifen = form.PalImage->Surface();
    const QString gross = Datei("gross.c",
                                "const unsigned short int gross [] = \r\n{ 0x0000,  /* Format-ID */\r\n"
                                "  0x0000, /* hollow */\r\n  65535,  /* dX */\r\n  65535,  /* dY */\r\n"
                                "0x001F,0x07E0, 0 };\r\n");
    Laden(gross);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].startsWith("\"" + gross + "\": Bild zu groß")) << fehler[0].toStdString();
    // Press, drag, release and resize are the later occasions to draw. The handler is put back
    // only after processEvents, so an error raised by deferred work would be counted as well.
    Druecken(form.TheImage, 1, 1);
    Ziehen(form.TheImage, 40, 10);
    Loslassen(form.TheImage, 40, 10);
    form.resize(form.width() + 20, form.height());
    QApplication::processEvents();
    TApplication::SetFehlerAnzeige(alt);
    EXPECT_EQ(fehler.size(), 1);
    EXPECT_EQ(Bild(0, 0), clRandFarbe);             // no picture drawn, not the earlier one either
    EXPECT_NE(form.PalImage->Surface(), streifen);  // the strip shows the new palette
}

TEST_F(Farolook, OpenFailureShowsTheErrorAndSkipsTheRest) {
    QStringList fehler;
    const auto alt = TApplication::SetFehlerAnzeige([&](const QString& t) { fehler.append(t); });
    const QString erste = Datei("k.c", beispiel::kCompressed);
    // Builds up state that a failed load must leave alone: the list, the panels, the caption, and
    // a target enlarged by the factor 40 / 4 = 10.
    Laden(erste);
    form.PixListButton->click();
    Druecken(form.TheImage, 1, 1);
    Ziehen(form.TheImage, 40, 10);  // ZielRect (0, 0, 40, 20)
    Loslassen(form.TheImage, 40, 10);

    Laden(ordner.filePath("fehlt.c"));
    TApplication::SetFehlerAnzeige(alt);
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains("fehlt.c")) << fehler[0].toStdString();
    // Failure comes in the middle of a load. The palette has already been set to grey and the area
    // filled with the margin colour, while size, target, caption, panels and list still belong to
    // the earlier file.
    for (TColor c : form.Daten.FarbTabelle) EXPECT_EQ(c, 0x00808080u);
    EXPECT_EQ(Bild(1, 1), clRandFarbe);  // the area was filled before the reading failed
    EXPECT_EQ(form.PanelText(0), "4 x 2");
    EXPECT_EQ(form.PanelText(1), "5 Colors");
    EXPECT_EQ(form.windowTitle(), erste);
    EXPECT_EQ(form.ZielRect.Right, 40);
    EXPECT_EQ(form.UrSize.X, 4);
    EXPECT_EQ(form.Daten.dX, 4);
    EXPECT_EQ(form.PxLiBoInhalt().rowCount(), 8);
}

TEST_F(Farolook, ContentComplaintStillDraws) {
    std::string kaputt = beispiel::kCompressed;
    // The marker is 18 characters long, so exactly its text is swapped for a line that looks like
    // one more palette entry. If the example lost the marker, find would give npos and replace
    // would throw.
    kaputt.replace(kaputt.find("/* Palettenende */"), 18, "  0x0000, // kein Ende");
    Laden(Datei("kaputt.c", kaputt));
    EXPECT_EQ(form.PanelText(2), "es fehlt Palettenende: Zeile 13 lautet :  0x0000, // kein Ende");
    // The size was read before the complaint arose, so the panel shows it and the picture area is
    // drawn at 4 x 2.
    EXPECT_EQ(form.PanelText(0), "4 x 2");
    EXPECT_EQ(Bild(0, 0), kRot);  // no words read: every pixel is literal 0
    EXPECT_EQ(Bild(4, 0), clRandFarbe);
}

// Files that hold no C image source say so, and leave an empty picture: an empty file, and a picture
// file renamed to .c, whose bytes hold a "{" somewhere.
TEST_F(Farolook, OddFilesSayWhatTheyAre) {
    QImage bmp(16, 4, QImage::Format_RGB32);
    bmp.fill(qRgb(0x7B, 0x0A, 0x7B));  // "{", a line end, "{" in every pixel
    // The format is named outright, because the suffix .c tells QImage::save nothing about it.
    const QString alsC = ordner.filePath("bild.c");
    ASSERT_TRUE(bmp.save(alsC, "BMP"));
    const struct {
        QString pfad;
        const char* text;
    } faelle[] = {{Datei("leer.c", ""), "keine C-Bildquelle gefunden: die Datei ist leer"},
                  {alsC, "keine C-Bildquelle gefunden: die Datei ist kein Text"},
                  {Datei("text.c", "int x;\n"), "keine C-Bildquelle gefunden: keine \"{\" in der Datei"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        // A good picture goes first in each case, so that "0 x 0" and the margin at (0, 0) show
        // that the odd file cleared it.
        Laden(Datei("k.c", beispiel::kCompressed));
        Laden(f.pfad);
        EXPECT_EQ(form.PanelText(2), f.text);
        EXPECT_EQ(form.PanelText(0), "0 x 0");
        EXPECT_EQ(form.PanelText(1), "0 Colors");
        EXPECT_EQ(Bild(0, 0), clRandFarbe);
    }
}

// Paths and file lines reach the caption and the panels as they are: no markup, no modified mark.
TEST_F(Farolook, PathsAndFileLinesShowAsTheyAre) {
    std::string text = beispiel::kCompressed;
    // A QLabel left to choose its format would take the tags for rich text and show &amp; as a
    // single character.
    text.replace(text.find("/* Palettenende */"), 18, "  0x0000, // <b>fett</b>  &amp;");
    // In a window title Qt treats [*] as the place of the modified mark and drops it from what is
    // shown, unless it is escaped.
    const QString pfad = Datei("bild[*].c", text);
    Laden(pfad);
    EXPECT_EQ(form.PanelText(2), "es fehlt Palettenende: Zeile 13 lautet :  0x0000, // <b>fett</b>  &amp;");
    for (const QLabel* panel : form.StaBar->findChildren<QLabel*>())
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    // winId makes sure that the native window exists. Its title is what the system receives after
    // Qt has handled the placeholder; windowTitle would only return what was set.
    form.winId();
    EXPECT_EQ(form.windowHandle()->title(), pfad);
}

TEST(FaktorText, OneDecimalHalvesAwayFromZeroAlwaysWithAPoint) {
    // The values are floats, so the nearest binary number decides: 0.15f lies just above the half
    // and gives 0.2, 0.35f just below it and gives 0.3. 0.25f is exact and shows the rounding away
    // from zero. A negative value that rounds to zero loses its sign, and 1e9f gets no exponent.
    struct Fall {
        float f;
        const char* text;
    } faelle[] = {
        {1.5f, "1.5"},  {0.25f, "0.3"},  {-0.25f, "-0.3"},  {-0.2f, "-0.2"},        {0.15f, "0.2"},
        {0.35f, "0.3"}, {2.45f, "2.5"},  {0.05f, "0.1"},    {0.04f, "0.0"},         {-0.04f, "0.0"},
        {0.0f, "0.0"},  {10.0f, "10.0"}, {99.96f, "100.0"}, {1e9f, "1000000000.0"}, {1e-20f, "0.0"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(FaktorText(f.f), f.text) << f.f;
}

// One drag: the picture size, the press point, the point moved to and the buttons held on the way,
// then the expected factor and lower right corner.
struct Zug {
    const char* name;
    int dX, dY;
    QPoint druck, ziel;
    Qt::MouseButtons gehalten;
    bool schritt;  // a drag step happens
    float faktor;
    int rechts, unten;
    const char* text;
};

void PrintTo(const Zug& z, std::ostream* os) {
    *os << z.name;
}

class Zuege : public Farolook, public ::testing::WithParamInterface<Zug> {};

TEST_P(Zuege, ScalesFromTheLargerFactor) {
    const Zug& z = GetParam();
    Laden(Komprimiert(z.dX, z.dY, 5, [](int x, int y) { return (x + y) % 5; }));
    Druecken(form.TheImage, z.druck.x(), z.druck.y());
    const QString druckText = form.PanelText(2);
    Ziehen(form.TheImage, z.ziel.x(), z.ziel.y(), z.gehalten);
    // A press in column 0 or row 0, or a move without the left button, is no drag. The panel keeps
    // the text of the press, and the target keeps the size set by loading.
    if (!z.schritt) {
        EXPECT_EQ(form.PanelText(2), druckText);
        EXPECT_EQ(form.ZielRect.Right, z.dX);
        EXPECT_EQ(form.ZielRect.Bottom, z.dY);
        EXPECT_EQ(form.BildFaktor, 1.0f);
        return;
    }
    // The factor is the larger of x / dX and y / dY. For "Wider" that is 150 / 100 = 1.5 against
    // 50 / 50 = 1, so 100 x 50 becomes 150 x 75. "HalfToEven" has 0.4 against 0.5, and the width
    // 2.5 rounds to the even 2.
    EXPECT_EQ(form.BildFaktor, z.faktor);
    EXPECT_EQ(form.ZielRect.Left, 0);
    EXPECT_EQ(form.ZielRect.Top, 0);
    EXPECT_EQ(form.ZielRect.Right, z.rechts);
    EXPECT_EQ(form.ZielRect.Bottom, z.unten);
    EXPECT_EQ(form.PanelText(2), z.text);
}

// The zeros and empty texts of the last three cases are placeholders: with schritt false the test
// returns before it compares them.
INSTANTIATE_TEST_SUITE_P(
    Drag, Zuege,
    ::testing::Values(
        Zug{"Wider",
            100,
            50,
            {5, 5},
            {150, 50},
            Qt::LeftButton,
            true,
            1.5f,
            150,
            75,
            "Pixel 150:50, Size: 1.5"},
        Zug{"HalfToEven", 5, 10, {1, 1}, {2, 5}, Qt::LeftButton, true, 0.5f, 2, 5, "Pixel 2:5, Size: 0.5"},
        Zug{"Taller",
            100,
            50,
            {5, 5},
            {20, 100},
            Qt::LeftButton,
            true,
            2.0f,
            200,
            100,
            "Pixel 20:100, Size: 2.0"},
        Zug{"Negative",
            100,
            50,
            {5, 5},
            {-20, -10},
            Qt::LeftButton,
            true,
            -0.2f,
            -20,
            -10,
            "Pixel -20:-10, Size: -0.2"},
        Zug{"PressInColumn0", 100, 50, {0, 5}, {150, 50}, Qt::LeftButton, false, 0, 0, 0, ""},
        Zug{"PressInRow0", 100, 50, {5, 0}, {150, 50}, Qt::LeftButton, false, 0, 0, 0, ""},
        Zug{"WithoutLeftButton", 100, 50, {5, 5}, {150, 50}, Qt::RightButton, false, 0, 0, 0, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Farolook, MarginsSpareTheColumnAndRowNextToASmallerPicture) {
    Laden(Datei("k.c", beispiel::kCompressed));
    Druecken(form.TheImage, 1, 1);
    Ziehen(form.TheImage, 40, 10);  // factor 10: 40 x 20
    EXPECT_EQ(Bild(39, 19), kBlau);
    // The factor refers to the loaded size, not to the one on screen: 8 / 4 = 2 beats 2 / 2 = 1,
    // although the picture stood at 40 x 20 before.
    Ziehen(form.TheImage, 8, 2);  // factor 2: 8 x 4
    EXPECT_EQ(form.ZielRect.Right, 8);
    EXPECT_EQ(form.ZielRect.Bottom, 4);
    EXPECT_EQ(Bild(7, 3), kBlau);  // the picture itself
    EXPECT_EQ(Bild(8, 0), kRot);   // column ZielRect.Right keeps the larger picture
    EXPECT_EQ(Bild(8, 4), kRot);
    EXPECT_EQ(Bild(5, 4), kRot);  // row ZielRect.Bottom too
    EXPECT_EQ(Bild(9, 0), clRandFarbe);
    EXPECT_EQ(Bild(5, 5), clRandFarbe);
    EXPECT_EQ(Bild(20, 15), clRandFarbe);
    const QImage& flaeche = form.TheImage->Surface();
    // The margin colour again, written with red first as QImage delivers it, since the loop reads
    // the surface directly. Misses are counted, so a fault gives one message and not one for each
    // pixel.
    const QRgb rand = qRgb(0x34, 0x47, 0x5A);
    int falsch = 0;
    for (int y = 0; y < flaeche.height(); ++y)
        for (int x = 0; x < flaeche.width(); ++x)
            if ((x > 8 || y > 4) && flaeche.pixel(x, y) != rand) ++falsch;
    EXPECT_EQ(falsch, 0) << "pixels beyond the spared column and row that are not margin";

    // Behind the top-left corner: nothing of the picture stays, the margins cover the area.
    Ziehen(form.TheImage, -1, -1);
    // Of -1 / 4 = -0.25 and -1 / 2 = -0.5 the larger is -0.25. The text rounds it away from zero
    // to -0.3, whereas the target rounds halves to even, so the two rules must not be merged.
    EXPECT_EQ(form.PanelText(2), "Pixel -1:-1, Size: -0.3");
    EXPECT_EQ(form.ZielRect.Right, -1);
    EXPECT_EQ(form.ZielRect.Bottom, 0);  // -0.5 to the even 0
    EXPECT_EQ(Bild(0, 0), clRandFarbe);
    EXPECT_EQ(Bild(8, 0), clRandFarbe);
}

TEST_F(Farolook, ReleaseEndsTheDragAndDrawsOnceMore) {
    Laden(Datei("k.c", beispiel::kCompressed));
    Druecken(form.TheImage, 2, 1);
    // A foreign colour inside the picture works as a tell-tale: as long as it stands, nothing has
    // been drawn, and the next drawing wipes it out.
    form.TheImage->SetPixel(1, 1, 0x00123456);
    form.StretchCheck->setChecked(true);  // counts from the next drawing, not at once
    EXPECT_EQ(Bild(1, 1), 0x00123456u);
    // Any button coming up ends the drag, here the right one after a press with the left. Only X
    // is set to -1; Y keeps the row of the press.
    Loslassen(form.TheImage, 2, 1, Qt::RightButton);
    EXPECT_EQ(form.MausRunter.X, -1);
    EXPECT_EQ(form.MausRunter.Y, 1);
    EXPECT_EQ(Bild(1, 1), kGruen);
    Ziehen(form.TheImage, 40, 10);  // no drag after the release
    EXPECT_EQ(form.ZielRect.Right, 4);
}

TEST_F(Farolook, BeforeAnyLoadPressReportsWhiteAndDragDoesNothing) {
    Druecken(form.TheImage, 3, 4);
    EXPECT_EQ(form.PanelText(2), "Pixel 3:4 = [$00FFFFFF]  R:255 G:255 B:255 Palette: fehlt");
    Ziehen(form.TheImage, 150, 50);
    EXPECT_EQ(form.PanelText(2), "Pixel 3:4 = [$00FFFFFF]  R:255 G:255 B:255 Palette: fehlt");
    // With no picture loaded there is no size to scale, so the target stays empty and the text of
    // the press remains.
    EXPECT_EQ(form.ZielRect.Right, 0);
    EXPECT_EQ(form.PalImage->Pixel(8, 8), kWeiss);
    EXPECT_EQ(form.PalImage->Pixel(17, 8), kWeiss);  // nothing drawn yet

    Loslassen(form.TheImage, 3, 4);  // draws an empty picture and 256 white cells on silver
    EXPECT_EQ(form.PalImage->Pixel(8, 8), kWeiss);
    EXPECT_EQ(form.PalImage->Pixel(17, 8), kSilber);
    EXPECT_EQ(Bild(3, 4), kWeiss);
}

TEST_F(Farolook, EnlargedWindowDrawsAtTheNewSize) {
    Laden(Datei("k.c", beispiel::kCompressed));
    form.resize(1200, 900);
    // The surface has to grow with the widget; otherwise a pixel at (1000, 700) would lie outside
    // it.
    EXPECT_EQ(form.TheImage->Surface().size(), form.TheImage->size());
    EXPECT_EQ(Bild(1000, 700), clRandFarbe);  // new area drawn, not left white
    Druecken(form.TheImage, 3, 1);
    EXPECT_EQ(form.PanelText(2), "Pixel 3:1 = [$00F80000]  R:0 G:0 B:248 Palette[2]");
}

// After any resize the picture area shows what a fresh drawing at that size shows: nothing stays of the
// area a larger window showed.
TEST_F(Farolook, ResizesLeaveNoSeam) {
    // 700 rows are more than the 524 the area shows at first. At 1200 x 900 the area is 744 high
    // and shows them all; at 1000 x 760 it is 604 and cuts them again.
    const QString pfad = Komprimiert(40, 700, 8, [](int x, int y) { return (x / 8 + y / 50) % 5; });
    Laden(pfad);
    form.resize(1200, 900);
    form.resize(1000, 760);
    GeplanteDateiDialoge d;
    TForm1 frisch(d);
    frisch.show();
    // This window gets its final size before it loads, so its picture is drawn only there and
    // serves as the pattern to compare with.
    frisch.resize(1000, 760);
    d.Antwort(pfad);
    frisch.LadeButton->click();
    EXPECT_TRUE(form.TheImage->Surface() == frisch.TheImage->Surface());
    EXPECT_EQ(Bild(40, 600),
              clRandFarbe);  // the column beside the picture, in the area the large window added
}

// A file dropped onto the window loads as with the load button; of several the first; a drop without
// files is refused.
TEST_F(Farolook, DroppedFileLoadsAsTheLoadButtonWould) {
    const QString k = Datei("k.c", beispiel::kCompressed), p = Datei("p.c", beispiel::kPlain16);
    EXPECT_TRUE(ablegen::DateienAblegen(&form, {k, p}));
    EXPECT_EQ(form.PanelText(0), "4 x 2");
    EXPECT_EQ(form.windowTitle(), k);
    EXPECT_TRUE(form.PixListButton->isEnabled());
    EXPECT_EQ(Bild(0, 0), kRot);
    // Plain text is refused even if it spells the path of a file that exists. The caption still
    // names the first file, and the drops opened no dialog.
    EXPECT_FALSE(ablegen::TextAblegen(&form, p));
    EXPECT_EQ(form.windowTitle(), k);
    EXPECT_TRUE(dialoge.Gefragt().empty());
}

// A status text wider than its panel shows whole as the panel's tooltip, also when the window narrows.
TEST_F(Farolook, StatusTextWiderThanItsPanelIsTheTooltip) {
    Laden(Datei("k.c", beispiel::kCompressed));
    EXPECT_EQ(form.StaBar->Feld(0)->toolTip(), "");
    EXPECT_EQ(form.StaBar->Feld(2)->toolTip(), "");
    // At this width the third panel is too narrow for its text. The tooltip appears without a new
    // text being set, so it has to be worked out again on resize, and it goes away once the text
    // fits.
    form.resize(300, 680);
    EXPECT_EQ(form.StaBar->Feld(2)->toolTip(), "gelesene Zeilen: 15 Palette: 5 Einträge");
    EXPECT_EQ(form.PanelText(2), "gelesene Zeilen: 15 Palette: 5 Einträge");
    form.resize(920, 680);
    EXPECT_EQ(form.StaBar->Feld(2)->toolTip(), "");
}

TEST_F(Farolook, ListsAllPixelsOfALargePictureWithoutAnItemPerLine) {
    const QString pfad = Komprimiert(2048, 1024, 128, [](int x, int y) { return (x / 64 + y) % 7; });
    Laden(pfad);
    form.PixListButton->click();
    const auto& m = form.PxLiBoInhalt();
    ASSERT_EQ(m.rowCount(), 2097152);
    // The last line is 2048 * 1024 - 1 = 2097151. Its entry is (2047 / 64 + 1023) % 7 = (31 +
    // 1023) % 7 = 4.
    EXPECT_EQ(m.data(m.index(2097151), Qt::DisplayRole).toString(), "2047:1023 = 4");
    EXPECT_EQ(m.data(m.index(1000 * 2048 + 130), Qt::DisplayRole).toString(), "130:1000 = 1");
    // Read after the direct queries above, so that the difference holds just what scrolling and
    // painting ask for. Staying under 1000 requests shows that the view does not walk through two
    // million lines.
    const long vorher = m.Anfragen();
    form.PxLiBo->scrollTo(m.index(1500000));
    form.grab();  // paints the visible lines
    EXPECT_GT(m.Anfragen(), vorher);
    EXPECT_LT(m.Anfragen() - vorher, 1000);
}

}  // namespace

// Makes the README picture: run with
//   build/tests/farolook_test --gtest_also_run_disabled_tests --gtest_filter='*ReadmeBild*'
TEST(Readme, DISABLED_ReadmeBild) {
    auto* app = static_cast<TApplication*>(QApplication::instance());
    ASSERT_TRUE(app->StilSetzen("Cyan Night"));
    QTemporaryDir ordner;
    GeplanteDateiDialoge dialoge;
    TForm1 form(dialoge);
    form.show();
    // Rings of a 48-colour ramp from deep blue over cyan to warm white.
    std::vector<TColor> palette;
    for (int i = 0; i < 48; ++i) {
        // t runs from 0 to 1, which takes the ramp from (0, 60, 120) to (255, 250, 240) in red,
        // green and blue. Red sits in the low byte.
        const double t = i / 47.0;
        const int r = int(255 * t * t), g = int(60 + 190 * t), b = int(120 + 120 * (1 - (1 - t) * (1 - t)));
        palette.push_back(TColor(r) | TColor(g) << 8 | TColor(b) << 16);
    }
    const int dX = 420, dY = 300;
    std::vector<int> indizes;
    for (int y = 0; y < dY; ++y)
        for (int x = 0; x < dX; ++x) {
            // Distance from (150, 120) gives the rings and the sine term bends them. Folding at 94
            // makes the index run down and up again: d = 0 gives 47, d = 47 gives 0, d = 94 gives
            // 47. For d from 0 upwards it stays within the 48 colours, without a jump between
            // rings.
            const double d =
                std::hypot(x - 150.0, y - 120.0) / 6.0 + 8 * std::sin(x / 40.0) * std::cos(y / 33.0);
            indizes.push_back(int(std::fabs(std::fmod(d, 94.0) - 47.0)));
        }
    const QString pfad = ordner.filePath("ringe.c");
    testquelle::PaletteDateiSchreiben(pfad.toStdString(), "ringe", 48, 0, dX, dY, palette, indizes, true);
    dialoge.Antwort(pfad);
    form.LadeButton->click();
    form.PixListButton->click();
    form.PxLiBo->scrollTo(form.PxLiBo->model()->index(dX * 120 + 150, 0));
    Druecken(form.TheImage, 150, 120);
    QApplication::processEvents();
    // Loading put the full path into the caption; this replaces the temporary folder's name before
    // the window is grabbed.
    form.setWindowTitle("ringe.c");
    const QString ziel = QString(FARO_TEST_SOURCE_DIR) + "/../docs/farolook.png";
    // Saving does not create folders, so the target folder is made first.
    QDir().mkpath(QFileInfo(ziel).path());
    ASSERT_TRUE(form.grab().save(ziel));
}
