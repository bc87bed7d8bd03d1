/*
 * Drives the platform layer against a running application: file dialogs, error display, window
 * titles, styles and icons. Real dialogs are modal and block their caller, so a test first arms a
 * zero-delay timer; its callback runs in the dialog's own event loop, inspects the dialog and
 * closes it. Errors go through a replaceable display function, which most of the error tests
 * redirect into a list. The application object is shared, so a style or icon set by one test is
 * still set when the next begins. The style tests run once per style name and judge rendered
 * pixels and palette colours by contrast ratio.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <cmath>
#include <stdexcept>

#include "platform/AppShell.h"
#include "tests/hilfe/GeplanteDateiDialoge.h"
#include "tests/hilfe/Passprobe.h"

namespace {

// Qt separates patterns by blanks, not semicolons. "*.*" becomes "*" because in Qt it would demand
// a dot and hide a name like "Makefile".
TEST(DateiDialoge, FiltersBecomeQtFiltersAndStarDotStarMatchesAll) {
    EXPECT_EQ(QtFilter("Bilder (*.bmp;*.jpg;*.jpeg;*.ico)|*.bmp;*.jpg;*.jpeg;*.ico|alles (*.*)|*.*"),
              (QStringList{"Bilder (*.bmp *.jpg *.jpeg *.ico)", "alles (*)"}));
    EXPECT_EQ(QtFilter("C Dateien (*.c)|*.c"), QStringList{"C Dateien (*.c)"});
}

TEST(DateiDialoge, PlannedAnswersAndRecordedOptions) {
    // One answer is queued and the first question uses it up. Both questions are recorded, the
    // cancelled one too.
    GeplanteDateiDialoge d;
    d.Antwort(QString("/x/a.c"));
    DialogOptionen o;
    o.DefaultExt = "c";
    EXPECT_EQ(d.Speichern(nullptr, o), QString("/x/a.c"));
    EXPECT_EQ(d.Oeffnen(nullptr, o), std::nullopt);  // nothing planned: cancelled
    ASSERT_EQ(d.Gefragt().size(), 2u);
    EXPECT_EQ(d.Gefragt()[0].DefaultExt, "c");
}

TEST(DateiDialoge, TheRealDialogKeepsNoSettings) {
    QTemporaryDir konfig, ordner;
    const QByteArray vorher = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so this flag
    // is needed to restore the right state.
    const bool gesetzt = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(konfig.path()));
    {
        // The inner block ends the life of dialoge before the folder is listed, so something
        // written on destruction would be found too.
        QtDateiDialoge dialoge;
        DialogOptionen o;
        o.Filter = "C Dateien (*.c)|*.c";
        o.FileName = ordner.filePath("bild.c");
        // Must be armed before Speichern, which does not return until the dialog closes. The cast
        // to QDialog is needed because accept is protected in QFileDialog and public in its base.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                static_cast<QDialog*>(d)->accept();
        });
        EXPECT_EQ(dialoge.Speichern(nullptr, o), ordner.filePath("bild.c"));
    }
    if (gesetzt)
        qputenv("XDG_CONFIG_HOME", vorher);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // Hidden belongs in the filter: a settings file whose name starts with a dot would otherwise
    // go unnoticed.
    const QStringList geschrieben =
        QDir(konfig.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(geschrieben.isEmpty()) << geschrieben.join(", ").toStdString();
}

// Qt's own texts are German: the buttons of the real file dialog, for one.
TEST(DateiDialoge, TheRealDialogSpeaksGerman) {
    QtDateiDialoge dialoge;
    QStringList knoepfe;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        for (const QDialogButtonBox* leiste : d->findChildren<QDialogButtonBox*>())
            for (const QAbstractButton* b : leiste->buttons()) knoepfe << b->text().remove('&');
        d->reject();
    });
    EXPECT_EQ(dialoge.Oeffnen(nullptr, DialogOptionen{}), std::nullopt);
    EXPECT_TRUE(knoepfe.contains("Abbrechen")) << knoepfe.join(", ").toStdString();
    EXPECT_TRUE(knoepfe.contains("Öffnen")) << knoepfe.join(", ").toStdString();
}

TEST(DateiDialoge, GermanSizeTexts) {
    // Units are binary and the decimal sign is a comma: 1234 / 1024 = 1.205 gives "1,2 KiB", and
    // 3000000000 / 1073741824 = 2.79 gives "2,8 GiB". Below 1024 the number stays whole, with a
    // dot for thousands.
    const struct {
        qint64 bytes;
        const char* text;
    } faelle[] = {{0, "0 Byte"},     {1, "1 Byte"},        {1023, "1.023 Byte"},
                  {1234, "1,2 KiB"}, {5 << 20, "5,0 MiB"}, {3000000000LL, "2,8 GiB"}};
    for (const auto& f : faelle) EXPECT_EQ(GroesseText(f.bytes), f.text) << f.bytes;
}

// The real dialog opens in the folder it is given, shows sizes and dates in German, and each column is
// as wide as its texts and its title in the programs' font.
TEST(DateiDialoge, TheRealDialogOpensInItsFolderWithColumnsThatFit) {
    QTemporaryDir ordner;
    ASSERT_TRUE(QDir(ordner.path()).mkdir("Unterordner mit langem Namen"));
    QFile datei(ordner.filePath("bild.c"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(QByteArray(1234, 'x'));
    // Closing flushes the 1234 bytes, so the dialog finds the final size on disk.
    datei.close();
    QtDateiDialoge dialoge;
    DialogOptionen o;
    o.Filter = "C Dateien (*.c)|*.c|alles (*.*)|*.*";
    o.InitialDir = ordner.path();
    QString ort;
    QStringList texte, zuEng;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        ort = d->directory().absolutePath();
        auto* liste = d->findChild<QTreeView*>("treeView");
        ASSERT_NE(liste, nullptr);
        const QAbstractItemModel* m = liste->model();
        // The dialog's model reads the folder in the background, so the rows arrive later. Two are
        // expected, the subfolder and bild.c; the name filter does not hide folders.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->rowCount(liste->rootIndex()) == 2; }));
        QApplication::processEvents();
        const QFontMetrics fm(liste->font());
        const QHeaderView* kopf = liste->header();
        // Column 0, the names, is left out, so the long folder name does not count as too wide.
        // Titles are measured in the header's font, cell texts in the list's.
        for (int spalte = 1; spalte < m->columnCount(liste->rootIndex()); ++spalte) {
            const QString titel = m->headerData(spalte, Qt::Horizontal).toString();
            if (kopf->sectionSize(spalte) < QFontMetrics(kopf->font()).horizontalAdvance(titel))
                zuEng << titel;
            for (int zeile = 0; zeile < 2; ++zeile) {
                const QString text = m->index(zeile, spalte, liste->rootIndex()).data().toString();
                texte << text;
                if (kopf->sectionSize(spalte) < fm.horizontalAdvance(text)) zuEng << text;
            }
        }
        d->reject();
    });
    EXPECT_EQ(dialoge.Oeffnen(nullptr, o), std::nullopt);
    EXPECT_EQ(ort, QDir(ordner.path()).absolutePath());
    EXPECT_TRUE(texte.contains("1,2 KiB")) << texte.join(" | ").toStdString();
    const QString heute = QLocale(QLocale::German).toString(QDate::currentDate(), QLocale::ShortFormat);
    // Both entries were made just now, so today's date in German short form must occur in two
    // cells.
    EXPECT_EQ(texte.filter(heute).size(), 2) << texte.join(" | ").toStdString();
    EXPECT_TRUE(zuEng.isEmpty()) << zuEng.join(" | ").toStdString();
}

// Collects error texts while it lives and puts the earlier display back at its end. The installed
// function holds this object's address, so the object must stay where it is and not be copied.
class FehlerMitschnitt {
  public:
    FehlerMitschnitt() {
        alt_ = TApplication::SetFehlerAnzeige([this](const QString& t) { texte.append(t); });
    }
    ~FehlerMitschnitt() { TApplication::SetFehlerAnzeige(alt_); }
    QStringList texte;

  private:
    TApplication::FehlerAnzeige alt_;
};

TEST(AppShell, ExceptionLeavingAHandlerGoesToTheErrorBox) {
    FehlerMitschnitt m;
    QPushButton knopf;
    knopf.resize(40, 20);
    int nachher = 0;
    QObject::connect(&knopf, &QPushButton::clicked, [&] {
        // Abgesichert has to swallow the exception after showing it, otherwise it would unwind
        // through Qt's signal code and the counter below would stay 0.
        TApplication::Abgesichert([] { throw std::runtime_error("Datei kaputt.bmp: kein Bild"); });
        ++nachher;  // the program goes on
    });
    QTest::mouseClick(&knopf, Qt::LeftButton);
    // A thrown int carries no text, so the general wording is expected.
    TApplication::Abgesichert([] { throw 42; });
    EXPECT_EQ(m.texte, (QStringList{"Datei kaputt.bmp: kein Bild", "Unbekannter Fehler"}));
    EXPECT_EQ(nachher, 1);
}

// Error texts name files and quote their lines: the box shows them as plain text.
TEST(AppShell, ErrorBoxShowsPlainText) {
    // An empty function brings back the real message box. The earlier display is kept and restored
    // before the checks.
    const TApplication::FehlerAnzeige alt = TApplication::SetFehlerAnzeige({});
    // Starts with a value that fails the check, so a callback that did not run cannot pass. Under
    // AutoText Qt would take the <b> in the message for markup.
    Qt::TextFormat format = Qt::AutoText;
    QString gezeigt;
    QTimer::singleShot(0, [&] {
        auto* kasten = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(kasten, nullptr);
        format = kasten->textFormat();
        gezeigt = kasten->text();
        kasten->accept();
    });
    TApplication::FehlerZeigen("Datei \"<b>x</b>.bmp\" kann nicht gelesen werden");
    TApplication::SetFehlerAnzeige(alt);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(gezeigt, "Datei \"<b>x</b>.bmp\" kann nicht gelesen werden");
}

TEST(AppShell, TitleShowsTheTextAsGiven) {
    QWidget fenster;
    // Qt treats "[*]" in a window title as the place for its modified mark and would drop it,
    // though here it is part of a file name.
    TitelSetzen(&fenster, "/bilder/a[*]b.c");
    // Asking for the id creates the native window; before that windowHandle() is null.
    fenster.winId();
    EXPECT_EQ(fenster.windowHandle()->title(), "/bilder/a[*]b.c");
}

// The last line of defence: an exception that reaches the event dispatch itself.
class Werfer : public QObject {
  public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("im Ereignis");
        return QObject::event(e);
    }
};

TEST(AppShell, ExceptionReachingTheDispatchIsShown) {
    FehlerMitschnitt m;
    Werfer w;
    QEvent e(QEvent::User);
    // Nothing in this test wraps the call, so the exception must be caught between sendEvent and
    // event(), inside the application object. The event then counts as not handled.
    EXPECT_FALSE(QApplication::sendEvent(&w, &e));
    EXPECT_EQ(m.texte, QStringList{"im Ereignis"});
}

// Relative luminance as in the WCAG: the channels are made linear first, then weighted by how
// bright they appear. Black gives 0, white 1.
double Leuchtdichte(const QColor& c) {
    auto kanal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

// Lighter over darker, so the order of the arguments does not matter. Equal colours give 1, black
// on white 1.05 / 0.05 = 21.
double Kontrast(const QColor& a, const QColor& b) {
    const double la = Leuchtdichte(a), lb = Leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The parameter is a style's name. It goes to StilSetzen and also forms the path of the style
// sheet in the resources.
class Stil : public ::testing::TestWithParam<const char*> {};

TEST_P(Stil, AppliesAndEveryTextMeetsContrast) {
    auto* app = static_cast<TApplication*>(QApplication::instance());
    ASSERT_TRUE(app->StilSetzen(GetParam()));
    const QPalette p = QApplication::palette();
    using R = QPalette::ColorRole;
    const std::pair<R, R> paare[] = {{R::WindowText, R::Window},       {R::Text, R::Base},
                                     {R::ButtonText, R::Button},       {R::HighlightedText, R::Highlight},
                                     {R::ToolTipText, R::ToolTipBase}, {R::PlaceholderText, R::Base},
                                     {R::Text, R::AlternateBase},      {R::Link, R::Base}};
    for (auto [vorne, hinten] : paare)
        EXPECT_GE(Kontrast(p.color(vorne), p.color(hinten)), 4.5) << GetParam() << " role " << int(vorne);
    for (auto rolle : {R::WindowText, R::ButtonText})
        EXPECT_GE(Kontrast(p.color(QPalette::Disabled, rolle), p.color(R::Button)), 4.5)
            << "disabled " << int(rolle);

    // Every style-sheet rule with a text colour: against its own background, else against the window.
    QFile f(QString(":/stil/") + GetParam() + ".qss");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString qss = QString::fromUtf8(f.readAll());
    // "color" has to follow a semicolon, a blank or the start of the rule, so that
    // "background-color" or "selection-color" is not taken for the text colour. Colours count just
    // in six-digit hexadecimal form; other rules are skipped.
    const QRegularExpression regel("\\{([^}]*)\\}"), farbe("(?:^|[;\\s])color:\\s*(#[0-9a-fA-F]{6})"),
        grund("background:\\s*(#[0-9a-fA-F]{6})");
    int geprueft = 0;
    for (auto it = regel.globalMatch(qss); it.hasNext();) {
        const QString rumpf = it.next().captured(1);
        const auto v = farbe.match(rumpf);
        if (!v.hasMatch()) continue;
        const auto h = grund.match(rumpf);
        const QColor hinten = h.hasMatch() ? QColor(h.captured(1)) : p.color(R::Window);
        EXPECT_GE(Kontrast(QColor(v.captured(1)), hinten), 4.5) << rumpf.toStdString();
        ++geprueft;
    }
    // Guards against an empty success: if the patterns stopped matching, the loop would check
    // nothing and still pass.
    EXPECT_GT(geprueft, 3);
}

// An unticked indicator shows its boundary (3:1 against the window), a radio button is round in both
// states, a check box square, and a ticked radio button shows a dot that stands out from its ring.
TEST_P(Stil, IndicatorsAreVisibleInBothStatesAndRadioButtonsAreRound) {
    auto* app = static_cast<TApplication*>(QApplication::instance());
    ASSERT_TRUE(app->StilSetzen(GetParam()));
    QWidget flaeche;
    flaeche.resize(200, 40);
    QRadioButton radio("rund", &flaeche);
    QCheckBox check("eckig", &flaeche);
    radio.setGeometry(4, 4, 90, 20);
    check.setGeometry(100, 4, 90, 20);
    flaeche.show();
    // The indicator's rectangle is relative to its button, while the picture grabbed below shows
    // the parent, hence the shift by the button's position.
    const QRect r = passprobe::KnopfTeil(&radio, QStyle::SE_RadioButtonIndicator).translated(radio.pos());
    const QRect c = passprobe::KnopfTeil(&check, QStyle::SE_CheckBoxIndicator).translated(check.pos());
    ASSERT_GE(r.width(), 9);
    ASSERT_GE(c.width(), 9);
    QColor mitteLeer;
    // Unticked comes first: that pass stores the empty centre in mitteLeer, against which the
    // ticked pass measures the dot.
    for (const bool an : {false, true}) {
        SCOPED_TRACE(an ? "ticked" : "unticked");
        radio.setChecked(an);
        check.setChecked(an);
        const QImage bild = flaeche.grab().toImage();
        // A spot of bare window: the check box ends before x = 190 and y = 24, so (196,36) is
        // outside both buttons.
        const QColor grund = bild.pixelColor(196, 36);
        EXPECT_GE(Kontrast(bild.pixelColor(r.left(), r.center().y()), grund), 3.0);
        EXPECT_GE(Kontrast(bild.pixelColor(c.left(), c.center().y()), grund), 3.0);
        EXPECT_GE(Kontrast(bild.pixelColor(c.topLeft()), grund), 3.0);  // square
        EXPECT_EQ(bild.pixelColor(r.topLeft()), grund);                 // round
        if (!an) mitteLeer = bild.pixelColor(r.center());
        if (an) {
            EXPECT_GE(Kontrast(bild.pixelColor(r.center()), mitteLeer), 3.0);
        }
    }
}

// A ticked check box shows a tick: inside its border the indicator holds the fill and a mark that stands
// out from it; unticked it is one flat colour.
TEST_P(Stil, TickedCheckBoxShowsATick) {
    auto* app = static_cast<TApplication*>(QApplication::instance());
    ASSERT_TRUE(app->StilSetzen(GetParam()));
    QCheckBox check("eckig");
    check.resize(90, 20);
    check.show();
    // Two pixels are cut off on each side so that the border does not count as a mark. The corner
    // of what is left serves as the fill colour.
    const QRect c = passprobe::KnopfTeil(&check, QStyle::SE_CheckBoxIndicator).adjusted(2, 2, -2, -2);
    for (const bool an : {false, true}) {
        check.setChecked(an);
        const QImage bild = check.grab().toImage();
        // 1.0 is the lowest ratio there is. The loop keeps the strongest contrast found, so the
        // tick's exact place and shape do not matter.
        double staerkster = 1.0;
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                staerkster =
                    std::max(staerkster, Kontrast(bild.pixelColor(x, y), bild.pixelColor(c.topLeft())));
        if (an)
            EXPECT_GE(staerkster, 3.0) << "no tick";
        else
            EXPECT_LT(staerkster, 1.1) << "unticked shows a mark";
    }
}

// A disabled button is told apart from an enabled one by its text, 3:1 between the two text colours,
// while its text still reads on its own background (AppliesAndEveryTextMeetsContrast).
TEST_P(Stil, DisabledButtonTextStandsApartFromEnabled) {
    auto* app = static_cast<TApplication*>(QApplication::instance());
    ASSERT_TRUE(app->StilSetzen(GetParam()));
    QPushButton an("Knopf"), aus("Knopf");
    aus.setEnabled(false);
    for (QPushButton* k : {&an, &aus}) {
        k->resize(91, 25);
        // The buttons are not shown, so the style has to be applied by hand before their palettes
        // are read. Disabling comes earlier, so aus is polished in its final state.
        k->ensurePolished();
    }
    const QColor textAn = an.palette().color(QPalette::Active, QPalette::ButtonText);
    const QColor textAus = aus.palette().color(QPalette::Disabled, QPalette::ButtonText);
    EXPECT_GE(Kontrast(textAn, textAus), 3.0)
        << textAn.name().toStdString() << " " << textAus.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BeideProgramme, Stil, ::testing::Values("Cyan Dusk", "Cyan Night"));

// A program names its desktop entry and gives every window its icon from its resources.
TEST(AppShell, ProgramCarriesItsIconAndDesktopEntryName) {
    auto* app = static_cast<TApplication*>(QApplication::instance());
    const struct {
        const char* name;
        QColor grund;  // the icon's background, beside its picture
    } faelle[] = {{"farolin", QColor("#3b4656")}, {"farolook", QColor("#10161f")}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(app->Ausweisen(f.name));
        EXPECT_EQ(QGuiApplication::desktopFileName(), f.name);
        // The window sets no icon of its own, so windowIcon() falls back to the application's,
        // which Ausweisen must have set.
        QWidget fenster;
        const QImage bild = fenster.windowIcon().pixmap(64).toImage();
        ASSERT_EQ(bild.size(), QSize(64, 64));
        EXPECT_EQ(bild.pixelColor(4, 32), f.grund);
        EXPECT_EQ(bild.pixelColor(0, 0).alpha(), 0);  // round corners
    }
    EXPECT_FALSE(app->Ausweisen("gibt-es-nicht"));
}

TEST(AppShell, MissingStyleIsReportedAndTheProgramGoesOn) {
    // Also keeps the real error box away, which would wait here for a click.
    FehlerMitschnitt m;
    auto* app = static_cast<TApplication*>(QApplication::instance());
    EXPECT_FALSE(app->StilSetzen("Gibt es nicht"));
    ASSERT_EQ(m.texte.size(), 1);
    EXPECT_TRUE(m.texte[0].contains("Gibt es nicht"));
}

}  // namespace
