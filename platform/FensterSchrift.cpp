/*
 * Registers a font from the resources and builds window fonts from its family name. The name is
 * kept in one static string, where empty means not registered.
 */
#include "platform/FensterSchrift.h"

#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace {
constexpr const char* kSchriftDatei = ":/schrift/FensterSchrift.ttf";

QString& Familie() {
    static QString familie;
    return familie;
}
}  // namespace

bool SchriftEinbinden() {
    // A repeated call does not register the font again, but after a failure it tries anew.
    if (!Familie().isEmpty()) return true;
    const int id = QFontDatabase::addApplicationFont(kSchriftDatei);
    const QStringList familien = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (familien.isEmpty()) return false;
    Familie() = familien.first();
    return true;
}

QFont FensterSchrift(int pixel) {
    QFont f;
    if (!Familie().isEmpty()) f.setFamilies({Familie()});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixel);
    return f;
}

void SchriftWeitergeben(QWidget* fenster) {
    // findChildren descends through all levels, so controls nested in group boxes are reached.
    for (QWidget* w : fenster->findChildren<QWidget*>())
        if (!w->testAttribute(Qt::WA_SetFont)) w->setFont(fenster->font());
}
