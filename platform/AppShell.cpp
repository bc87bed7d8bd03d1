/*
 * Sets up the Qt application and gives errors one way to the user. The constructor sets locale,
 * texts and font and sends core messages to a box; style and icon are applied by separate calls
 * that report failure by their result. Exceptions are caught at two levels, around a single
 * handler and around event delivery, and both end in FehlerZeigen, which uses a replaceable
 * display shared by the whole program.
 */
#include "platform/AppShell.h"

#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaEnum>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <exception>
#include <utility>

#include "common/Meldung.h"
#include "platform/FensterSchrift.h"

namespace {
// Built at first use and empty until SetFehlerAnzeige fills it; empty means the message box.
TApplication::FehlerAnzeige& Anzeige() {
    static TApplication::FehlerAnzeige anzeige;
    return anzeige;
}

// File names and file lines are shown as they are, never read as rich text.
void Kasten(QMessageBox::Icon art, const QString& text) {
    QMessageBox kasten(art, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                       QApplication::activeWindow());
    kasten.setTextFormat(Qt::PlainText);
    kasten.exec();
}

// `ok` tells a missing resource from an empty one, since both give an empty string.
QString ResourceText(const QString& pfad, bool* ok) {
    QFile f(pfad);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The programs speak German: Qt's own dialogs and messages too, whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UebersetzungLaden();
    // Dialogs and message boxes in the font the windows carry; the windows set their own sizes.
    if (SchriftEinbinden()) {
        QFont f = font();
        f.setFamilies(FensterSchrift(12).families());
        setFont(f);
    }
    // Messages of the toolkit-free cores appear as message boxes.
    SetMeldungsEmpfaenger(
        [](const std::string& text) { Kasten(QMessageBox::Information, QString::fromStdString(text)); });
}

// The desktop name is set even when the result is false.
bool TApplication::Ausweisen(const QString& name) {
    setDesktopFileName(name);
    const QString pfad = ":/ikone/" + name + ".svg";
    if (!QFile::exists(pfad)) return false;
    const QIcon ikone(pfad);
    setWindowIcon(ikone);
    return !ikone.pixmap(32).isNull();  // the SVG icon engine is there and draws it
}

// The application owns the translator, which must live as long as it is installed; one that failed
// to load is deleted at once.
bool TApplication::UebersetzungLaden() {
    auto* qt = new QTranslator(this);
    if (!qt->load(QLocale(QLocale::German), "qtbase", "_",
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    installTranslator(qt);
    return true;
}

// Starts from `basis`, so roles not named keep its colours. Blank lines, "#" comments, unknown
// roles, bad colours and lines without exactly one "=" are skipped silently.
// "Disabled.Text=#808080" loses its first nine characters, leaving the role "Text" for the
// disabled group.
QPalette PaletteAusText(const QString& text, const QPalette& basis) {
    QPalette p = basis;
    const QMetaEnum rollen = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const QString& zeile : text.split('\n')) {
        const QString z = zeile.trimmed();
        if (z.isEmpty() || z.startsWith('#')) continue;
        const auto teile = z.split('=');
        if (teile.size() != 2) continue;
        // "Disabled.Rolle" sets the colour of disabled controls only.
        QString name = teile[0].trimmed();
        const bool inaktiv = name.startsWith("Disabled.");
        if (inaktiv) name = name.mid(9);
        bool ok = false;
        const int rolle = rollen.keyToValue(name.toLatin1().constData(), &ok);
        const QColor farbe(teile[1].trimmed());
        if (!ok || !farbe.isValid()) continue;
        // QPalette::All includes the disabled group, so a plain role line coming later would
        // overwrite the disabled colour.
        if (inaktiv)
            p.setColor(QPalette::Disabled, QPalette::ColorRole(rolle), farbe);
        else
            p.setColor(QPalette::All, QPalette::ColorRole(rolle), farbe);
    }
    return p;
}

// Both resources are read before anything is changed, so a missing one leaves the look untouched.
bool TApplication::StilSetzen(const QString& name) {
    bool okQss = false, okFarben = false;
    const QString qss = ResourceText(":/stil/" + name + ".qss", &okQss);
    const QString farben = ResourceText(":/stil/" + name + ".farben", &okFarben);
    if (!okQss || !okFarben) {
        FehlerZeigen("Stil \"" + name + "\" kann nicht gesetzt werden: nicht im Programm enthalten");
        return false;
    }
    setStyle(QStyleFactory::create("Fusion"));
    // style() must already be Fusion here, as its standard palette is the base for the roles the
    // file leaves out.
    setPalette(PaletteAusText(farben, style()->standardPalette()));
    setStyleSheet(qss);
    return true;
}

// Qt delivers events through here, so this catches what no handler caught; such an event counts as
// not handled.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        FehlerZeigen(QString::fromUtf8(e.what()));
    } catch (...) {
        FehlerZeigen("Unbekannter Fehler");
    }
    return false;
}

// Stops the exception inside the handler, before it can unwind through Qt's signal code.
void TApplication::Abgesichert(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        FehlerZeigen(QString::fromUtf8(e.what()));
    } catch (...) {
        FehlerZeigen("Unbekannter Fehler");
    }
}

// Gives back the previous display, so a caller can restore it; an empty one brings back the
// message box.
TApplication::FehlerAnzeige TApplication::SetFehlerAnzeige(FehlerAnzeige anzeige) {
    return std::exchange(Anzeige(), std::move(anzeige));
}

void TApplication::FehlerZeigen(const QString& text) {
    if (Anzeige()) {
        Anzeige()(text);
        return;
    }
    Kasten(QMessageBox::Critical, text);
}

// Works on a copy, as replace changes the string in place: "a[*].c" is set as "a[*][*].c".
void TitelSetzen(QWidget* fenster, const QString& titel) {
    // Qt takes "[*]" for the place of its modified mark; "[*][*]" shows as "[*]".
    fenster->setWindowTitle(QString(titel).replace("[*]", "[*][*]"));
}
