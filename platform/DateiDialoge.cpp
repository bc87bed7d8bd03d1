#include "platform/DateiDialoge.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSettings>
#include <QTreeView>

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

QString GroesseText(qint64 bytes) {
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    if (bytes < 1024) return deutsch.toString(bytes) + " Byte";
    return deutsch.formattedDataSize(bytes, 1);
}

namespace {
// Qt's file model writes sizes and dates in the machine's language: the dialogs show them in German.
class DeutscheSpalten : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* dateien = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !dateien || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex q = mapToSource(index);
        if (index.column() == 3)
            return QLocale(QLocale::German, QLocale::Germany)
                .toString(dateien->lastModified(q), QLocale::ShortFormat);
        return dateien->isDir(q) ? QString() : GroesseText(dateien->size(q));
    }
};

std::optional<QString> Zeigen(QWidget* parent, const DialogOptionen& o, QFileDialog::AcceptMode modus) {
    QFileDialog d(parent);
    d.setProxyModel(new DeutscheSpalten(&d));
    d.setAcceptMode(modus);
    d.setFileMode(modus == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setNameFilters(QtFilter(o.Filter));
    if (!o.DefaultExt.isEmpty()) d.setDefaultSuffix(o.DefaultExt);
    if (!o.InitialDir.isEmpty()) d.setDirectory(o.InitialDir);
    if (!o.FileName.isEmpty()) d.selectFile(o.FileName);
    // Each column as wide as its widest text ("Verzeichnis", a date, its title); the last takes the rest.
    if (auto* liste = d.findChild<QTreeView*>("treeView"))
        liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
