#include "platform/DateiDialoge.h"

#include <QFileDialog>
#include <QSettings>

QStringList QtFilter(const QString& filter) {
    QStringList out;
    const QStringList teile = filter.split('|');
    for (int i = 0; i + 1 < teile.size(); i += 2) {
        QString beschreibung = teile[i];
        const qsizetype klammer = beschreibung.indexOf('(');
        if (klammer >= 0) beschreibung = beschreibung.left(klammer).trimmed();
        QStringList muster = teile[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& m : muster)
            if (m == "*.*") m = "*";  // on this system "*.*" would hide files without a dot
        out << beschreibung + " (" + muster.join(' ') + ")";
    }
    return out;
}

namespace {
std::optional<QString> Zeigen(QWidget* parent, const DialogOptionen& o, QFileDialog::AcceptMode modus) {
    QFileDialog d(parent);
    d.setAcceptMode(modus);
    d.setFileMode(modus == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setNameFilters(QtFilter(o.Filter));
    if (!o.DefaultExt.isEmpty()) d.setDefaultSuffix(o.DefaultExt);
    if (!o.FileName.isEmpty()) d.selectFile(o.FileName);
    if (!o.OverwritePrompt) d.setOption(QFileDialog::DontConfirmOverwrite);
    if (o.ShowHidden) d.setFilter(d.filter() | QDir::Hidden);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}
}  // namespace

QtDateiDialoge::QtDateiDialoge() {
    // QFileDialog reads and writes the user's "QtProject" settings itself. A folder below a
    // device file can be created by nobody, so there is nothing to read and nothing is written,
    // and nothing is left to clean up however the program ends.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, "/dev/null/keine-einstellungen");
}

std::optional<QString> QtDateiDialoge::Oeffnen(QWidget* parent, const DialogOptionen& o) {
    return Zeigen(parent, o, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDateiDialoge::Speichern(QWidget* parent, const DialogOptionen& o) {
    return Zeigen(parent, o, QFileDialog::AcceptSave);
}
