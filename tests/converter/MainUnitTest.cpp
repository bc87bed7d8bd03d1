// Farolin's window through its handlers and real input events, on pictures made at run time.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <vector>

#include "common/FarbTexte.h"
#include "converter/MainUnit.h"
#include "platform/AppShell.h"
#include "platform/PalettenStreifen.h"
#include "tests/hilfe/Ablegen.h"
#include "tests/hilfe/GeplanteDateiDialoge.h"
#include "tests/hilfe/Passprobe.h"

// Readable QString values in failure messages.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

TColor AlsTColor(QRgb p) {
    return TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16;
}
QRgb AlsQRgb(TColor c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Vertical stripes of equal width, one per colour.
QImage Streifen(int w, int h, const std::vector<TColor>& farben) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, AlsQRgb(farben[std::size_t(x * int(farben.size()) / w)]));
    return img;
}

// A smooth picture with many colours.
QImage Verlauf(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) * 127 / (w + h)));
    return img;
}

QByteArray DateiInhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where a cell of the palette strip lies on a strip of W x H, from the strip's one home; the test
// PaletteStripCellsAtTheDesignSize holds it against fixed places.
QRect StreifenZelle(int k, int W = 830, int H = 56) {
    return StreifenZellen(QSize(W, H))[std::size_t(k)];
}

// While it lives, the process may write files of at most `bytes` bytes: a write beyond fails half way, as
// on a full disk.
class DateiGrenze {
  public:
    explicit DateiGrenze(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &alt_);
        rlimit grenze = alt_;
        grenze.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
    }
    ~DateiGrenze() {
        setrlimit(RLIMIT_FSIZE, &alt_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

  private:
    rlimit alt_{};
};

class Farolin : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        altAnzeige = TApplication::SetFehlerAnzeige([this](const QString& t) { fehler << t; });
        form = std::make_unique<TMainForm>(dialoge);
        form->show();
    }
    void TearDown() override {
        form.reset();
        TApplication::SetFehlerAnzeige(altAnzeige);
    }

    QString Pfad(const QString& name) const { return ordner.filePath(name); }
    QString Datei(const QString& name, const QImage& img, const char* format = nullptr) {
        const QString p = Pfad(name);
        EXPECT_TRUE(img.save(p, format)) << p.toStdString();
        return p;
    }
    // "Bild laden" with the dialog answering pfad.
    void Laden(const QString& pfad) {
        dialoge.Antwort(pfad);
        QTest::mouseClick(form->LadeButton, Qt::LeftButton);
    }
    void Umwandeln() { QTest::mouseClick(form->WandelButton, Qt::LeftButton); }
    // Clicks on the item's indicator, where a radio button takes the click.
    static void Waehlen(TRadioGroup* g, int i) {
        QRadioButton* k = g->Item(i);
        QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(6, k->height() / 2));
    }
    void CSpeichern(const QString& pfad) {
        dialoge.Antwort(pfad);
        QTest::mouseClick(form->SpeicherButton, Qt::LeftButton);
    }
    TColor Knopfflaeche() const { return AlsTColor(form->TheImage->Farbe(clBtnFace).rgb()); }
    TColor Eintrag(int i) const { return TripleToColor(form->Palette.data() + 4 * i); }

    QTemporaryDir ordner;
    GeplanteDateiDialoge dialoge;
    std::unique_ptr<TMainForm> form;
    QStringList fehler;
    TApplication::FehlerAnzeige altAnzeige;
};

TEST_F(Farolin, ControlsAtTheirDesignPlacesWithCaptionsAndDefaults) {
    TMainForm& f = *form;
    EXPECT_EQ(f.windowTitle(), "Bilder reduzieren und zu C-Quellen machen");
    EXPECT_EQ(f.size(), QSize(834, 705));
    EXPECT_EQ(f.font().pixelSize(), 10);
    EXPECT_EQ(f.FaEd->font().pixelSize(), 13);

    const struct {
        QWidget* w;
        QRect r;
    } orte[] = {
        {f.TheImage, {0, 0, 834, 526}},        {f.PalBox, {0, 526, 834, 72}},
        {f.PalImage, {2, 14, 830, 56}},        {f.Panel1, {0, 598, 834, 84}},
        {f.StaBar, {0, 682, 834, 23}},         {f.LadeButton, {6, 6, 91, 25}},
        {f.BMPButton, {6, 36, 91, 25}},        {f.CfRadio, {102, 6, 85, 73}},
        {f.SpeicherButton, {312, 12, 91, 25}}, {f.ColoRadio, {408, 9, 160, 34}},
        {f.WasRadio, {408, 48, 160, 31}},      {f.FaEd, {574, 15, 59, 24}},
        {f.FaUD, {635, 12, 14, 24}},           {f.WandelButton, {574, 42, 75, 37}},
        {f.GroupBox1, {312, 41, 91, 37}},      {f.ImgName, {6, 13, 79, 20}},
        {f.HollowGroup, {192, 6, 115, 49}},    {f.LeereFarbe, {192, 56, 115, 22}},
    };
    for (const auto& o : orte) EXPECT_EQ(o.w->geometry(), o.r) << o.w->metaObject()->className();
    EXPECT_EQ(f.PalImage->Surface().size(), QSize(830, 56));

    EXPECT_EQ(f.LadeButton->text(), "Bild laden");
    EXPECT_EQ(f.BMPButton->text(), "als BMP speichern");
    EXPECT_EQ(f.SpeicherButton->text(), "C speichern");
    EXPECT_EQ(f.WandelButton->text(), "Umwandeln");
    EXPECT_EQ(f.PalBox->title(), "Paletten-Einträge");
    EXPECT_EQ(f.GroupBox1->title(), "C name");
    EXPECT_EQ(f.ImgName->text(), "img");
    EXPECT_EQ(f.FaEd->text(), "3");
    EXPECT_EQ(f.LeereFarbe->text(), "Farbe fehlt noch");
    EXPECT_EQ(f.LeereFarbe->Color(), 0xFF00FFu);
    EXPECT_EQ((std::vector<int>{f.FaUD->Min(), f.FaUD->Max(), f.FaUD->Position()}),
              (std::vector<int>{3, 255, 3}));

    const struct {
        TRadioGroup* g;
        QString titel;
        QStringList items;
        int index;
    } gruppen[] = {
        {f.CfRadio, "C Format", {"plain 16 Bit", "compressed", "plain 8"}, 1},
        {f.ColoRadio, "Anzahl Farben", {"frei", "48", "112", "240"}, 1},
        {f.WasRadio, "was anzeigen", {"Original", "Gewandelt"}, 0},
        {f.HollowGroup, "leere Farbe", {"mit Maus wählen", "keine"}, 0},
    };
    for (const auto& g : gruppen) {
        EXPECT_EQ(g.g->title(), g.titel);
        QStringList items;
        for (int i = 0; i < g.g->Count(); ++i) items << g.g->Item(i)->text();
        EXPECT_EQ(items, g.items);
        EXPECT_EQ(g.g->ItemIndex(), g.index) << g.titel.toStdString();
    }
    // Four columns in one row, two columns in one row.
    EXPECT_EQ(f.ColoRadio->Item(0)->y(), f.ColoRadio->Item(3)->y());
    EXPECT_LT(f.ColoRadio->Item(2)->x(), f.ColoRadio->Item(3)->x());
    EXPECT_EQ(f.WasRadio->Item(0)->y(), f.WasRadio->Item(1)->y());

    EXPECT_EQ(f.Panel(0), "kein Bild geladen");
    EXPECT_TRUE(f.SpeicherButton->isEnabled());
    EXPECT_TRUE(f.Urname.isEmpty());
    EXPECT_EQ(f.Bsel, 0);
    EXPECT_EQ(f.IDHollow, 0xF81F);
    EXPECT_FALSE(f.istKonvertiert);
    EXPECT_EQ(f.KonversionsBits, 0);
    EXPECT_TRUE(f.UrBmp.Empty() && f.ArbBmp.Empty() && f.ZielBmp.Empty());

    EXPECT_EQ(f.BildOpenDialog.Filter,
              "Bilder (*.bmp;*.jpg;*.jpeg;*.ico)|*.bmp;*.jpg;*.jpeg;*.ico|alles (*.*)|*.*");
    EXPECT_EQ(f.BildOpenDialog.DefaultExt, "");
    EXPECT_EQ(f.BmpSaveDialog.Filter, "Bitmap (*.BMP)|*.BMP|alles (*.*)|*.*");
    EXPECT_EQ(f.BmpSaveDialog.DefaultExt, "bmp");
    EXPECT_EQ(f.CSaveDialog.Filter, "C Dateien (*.c)|*.c|alles (*.*)|*.*");
    EXPECT_EQ(f.CSaveDialog.DefaultExt, "c");
    EXPECT_TRUE(f.CSaveDialog.OverwritePrompt);
    EXPECT_TRUE(f.CSaveDialog.ShowHidden);
}

TEST_F(Farolin, ControlsKeepTheWindowFontUnderTheStyle) {
    const passprobe::StilZurueck zurueck;
    ASSERT_TRUE(static_cast<TApplication*>(qApp)->StilSetzen("Cyan Dusk"));
    GeplanteDateiDialoge d;
    TMainForm f(d);
    f.show();
    for (QWidget* w : std::initializer_list<QWidget*>{f.CfRadio->Item(0), f.HollowGroup->Item(0), f.ImgName,
                                                      f.LadeButton, f.LeereFarbe})
        EXPECT_EQ(w->font().pixelSize(), 10) << w->metaObject()->className();
    EXPECT_EQ(f.FaEd->font().pixelSize(), 13);
    EXPECT_LE(f.CfRadio->Item(0)->sizeHint().width(), f.CfRadio->Item(0)->width());  // "plain 16 Bit" fits
}

// The test runs where fontconfig knows no font: what the window shows is the font it carries.
TEST_F(Farolin, EveryCaptionFitsItsControlInTheCarriedFont) {
    passprobe::FensterPasst<TMainForm>(
        "Cyan Dusk", [](TMainForm& f) { return f.CfRadio->Item(0); },
        [](TMainForm& f) {
            f.LeereFarbe->setText("HOLLOW = 255");  // the widest text the panel takes
            EXPECT_EQ(passprobe::ZuEng(&f), "");
        });
}

TEST_F(Farolin, TabOrderWithOneStopPerRadioGroup) {
    TMainForm& f = *form;
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.LadeButton->setFocus();
    std::vector<QWidget*> reihe{QApplication::focusWidget()};
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reihe.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> erwartet{
        f.LadeButton,        f.BMPButton, f.CfRadio->Item(1), f.SpeicherButton, f.ColoRadio->Item(1),
        f.WasRadio->Item(0), f.FaEd,      f.WandelButton,     f.ImgName,        f.HollowGroup->Item(0),
        f.LadeButton};
    EXPECT_EQ(reihe, erwartet);
}

// Enter, Return and the keypad's Enter press the focused button as Space does; other keys and Enter with
// a modifier do not, and Enter in the C name edit presses nothing.
TEST_F(Farolin, EnterPressesTheFocusedButton) {
    TMainForm& f = *form;
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const QString bild = Datei("e.bmp", Streifen(12, 8, {0x3060F0, 0xF0C020}), "BMP");
    const struct {
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        bool drueckt;
    } faelle[] = {{Qt::Key_Return, {}, true},
                  {Qt::Key_Enter, Qt::KeypadModifier, true},
                  {Qt::Key_Space, {}, true},
                  {Qt::Key_Return, Qt::ControlModifier, false},
                  {Qt::Key_A, {}, false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(QKeySequence(fall.taste | fall.mit).toString().toStdString());
        const std::size_t vorher = dialoge.Gefragt().size();
        if (fall.drueckt) dialoge.Antwort(bild);
        f.LadeButton->setFocus();
        QTest::keyClick(f.LadeButton, fall.taste, fall.mit);
        EXPECT_EQ(dialoge.Gefragt().size(), vorher + (fall.drueckt ? 1 : 0));
    }
    EXPECT_EQ(f.Urname, bild);
    f.WandelButton->setFocus();
    QTest::keyClick(f.WandelButton, Qt::Key_Return);
    EXPECT_TRUE(f.istKonvertiert);
    EXPECT_EQ(QApplication::focusWidget(), f.WandelButton);
    const std::size_t gefragt = dialoge.Gefragt().size();
    f.ImgName->setFocus();
    QTest::keyClick(f.ImgName, Qt::Key_Return);
    EXPECT_EQ(dialoge.Gefragt().size(), gefragt);
}

TEST_F(Farolin, LoadOfEachKind) {
    const struct {
        const char* name;
        const char* format;
        bool genau;  // lossless: the picture area shows the file's pixels
    } arten[] = {
        {"a.bmp", "BMP", true}, {"b.jpg", "JPG", false}, {"c.jpeg", "JPG", false}, {"d.ico", "ICO", true}};
    const QImage bild = Streifen(24, 16, {0x0000FF, 0x00FF00, 0xFF0000});
    for (const auto& a : arten) {
        SCOPED_TRACE(a.name);
        const QString p = Datei(a.name, bild, a.format);
        Laden(p);
        EXPECT_EQ(form->Panel(0), "Bild: " + p + " 24x16");
        EXPECT_EQ(form->windowTitle(), p);
        EXPECT_EQ(form->Urname, p);
        const QString cName = QString(a.name).left(1);
        EXPECT_EQ(form->ImgName->text(), cName);
        EXPECT_EQ(form->CSaveDialog.FileName, cName + ".c");
        EXPECT_EQ(form->Bsel, 1);
        EXPECT_FALSE(form->SpeicherButton->isEnabled());
        EXPECT_EQ(form->UrBmp.Width(), 24);
        EXPECT_EQ(form->ArbBmp.Width(), 24);
        EXPECT_EQ(form->ZielBmp.Height(), 16);
        if (a.genau) {
            EXPECT_EQ(form->TheImage->Pixel(0, 0), 0x0000FFu);    // red
            EXPECT_EQ(form->TheImage->Pixel(23, 15), 0xFF0000u);  // blue
        }
        EXPECT_EQ(form->TheImage->Pixel(24, 0), Knopfflaeche());
        EXPECT_EQ(form->TheImage->Pixel(833, 525), Knopfflaeche());
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
}

// A path reaches the caption and panel 0 as it is: no markup, no modified mark.
TEST_F(Farolin, PathsShowAsTheyAre) {
    const QString p = Datei("<b>x<b> &amp;[*].bmp", Streifen(4, 2, {0x0000FF}), "BMP");
    Laden(p);
    EXPECT_EQ(form->Panel(0), "Bild: " + p + " 4x2");
    for (const QLabel* panel : form->StaBar->findChildren<QLabel*>())
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    form->winId();
    EXPECT_EQ(form->windowHandle()->title(), p);
}

TEST_F(Farolin, CNameAndPresetFileNameFollowTheFile) {
    const QImage bild = Verlauf(8, 8);
    const struct {
        QString datei;
        QString cName;
        bool abgelehnt;
    } faelle[] = {
        {"Straße 2.bmp", "Strasse 2", false},
        {"Bäume.Übersicht.jpg", "Baeume", false},
        {".bild.bmp", ".bild.bmp", false},
        {"ohnepunkt", "ohnepunkt", true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei.toStdString());
        Laden(Datei(f.datei, bild, f.datei.endsWith("jpg") ? "JPG" : "BMP"));
        EXPECT_EQ(form->ImgName->text(), f.cName);
        EXPECT_EQ(form->CSaveDialog.FileName, f.cName + ".c");
        EXPECT_EQ(form->Bsel, 1);
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
}

// Both save dialogs open in the loaded picture's folder and propose its C name, the C save with ".c", the
// BMP save with ".bmp"; a failed read leaves them as they were.
TEST_F(Farolin, SaveDialogsProposeThePicturesFolderAndCName) {
    ASSERT_TRUE(QDir(ordner.path()).mkdir("Fotos"));
    const QString bild = Datei("Fotos/Bäume_2.bmp", Verlauf(8, 8), "BMP");
    Laden(bild);
    Umwandeln();
    dialoge.Antwort(std::nullopt);
    QTest::mouseClick(form->SpeicherButton, Qt::LeftButton);
    dialoge.Antwort(std::nullopt);
    QTest::mouseClick(form->BMPButton, Qt::LeftButton);
    ASSERT_EQ(dialoge.Gefragt().size(), 3u);
    const DialogOptionen& c = dialoge.Gefragt()[1];
    const DialogOptionen& b = dialoge.Gefragt()[2];
    EXPECT_EQ(c.FileName, "Baeume_2.c");
    EXPECT_EQ(b.FileName, "Baeume_2.bmp");
    EXPECT_EQ(c.InitialDir, Pfad("Fotos"));
    EXPECT_EQ(b.InitialDir, Pfad("Fotos"));
    EXPECT_EQ(dialoge.Gefragt()[0].InitialDir, "");  // the open dialog keeps the platform's folder

    QFile kaputt(Pfad("kaputt.bmp"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("BM kein Bild");
    kaputt.close();
    Laden(Pfad("kaputt.bmp"));
    EXPECT_EQ(form->BmpSaveDialog.FileName, "Baeume_2.bmp");
    EXPECT_EQ(form->CSaveDialog.InitialDir, Pfad("Fotos"));

    // Taken as it stands for a BMP named as its C name, the proposal is the loaded picture itself: that
    // save writes nothing.
    const QString selbst = Datei("Fotos/Baum.bmp", Verlauf(8, 8), "BMP");
    const QByteArray vorher = DateiInhalt(selbst);
    Laden(selbst);
    Umwandeln();
    dialoge.Antwort(QDir(form->BmpSaveDialog.InitialDir).filePath(form->BmpSaveDialog.FileName));
    QTest::mouseClick(form->BMPButton, Qt::LeftButton);
    EXPECT_EQ(form->Panel(1), "nichts gespeichert: \"" + selbst + "\" ist das geladene Bild");
    EXPECT_EQ(DateiInhalt(selbst), vorher);
}

TEST_F(Farolin, UpperCaseExtensionIsRefusedWithTheTextAt10_30) {
    const QString erst =
        Datei("erst.bmp", Streifen(40, 20, {0xF0E0C0}), "BMP");  // light: the text stands out
    Laden(erst);
    const QString foto = Datei("foto.JPG", Verlauf(8, 8), "JPG");
    Laden(foto);

    EXPECT_EQ(form->ImgName->text(), "foto");
    EXPECT_EQ(form->CSaveDialog.FileName, "foto.c");
    EXPECT_EQ(form->windowTitle(), foto);
    EXPECT_EQ(form->Urname, foto);
    EXPECT_EQ(form->Panel(0), "Bild: " + foto + " 40x20");  // the new path with the size still held
    EXPECT_EQ(form->UrBmp.Width(), 40);
    EXPECT_EQ(form->Bsel, 1);
    EXPECT_TRUE(fehler.isEmpty());

    // The text is drawn in black from (10, 30) on, over the picture and the area beside it.
    QRect text;
    const QImage& s = form->TheImage->Surface();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (qGray(s.pixel(x, y)) < 160) text |= QRect(x, y, 1, 1);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), 10);
    EXPECT_LE(text.left(), 12);
    EXPECT_GE(text.top(), 30);
    EXPECT_LE(text.top(), 34);
    EXPECT_GT(text.width(), 200);  // the quoted path and " kann ich noch nicht laden."
    EXPECT_LT(text.height(), 20);

    form->resize(900, 705);  // the next drawing replaces it
    EXPECT_EQ(form->TheImage->Pixel(text.left() + 50, text.center().y()), Knopfflaeche());
}

// Over a dark picture the refusal text stands on its white box; the picture beside the box stays.
TEST_F(Farolin, RefusalTextReadsOverADarkPicture) {
    Laden(Datei("dunkel.bmp", Streifen(600, 100, {0x000000}), "BMP"));
    Laden(Datei("foto.JPG", Verlauf(8, 8), "JPG"));
    TImage& b = *form->TheImage;
    EXPECT_EQ(b.Pixel(8, 28), 0xFFFFFFu);  // the box's corner, 2 pixels before the text
    EXPECT_EQ(b.Pixel(9, 33), 0xFFFFFFu);
    EXPECT_EQ(b.Pixel(5, 30), 0u);  // the picture beside the box
    int schwarz = 0;
    for (int y = 30; y < 44; ++y)
        for (int x = 10; x < 200; ++x) schwarz += qGray(AlsQRgb(b.Pixel(x, y))) < 60;
    EXPECT_GT(schwarz, 100);
}

// A file dropped onto the window loads as with the load button; of several the first; a drop without
// files is refused.
TEST_F(Farolin, DroppedFileLoadsAsTheLoadButtonWould) {
    const QString a = Datei("a.bmp", Streifen(24, 16, {0x0000FF}), "BMP");
    const QString b = Datei("b.bmp", Streifen(8, 8, {0x00FF00}), "BMP");
    EXPECT_TRUE(ablegen::DateienAblegen(form.get(), {a, b}));
    EXPECT_EQ(form->Urname, a);
    EXPECT_EQ(form->Panel(0), "Bild: " + a + " 24x16");
    EXPECT_EQ(form->ImgName->text(), "a");
    EXPECT_EQ(form->windowTitle(), a);
    EXPECT_EQ(form->TheImage->Pixel(0, 0), 0x0000FFu);
    EXPECT_FALSE(ablegen::TextAblegen(form.get(), b));
    EXPECT_EQ(form->Urname, a);
    EXPECT_TRUE(dialoge.Gefragt().empty());
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
}

// A dropped file that the load would refuse or cannot read changes nothing: picture, state, C name and
// preset file names stay; a refused one shows the load's refusal text over the picture, one that cannot
// be read the error box naming it.
TEST_F(Farolin, RefusedOrUnreadableDropChangesNothing) {
    TMainForm& f = *form;
    const QString a = Datei("a.bmp", Streifen(24, 16, {0xF0E0C0}), "BMP");
    Laden(a);
    Umwandeln();
    auto schreiben = [this](const char* name, const char* inhalt) {
        QFile d(Pfad(name));
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(inhalt);
        return Pfad(name);
    };
    const struct {
        QString pfad;
        bool abgelehnt;  // refused by its extension, else unreadable
    } faelle[] = {{schreiben("a.c", "const unsigned short int a [] = {\n"), true},
                  {Datei("GROSS.BMP", Verlauf(8, 8), "BMP"), true},
                  {schreiben("kaputt.bmp", "BM kein Bild"), false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.pfad.toStdString());
        fehler.clear();
        const QImage vorher = f.TheImage->Surface();
        EXPECT_TRUE(ablegen::DateienAblegen(&f, {fall.pfad}));
        EXPECT_EQ(f.Urname, a);
        EXPECT_EQ(f.ImgName->text(), "a");
        EXPECT_EQ(f.CSaveDialog.FileName, "a.c");
        EXPECT_EQ(f.BmpSaveDialog.FileName, "a.bmp");
        EXPECT_EQ(f.windowTitle(), a);
        EXPECT_EQ(f.Panel(0), "Bild: " + a + " 24x16");
        EXPECT_TRUE(f.istKonvertiert);
        EXPECT_EQ(f.Bsel, kBselGewandelt);
        EXPECT_TRUE(f.SpeicherButton->isEnabled());
        EXPECT_EQ(f.UrBmp.Width(), 24);
        EXPECT_EQ(f.ZielBmp.Format(), PixelFormat::pf8bit);
        if (fall.abgelehnt) {
            EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
            EXPECT_NE(f.TheImage->Surface(), vorher);                           // the refusal text
            EXPECT_EQ(f.TheImage->Pixel(5, 5), AlsTColor(vorher.pixel(5, 5)));  // the picture beside it stays
        } else {
            ASSERT_EQ(fehler.size(), 1);
            EXPECT_TRUE(fehler[0].contains(fall.pfad)) << fehler[0].toStdString();
            EXPECT_EQ(f.TheImage->Surface(), vorher);
        }
        f.BildOeffnen(a);  // a clean picture area for the next drop
        Umwandeln();
    }
    EXPECT_EQ(dialoge.Gefragt().size(), 1u);  // only the first load asked
}

// With the real dialogs: a BMP saved under a name without extension gets ".bmp" and loads again.
TEST_F(Farolin, BmpSavedWithoutExtensionLoadsAgain) {
    QtDateiDialoge echte;
    TMainForm f(echte);
    f.BildOeffnen(Datei("v.bmp", Verlauf(37, 23), "BMP"));
    f.WandelButtonClick();
    f.BmpSaveDialog.FileName = Pfad("coffee16");
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            static_cast<QDialog*>(d)->accept();
    });
    f.BMPButtonClick();
    ASSERT_TRUE(QFileInfo::exists(Pfad("coffee16.bmp")));
    f.BildOeffnen(Pfad("coffee16.bmp"));
    EXPECT_EQ(f.Panel(0), "Bild: " + Pfad("coffee16.bmp") + " 37x23");
    EXPECT_EQ(f.Bsel, kBselOriginal);
    EXPECT_EQ(f.TheImage->Pixel(5, 5), f.ZielBmp.Pixel(5, 5));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
}

// A status text wider than its panel shows whole as the panel's tooltip; a text that fits has none.
TEST_F(Farolin, StatusTextWiderThanItsPanelIsTheTooltip) {
    Laden(Datei("zwei.bmp", Streifen(30, 20, {0x3060F0, 0xF0C020}), "BMP"));
    Umwandeln();
    EXPECT_EQ(form->StaBar->Feld(1)->toolTip(), "");
    QTest::mouseClick(form->PalImage, Qt::LeftButton, {}, StreifenZelle(1).center());
    ASSERT_TRUE(form->Panel(1).startsWith(" Palette[1] R:"));
    EXPECT_EQ(form->Panel(1), form->StaBar->Feld(1)->text());  // the panel keeps the whole text
    EXPECT_EQ(form->StaBar->Feld(1)->toolTip(), form->Panel(1));
    Umwandeln();
    EXPECT_EQ(form->StaBar->Feld(1)->toolTip(), "");
}

TEST_F(Farolin, FailedReadStopsTheLoadAndNamesTheFile) {
    Laden(Datei("gut.bmp", Streifen(30, 20, {0x102030, 0xC0A080}), "BMP"));
    Umwandeln();
    ASSERT_TRUE(form->istKonvertiert);
    const Bitmap ur = form->UrBmp, arb = form->ArbBmp, ziel = form->ZielBmp;
    const QString panel0 = form->Panel(0), titel = form->windowTitle();

    const QString kaputt = Pfad("kaputt.bmp");
    QFile f(kaputt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM kein Bild");
    f.close();
    Laden(kaputt);

    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains(kaputt)) << fehler[0].toStdString();
    for (const char* englisch : {"Unable", "image", "data", "read"})  // Qt's reason, if any, is German
        EXPECT_FALSE(fehler[0].contains(englisch)) << fehler[0].toStdString();
    EXPECT_FALSE(form->istKonvertiert);
    EXPECT_EQ(form->Bsel, 0);
    EXPECT_FALSE(form->SpeicherButton->isEnabled());
    EXPECT_EQ(form->KonversionsBits, 0);
    EXPECT_EQ(form->Urname, kaputt);
    EXPECT_EQ(form->Panel(0), panel0);
    EXPECT_EQ(form->windowTitle(), titel);
    EXPECT_EQ(form->ImgName->text(), "gut");
    EXPECT_EQ(form->CSaveDialog.FileName, "gut.c");
    for (const auto& [jetzt, vorher] :
         {std::pair{&form->UrBmp, &ur}, {&form->ArbBmp, &arb}, {&form->ZielBmp, &ziel}}) {
        EXPECT_EQ(jetzt->Format(), vorher->Format());
        EXPECT_EQ(jetzt->Width(), vorher->Width());
        EXPECT_EQ(jetzt->Pixel(29, 19), vorher->Pixel(29, 19));
    }
    // The picture area keeps its content until it is redrawn, which then shows nothing.
    EXPECT_EQ(form->TheImage->Pixel(0, 0), form->ZielBmp.Pixel(0, 0));
    form->resize(850, 705);
    EXPECT_EQ(form->TheImage->Pixel(0, 0), Knopfflaeche());
}

TEST_F(Farolin, MouseMoveShowsThePositionAlsoBeforeAnyLoad) {
    QTest::mouseMove(form->TheImage, QPoint(12, 34));
    EXPECT_EQ(form->Panel(1), "12:34");
    Laden(Datei("m.bmp", Verlauf(10, 10), "BMP"));
    QTest::mouseMove(form->TheImage, QPoint(500, 3));
    EXPECT_EQ(form->Panel(1), "500:3");
}

TEST_F(Farolin, IconTransparencyShowsTheEarlierPicture) {
    const QImage gross = Verlauf(40, 30);
    Laden(Datei("gross.bmp", gross, "BMP"));
    QImage ikone(16, 16, QImage::Format_ARGB32);
    ikone.fill(Qt::transparent);
    QPainter(&ikone).fillRect(4, 4, 8, 8, QColor(255, 0, 0));
    Laden(Datei("klein.ico", ikone, "ICO"));
    ASSERT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();

    EXPECT_EQ(form->UrBmp.Width(), 16);
    EXPECT_EQ(form->UrBmp.Pixel(8, 8), 0x0000FFu);                     // the icon's red
    EXPECT_EQ(form->UrBmp.Pixel(1, 2), AlsTColor(gross.pixel(1, 2)));  // the earlier picture
    EXPECT_EQ(form->UrBmp.Pixel(15, 15), AlsTColor(gross.pixel(15, 15)));
    EXPECT_EQ(form->TheImage->Pixel(1, 2), AlsTColor(gross.pixel(1, 2)));
    EXPECT_EQ(form->TheImage->Pixel(20, 2), Knopfflaeche());  // only the icon's size is shown
}

TEST_F(Farolin, StateMovesOfLoadConvertShowAndNextLoad) {
    TMainForm& f = *form;
    Umwandeln();  // nothing chosen yet: nothing happens
    EXPECT_FALSE(f.istKonvertiert);
    EXPECT_EQ(f.Panel(1), "");

    const QImage bild = Streifen(30, 20, {0x2040C0, 0xE0E020});
    Laden(Datei("s.bmp", bild, "BMP"));
    EXPECT_EQ(f.Bsel, 1);
    EXPECT_FALSE(f.istKonvertiert);

    Umwandeln();
    EXPECT_TRUE(f.istKonvertiert);
    EXPECT_EQ(f.Bsel, 3);
    EXPECT_EQ(f.WasRadio->ItemIndex(), 1);
    EXPECT_TRUE(f.SpeicherButton->isEnabled());
    EXPECT_TRUE(f.WandelButton->isEnabled());
    EXPECT_EQ(f.KonversionsBits, 48);
    EXPECT_EQ(f.Panel(1), " Colors= 2");
    EXPECT_EQ(f.ZielBmp.Format(), PixelFormat::pf8bit);
    EXPECT_EQ(f.TheImage->Pixel(0, 0), f.ZielBmp.Pixel(0, 0));
    EXPECT_EQ(f.TheImage->Pixel(29, 19), f.ZielBmp.Pixel(29, 19));
    EXPECT_EQ(f.TheImage->Pixel(30, 0), Knopfflaeche());
    const std::array<std::uint8_t, 1024> palette = f.Palette;

    Waehlen(f.WasRadio, 0);
    EXPECT_EQ(f.Bsel, 1);
    EXPECT_EQ(f.TheImage->Pixel(0, 0), AlsTColor(bild.pixel(0, 0)));
    EXPECT_TRUE(f.istKonvertiert);
    Waehlen(f.WasRadio, 1);
    EXPECT_EQ(f.Bsel, 3);
    EXPECT_EQ(f.TheImage->Pixel(0, 0), f.ZielBmp.Pixel(0, 0));

    Umwandeln();  // again from the loaded picture: the same palette
    EXPECT_EQ(f.Palette, palette);

    const TColor zelle0 = f.PalImage->Pixel(3, 3);
    const TColor ziel00 = f.ZielBmp.Pixel(0, 0);
    f.IDHollow = 0x1234;
    Laden(Datei("t.bmp", Verlauf(20, 10), "BMP"));
    EXPECT_EQ(f.Bsel, 1);
    EXPECT_FALSE(f.istKonvertiert);
    EXPECT_FALSE(f.SpeicherButton->isEnabled());
    EXPECT_EQ(f.KonversionsBits, 0);
    EXPECT_EQ(f.IDHollow, 0x1234);
    EXPECT_EQ(f.Palette, palette);  // buffer and strip survive a load
    EXPECT_EQ(f.PalImage->Pixel(3, 3), zelle0);
    EXPECT_EQ(f.ZielBmp.Width(), 20);  // resized, still holding the earlier conversion at its top left
    EXPECT_EQ(f.ZielBmp.Pixel(0, 0), ziel00);

    // "Gewandelt" before converting the new picture shows ZielBmp as it is.
    Waehlen(f.WasRadio, 0);
    Waehlen(f.WasRadio, 1);
    EXPECT_EQ(f.Bsel, 3);
    EXPECT_EQ(f.TheImage->Pixel(0, 0), f.ZielBmp.Pixel(0, 0));
    Umwandeln();
    EXPECT_EQ(f.UrBmp.Width(), f.ZielBmp.Width());
    EXPECT_NE(f.Palette, palette);
}

TEST_F(Farolin, EnlargingTheWindowShowsMoreOfThePictureAndKeepsTheStrip) {
    const QImage bild = Verlauf(1000, 700);
    Laden(Datei("gross.bmp", bild, "BMP"));
    Umwandeln();
    const TColor zelle0 = form->PalImage->Pixel(3, 3);
    Waehlen(form->WasRadio, 0);
    EXPECT_EQ(form->TheImage->Surface().size(), QSize(834, 526));
    form->resize(1100, 900);
    EXPECT_EQ(form->TheImage->Surface().size(), QSize(1100, 721));
    EXPECT_EQ(form->TheImage->Pixel(900, 600), AlsTColor(bild.pixel(900, 600)));
    EXPECT_EQ(form->TheImage->Pixel(1050, 600), Knopfflaeche());
    EXPECT_EQ(form->PalImage->Pixel(3, 3), zelle0);
    EXPECT_EQ(form->PalImage->Pixel(1000, 3), 0xFFFFFFu);  // new strip area, not redrawn

    // The next conversion draws the strip at its new width, with wider cells.
    Umwandeln();
    const QSize streifen = form->PalImage->Surface().size();
    ASSERT_GT(streifen.width() / 52, 15);
    for (int k : {1, 2, 40}) {
        const QRect z = StreifenZelle(k, streifen.width(), streifen.height());
        EXPECT_EQ(form->PalImage->Pixel(z.left(), z.top()), Eintrag(k)) << k;
        EXPECT_EQ(form->PalImage->Pixel(z.right(), z.bottom()), Eintrag(k)) << k;
        EXPECT_EQ(form->PalImage->Pixel(z.left() - 1, z.top()), 0xC0C0C0u) << k;  // the gap before it
    }
}

TEST_F(Farolin, ColourCountsOfTheItemsAndTheFreeCount) {
    TMainForm& f = *form;
    Laden(Datei("v.bmp", Verlauf(64, 48), "BMP"));
    const struct {
        int item;
        int anzahl;
    } items[] = {{2, 112}, {3, 240}, {0, 3}, {1, 48}};
    for (const auto& i : items) {
        Waehlen(f.ColoRadio, i.item);
        EXPECT_EQ(f.KonversionsBits, i.anzahl);
        EXPECT_TRUE(f.istKonvertiert);
    }

    // "frei": each keystroke converts, with the spinner's position that the typed text moved.
    Waehlen(f.ColoRadio, 0);
    std::vector<int> anzahlen;
    QObject::connect(f.FaEd, &QLineEdit::textChanged, [&] { anzahlen.push_back(f.KonversionsBits); });
    f.FaEd->setFocus();
    QTest::keyClick(f.FaEd, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.FaEd, "120");
    EXPECT_EQ(anzahlen, (std::vector<int>{3, 12, 120}));
    EXPECT_EQ(f.Panel(1).left(9), " Colors= ");

    anzahlen.clear();
    QTest::mouseClick(f.FaUD->HochKnopf(), Qt::LeftButton);
    EXPECT_EQ(f.FaEd->text(), "121");
    QTest::mouseClick(f.FaUD->RunterKnopf(), Qt::LeftButton);
    QTest::mouseClick(f.FaUD->RunterKnopf(), Qt::LeftButton);
    EXPECT_EQ(anzahlen, (std::vector<int>{121, 120, 119}));

    // With "48" selected typing still converts, with 48.
    Waehlen(f.ColoRadio, 1);
    Laden(Datei("w.bmp", Verlauf(32, 32), "BMP"));
    ASSERT_EQ(f.KonversionsBits, 0);
    QTest::keyClick(f.FaEd, Qt::Key_5);
    EXPECT_EQ(f.KonversionsBits, 48);
    EXPECT_TRUE(f.istKonvertiert);
}

TEST_F(Farolin, PaletteStripCellsAtTheDesignSize) {
    TMainForm& f = *form;
    Laden(Datei("zwei.bmp", Streifen(30, 20, {0x3060F0, 0xF0C020}), "BMP"));
    Umwandeln();
    ASSERT_EQ(f.Panel(1), " Colors= 2");
    const QImage& s = f.PalImage->Surface();
    auto zelleIst = [&](int k, TColor c) {
        const QRect r = StreifenZelle(k);
        for (const QPoint& p : {r.topLeft(), r.bottomRight(), r.center()})
            if (AlsTColor(s.pixel(p)) != c)
                return ::testing::AssertionFailure() << "cell " << k << " at " << p.x() << "," << p.y();
        return ::testing::AssertionSuccess();
    };
    // At the design size (830 x 56): 55 cells a row, 15 x 14 pixels for the first of a row, 14 x 14
    // for the others, each behind a one-pixel gap.
    EXPECT_EQ(StreifenZelle(0), QRect(0, 0, 15, 14));
    EXPECT_EQ(StreifenZelle(1), QRect(16, 0, 14, 14));
    EXPECT_EQ(StreifenZelle(54), QRect(811, 0, 14, 14));
    EXPECT_EQ(StreifenZelle(55), QRect(0, 14, 15, 14));
    EXPECT_EQ(StreifenZelle(255), QRect(526, 56, 14, 14));  // row 4 lies below the strip
    ASSERT_NE(Eintrag(0), 0u);
    ASSERT_NE(Eintrag(1), 0u);
    EXPECT_TRUE(zelleIst(0, Eintrag(0)));
    EXPECT_TRUE(zelleIst(1, Eintrag(1)));
    EXPECT_TRUE(zelleIst(2, 0));   // from the used count up to the count asked for: black
    EXPECT_TRUE(zelleIst(47, 0));  // cell 47 is in row 0
    EXPECT_TRUE(zelleIst(48, 0xFFFFFF));
    EXPECT_TRUE(zelleIst(55, 0xFFFFFF));  // first cell of the second row
    EXPECT_TRUE(zelleIst(219, 0xFFFFFF));
    EXPECT_EQ(AlsTColor(s.pixel(15, 5)), 0xC0C0C0u);    // the gap after cell 0
    EXPECT_EQ(AlsTColor(s.pixel(30, 20)), 0xC0C0C0u);   // the gap after cell 56
    EXPECT_EQ(AlsTColor(s.pixel(827, 40)), 0xC0C0C0u);  // right of the 55th cell

    // A count reaching into the second and third rows.
    Waehlen(f.ColoRadio, 2);
    EXPECT_TRUE(zelleIst(60, 0));
    EXPECT_TRUE(zelleIst(111, 0));
    EXPECT_TRUE(zelleIst(112, 0xFFFFFF));
    EXPECT_EQ(StreifenZelle(111).top(), 28);
}

TEST_F(Farolin, RefusedReductionAfterARefusedFirstLoad) {
    TMainForm& f = *form;
    Laden(Datei("foto.JPG", Verlauf(8, 8), "JPG"));
    ASSERT_TRUE(f.UrBmp.Empty());
    Umwandeln();
    EXPECT_EQ(f.Panel(1), " Colors= -1");
    EXPECT_TRUE(f.istKonvertiert);
    EXPECT_EQ(f.Bsel, 3);
    EXPECT_TRUE(f.SpeicherButton->isEnabled());
    EXPECT_EQ(f.Palette, (std::array<std::uint8_t, 1024>{}));
    EXPECT_EQ(f.PalImage->Pixel(3, 3), 0u);  // below the count asked for: black
    EXPECT_EQ(f.PalImage->Pixel(StreifenZelle(48).center().x(), StreifenZelle(48).center().y()), 0xFFFFFFu);
    EXPECT_EQ(f.TheImage->Pixel(1, 1), Knopfflaeche());  // "Gewandelt" shows nothing
}

TEST_F(Farolin, PaletteStripLookupTexts) {
    TMainForm& f = *form;
    QTest::mouseClick(f.PalImage, Qt::LeftButton, {}, QPoint(5, 5));  // works before any conversion
    EXPECT_EQ(f.Panel(1), " Palette: fehlt R:255 G:255 B:255");

    Laden(Datei("zwei.bmp", Streifen(30, 20, {0x3060F0, 0xF0C020}), "BMP"));
    Umwandeln();
    const TColor e1 = Eintrag(1);
    QTest::mouseClick(f.PalImage, Qt::LeftButton, {}, StreifenZelle(1).center());
    EXPECT_EQ(f.Panel(1), " Palette[1]" + QString::fromStdString(FarbText(e1)));
    QTest::mouseClick(f.PalImage, Qt::LeftButton, {},
                      StreifenZelle(30).center());  // black beyond the used count
    EXPECT_EQ(f.Panel(1), " Palette[2] R:0 G:0 B:0");
    QTest::mouseClick(f.PalImage, Qt::RightButton, {}, StreifenZelle(100).center());  // white, any button
    EXPECT_EQ(f.Panel(1), " Palette: fehlt R:255 G:255 B:255");
    QTest::mouseClick(f.PalImage, Qt::LeftButton, {}, QPoint(15, 3));  // silver gap
    EXPECT_EQ(f.Panel(1), " Palette: fehlt R:192 G:192 B:192");
}

TEST_F(Farolin, PixelInspectionAndHollowPick) {
    TMainForm& f = *form;
    const std::vector<TColor> farben{0x101010, 0x0000F0, 0x00F000, 0xF00000,
                                     0x00F0F0, 0xF0F000, 0xF000F0, 0x808080};
    Laden(Datei("acht.bmp", Streifen(80, 20, farben), "BMP"));
    QTest::mouseClick(f.TheImage, Qt::LeftButton, {}, QPoint(5, 5));  // before a conversion: nothing
    EXPECT_EQ(f.Panel(2), "");
    EXPECT_EQ(f.IDHollow, 0xF81F);

    Umwandeln();
    ASSERT_EQ(f.Panel(1), " Colors= 8");
    // A pixel of palette entry 5.
    QPoint p5(-1, -1);
    for (int x = 0; x < 80 && p5.x() < 0; ++x)
        if (Farbpalette::AusPuffer(f.Palette.data(), 256).Suchen(f.ZielBmp.Pixel(x, 10)) == 5)
            p5 = QPoint(x, 10);
    ASSERT_GE(p5.x(), 0);
    const TColor c5 = f.ZielBmp.Pixel(p5.x(), p5.y());

    Waehlen(f.WasRadio, 0);  // "Original" shown: the converted picture's pixel still counts
    QTest::mouseClick(f.TheImage, Qt::LeftButton, {}, p5);
    EXPECT_EQ(f.IDHollow, ColorToColorWord(c5));
    EXPECT_EQ(f.LeereFarbe->Color(), c5);
    EXPECT_EQ(f.LeereFarbe->text(), "HOLLOW = 5");
    EXPECT_EQ(f.Panel(2), QString("Pixel %1:%2 = ").arg(p5.x()).arg(p5.y()) +
                              QString::fromStdString(FarbText(c5)) + " Palette[5]");
    EXPECT_TRUE(f.Panel(2).contains(" =  R:"));

    // Beside the picture: no entry, the hollow colour stays.
    QTest::mouseClick(f.TheImage, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(f.Panel(2), "Pixel 300:100 =  R:255 G:255 B:255 Palette: fehlt");
    EXPECT_EQ(f.IDHollow, ColorToColorWord(c5));
    EXPECT_EQ(f.LeereFarbe->text(), "HOLLOW = 5");
    EXPECT_EQ(f.LeereFarbe->Color(), c5);

    // "keine": only the status text changes.
    Waehlen(f.HollowGroup, 1);
    const TColor c0 = f.ZielBmp.Pixel(1, 1);
    QTest::mouseClick(f.TheImage, Qt::MiddleButton, {}, QPoint(1, 1));
    EXPECT_EQ(f.Panel(2), "Pixel 1:1 = " + QString::fromStdString(FarbText(c0)) +
                              QString::fromStdString(
                                  PaletteText(Farbpalette::AusPuffer(f.Palette.data(), 256).Suchen(c0))));
    EXPECT_EQ(f.IDHollow, ColorToColorWord(c5));
    EXPECT_EQ(f.LeereFarbe->text(), "HOLLOW = 5");

    // Survives a conversion and a load.
    Umwandeln();
    Laden(Datei("v.bmp", Verlauf(10, 10), "BMP"));
    EXPECT_EQ(f.IDHollow, ColorToColorWord(c5));
    EXPECT_EQ(f.LeereFarbe->text(), "HOLLOW = 5");
}

// Without a conversion of the loaded picture, ZielBmp holds nothing (before any load) or the previous
// conversion cut to the new size: the button writes nothing and says so, as "C speichern" does. A
// conversion of nothing (after a refused first load) writes nothing either.
TEST_F(Farolin, BmpSaveWritesOnlyAConversionOfTheLoadedPicture) {
    TMainForm& f = *form;
    auto dateien = [&] { return QDir(ordner.path()).entryList(QDir::Files); };
    // No answer is planned where no dialog may open: one that did would be cancelled, and counted.
    QTest::mouseClick(f.BMPButton, Qt::LeftButton);
    EXPECT_EQ(f.Panel(1), "nichts gespeichert: erst umwandeln");
    EXPECT_TRUE(dialoge.Gefragt().empty());

    Laden(Datei("katze.bmp", Verlauf(9, 4), "BMP"));
    Umwandeln();
    Laden(Datei("kaffee.bmp", Streifen(12, 6, {0x3060F0}), "BMP"));
    QTest::mouseClick(f.BMPButton, Qt::LeftButton);
    EXPECT_EQ(f.Panel(1), "nichts gespeichert: erst umwandeln");
    EXPECT_EQ(dialoge.Gefragt().size(), 2u);  // the two loads
    EXPECT_EQ(dateien(), (QStringList{"kaffee.bmp", "katze.bmp"}));

    Umwandeln();
    dialoge.Antwort(Pfad("aus.bmp"));
    QTest::mouseClick(f.BMPButton, Qt::LeftButton);
    EXPECT_EQ(f.Panel(1), "gespeichert: " + Pfad("aus.bmp") + " (12x6, 8 Bit)");
    EXPECT_EQ(f.StaBar->Feld(1)->toolTip(), f.Panel(1));
    EXPECT_EQ(QImage(Pfad("aus.bmp")).size(), QSize(12, 6));

    GeplanteDateiDialoge andere;
    TMainForm g(andere);
    g.BildOeffnen(Pfad("bild.JPG"));  // refused, nothing ever read
    g.WandelButtonClick();
    ASSERT_TRUE(g.istKonvertiert);
    g.BMPButtonClick();
    EXPECT_EQ(g.Panel(1), "nichts gespeichert: kein Bild geladen");
    EXPECT_TRUE(andere.Gefragt().empty());
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
}

TEST_F(Farolin, BmpSaveOfTheConvertedPicture) {
    TMainForm& f = *form;
    Laden(Datei("v.bmp", Verlauf(37, 23), "BMP"));
    Umwandeln();
    const int used = f.Panel(1).mid(9).toInt();
    const QString ziel = Pfad("aus.bmp");
    dialoge.Antwort(ziel);
    QTest::mouseClick(f.BMPButton, Qt::LeftButton);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
    EXPECT_EQ(dialoge.Gefragt().back().DefaultExt, "bmp");
    EXPECT_EQ(f.Panel(1), "gespeichert: " + ziel + " (37x23, 8 Bit)");

    const QImage zurueck(ziel);
    ASSERT_FALSE(zurueck.isNull());
    EXPECT_EQ(zurueck.depth(), 8);
    EXPECT_EQ(zurueck.size(), QSize(37, 23));
    ASSERT_GT(used, 2);
    ASSERT_GE(zurueck.colorCount(), used);
    for (int i = 0; i < used; ++i) EXPECT_EQ(AlsTColor(zurueck.color(i)), Eintrag(i)) << i;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(AlsTColor(zurueck.pixel(x, y)), f.ZielBmp.Pixel(x, y)) << x << "," << y;

    // Cancelled: nothing written.
    QTest::mouseClick(f.BMPButton, Qt::LeftButton);
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files).size(), 2);

    // A failed save (the write stops half way, as on a full disk) leaves the earlier file byte for byte.
    Laden(Datei("gross.bmp", Verlauf(300, 200), "BMP"));
    Umwandeln();
    const QByteArray vorher = DateiInhalt(ziel);
    const QString panel1 = f.Panel(1);
    {
        DateiGrenze grenze(4096);
        dialoge.Antwort(ziel);
        QTest::mouseClick(f.BMPButton, Qt::LeftButton);
    }
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains(ziel)) << fehler[0].toStdString();
    EXPECT_EQ(DateiInhalt(ziel), vorher);
    EXPECT_EQ(f.Panel(1), panel1);  // nothing said written
}

TEST_F(Farolin, CSaveCallsTheVariantOfCFormat) {
    TMainForm& f = *form;
    Laden(Datei("bild.bmp", Streifen(40, 10, {0x2040C0, 0xE0E020, 0x20A040}), "BMP"));
    Umwandeln();
    ASSERT_EQ(f.Panel(1), " Colors= 3");

    const struct {
        int item;
        const char* formatId;
    } varianten[] = {{0, "{ 0x0000,  /* Format-ID */"},
                     {1, "{ 0x0630,  /* Format-ID */"},
                     {2, "{ 0x0630,  /* Format-ID */"}};
    std::vector<int> summen;
    for (const auto& v : varianten) {
        SCOPED_TRACE(v.item);
        Waehlen(f.CfRadio, v.item);
        const QString ziel = Pfad(QString("aus%1.c").arg(v.item));
        CSpeichern(ziel);
        const QList<QByteArray> zeilen = DateiInhalt(ziel).split('\n');
        ASSERT_GT(zeilen.size(), 5);
        EXPECT_EQ(zeilen[0], "const unsigned short int bild [] = \r");
        EXPECT_EQ(zeilen[1], QByteArray(v.formatId) + "\r");
        EXPECT_EQ(zeilen[2], "  0xF81F, /* hollow */\r");
        EXPECT_EQ(zeilen[3], "  40,  /* dX */\r");
        EXPECT_EQ(zeilen[5].startsWith("/* Palettenanfang */"), v.item != 0);
        ASSERT_TRUE(f.Panel(1).startsWith("gesamt: ")) << f.Panel(1).toStdString();
        summen.push_back(f.Panel(1).mid(8).section(' ', 0, 0).toInt());
        EXPECT_TRUE(DateiInhalt(ziel).contains(
            QString("/* Gesamte Laenge: %1 Bytes */").arg(summen.back() + 1).toLatin1()));
    }
    const auto& gefragt = dialoge.Gefragt().back();
    EXPECT_EQ(gefragt.FileName, "bild.c");
    EXPECT_EQ(gefragt.DefaultExt, "c");
    // plain 16 Bit: 8 + 2 per pixel; plain 8: 10 + 2 per palette entry + the 6-bit codes (48 colours asked
    // for) of P + 1 indices;
    // compressed: runs make the three flat stripes far shorter.
    EXPECT_EQ(summen[0], 8 + 2 * 400);
    EXPECT_EQ(summen[2], 10 + 2 * 3 + 401 * 6 / 8);
    EXPECT_LT(summen[1], summen[2] / 2);

    // "keine" writes a hollow word 0.
    Waehlen(f.HollowGroup, 1);
    CSpeichern(Pfad("keine.c"));
    EXPECT_EQ(DateiInhalt(Pfad("keine.c")).split('\n')[2], "  0x0000, /* hollow */\r");
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join("\n").toStdString();
}

// A C name that is no identifier, or a keyword of C or C++, writes nothing: no dialog, panel 1 says why
// (whole in its tooltip), and the name stays to be edited; an edited name saves.
TEST_F(Farolin, CSaveRefusesANameThatIsNoCIdentifier) {
    TMainForm& f = *form;
    Laden(Datei("Straße 2.bmp", Verlauf(12, 6), "BMP"));
    Umwandeln();
    auto dateien = [&] { return QDir(ordner.path()).entryList(QDir::Files); };
    const std::size_t gefragt = dialoge.Gefragt().size();
    for (const QString name : {"Strasse 2", "class", "2bild"}) {
        SCOPED_TRACE(name.toStdString());
        f.ImgName->setText(name);
        QTest::mouseClick(f.SpeicherButton, Qt::LeftButton);
        const QString text =
            "nichts gespeichert: \"" + name +
            "\" ist kein C-Name (Buchstaben, Ziffern und _, vorn keine Ziffer, kein Schlüsselwort)";
        EXPECT_EQ(f.Panel(1), text);
        EXPECT_EQ(f.StaBar->Feld(1)->toolTip(), text);
        EXPECT_EQ(f.ImgName->text(), name);
        EXPECT_EQ(dateien(), QStringList{"Straße 2.bmp"});
    }
    EXPECT_EQ(dialoge.Gefragt().size(), gefragt);
    f.ImgName->setText("Strasse_2");
    CSpeichern(Pfad("bild.c"));
    EXPECT_TRUE(DateiInhalt(Pfad("bild.c")).startsWith("const unsigned short int Strasse_2 [] = "));
    EXPECT_TRUE(f.Panel(1).startsWith("gesamt: "));
}

TEST_F(Farolin, CSaveRefusalsAndFailures) {
    TMainForm& f = *form;
    Laden(Datei("bild.bmp", Verlauf(40, 30), "BMP"));
    auto dateien = [&] { return QDir(ordner.path()).entryList(QDir::Files); };

    // Loaded, not converted: no dialog, nothing written, and panel 1 says why; in every variant.
    const std::size_t gefragt = dialoge.Gefragt().size();
    for (int item = 0; item < 3; ++item) {
        f.CfRadio->SetItemIndex(item);
        f.SpeicherButtonClick();
        EXPECT_EQ(dateien(), QStringList{"bild.bmp"});
        EXPECT_EQ(f.Panel(1), "nichts gespeichert: erst umwandeln");
    }
    EXPECT_EQ(dialoge.Gefragt().size(), gefragt);
    f.CfRadio->SetItemIndex(1);

    Umwandeln();
    const QString colors = f.Panel(1);
    dialoge.Antwort(std::nullopt);  // cancelled
    QTest::mouseClick(f.SpeicherButton, Qt::LeftButton);
    EXPECT_EQ(dateien(), QStringList{"bild.bmp"});
    EXPECT_EQ(f.Panel(1), colors);

    f.CfRadio->SetItemIndex(-1);
    CSpeichern(Pfad("ohne.c"));
    EXPECT_EQ(f.Panel(1), "HEY.. falsches C Format!");
    EXPECT_EQ(dateien(), QStringList{"bild.bmp"});

    // A failed save leaves the old file and panel 1 as they were.
    f.CfRadio->SetItemIndex(0);
    const QString ziel = Pfad("alt.c");
    CSpeichern(ziel);
    const QByteArray vorher = DateiInhalt(ziel);
    ASSERT_FALSE(vorher.isEmpty());
    f.CfRadio->SetItemIndex(1);
    Laden(Datei("gross.bmp", Verlauf(400, 300), "BMP"));
    Umwandeln();
    const QString panel1 = f.Panel(1);
    f.CfRadio->SetItemIndex(0);
    {
        DateiGrenze grenze(2000);
        CSpeichern(ziel);
    }
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains(ziel)) << fehler[0].toStdString();
    EXPECT_EQ(f.Panel(1), panel1);
    EXPECT_EQ(DateiInhalt(ziel), vorher);
}

}  // namespace

// Makes the README's picture of the window:
//   build/tests/farolin_test --gtest_also_run_disabled_tests --gtest_filter='*ReadmeBild*'
TEST(FarolinReadme, DISABLED_ReadmeBild) {
    ASSERT_TRUE(qApp->property("stilGesetzt").toBool() ||
                static_cast<TApplication*>(qApp)->StilSetzen("Cyan Dusk"));
    qApp->setProperty("stilGesetzt", true);
    QTemporaryDir ordner;
    // A landscape: sky, sun, hills, a lake, a little noise.
    QImage bild(760, 480, QImage::Format_RGB32);
    std::uint32_t zufall = 12345;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            zufall = zufall * 1103515245u + 12345u;
            const int n = int((zufall >> 16) % 13) - 6;
            const double h1 = 230 + 40 * std::sin(x / 70.0) + 20 * std::sin(x / 23.0 + 1);
            const double h2 = 300 + 25 * std::sin(x / 45.0 + 2);
            int r, g, b;
            if (std::hypot(x - 470, y - 110) < 45) {
                r = 255, g = 225, b = 120;
            } else if (y < h1) {
                r = 90 + y / 4, g = 140 + y / 5, b = 235 - y / 10;
            } else if (y < h2) {
                r = 70 + int(30 * std::sin(x / 9.0)), g = 130 - (y - int(h1)) / 3, b = 60;
            } else if (y < 360) {
                r = 110, g = 90 + (y - int(h2)), b = 50;
            } else {
                r = 40 + (y - 360), g = 90 + (y - 360), b = 160 + int(20 * std::sin(x / 5.0 + y));
            }
            bild.setPixel(
                x, y, qRgb(std::clamp(r + n, 0, 255), std::clamp(g + n, 0, 255), std::clamp(b + n, 0, 255)));
        }
    const QString pfad = ordner.filePath("Landschaft.jpg");
    ASSERT_TRUE(bild.save(pfad, "JPG", 92));

    GeplanteDateiDialoge dialoge;
    TMainForm form(dialoge);
    form.show();
    const QString ziel = QString(FARO_TEST_SOURCE_DIR) + "/../docs/farolin.png";
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(ordner.path());  // the status bar shows a short name, no folder of this machine
    dialoge.Antwort("Landschaft.jpg");
    form.LadeButtonClick();
    QDir::setCurrent(vorher);
    form.WandelButtonClick();
    form.TheImageMouseDown(Qt::LeftButton, {}, 100, 40);  // the sky as hollow colour
    form.TheImageMouseMove({}, {}, 100, 40);
    QDir().mkpath(QFileInfo(ziel).path());
    ASSERT_TRUE(form.grab().save(ziel, "PNG", 9));
}
