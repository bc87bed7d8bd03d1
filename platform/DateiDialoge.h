// The file dialogs as a seam: the windows ask a DateiDialoge object for paths,
// so tests answer without modal dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

struct DialogOptionen {
    QString Filter;      // "Beschreibung|Muster;Muster|..." pairs, as the windows give them
    QString DefaultExt;  // without the dot; empty for none
    QString FileName;    // preset file name
    QString InitialDir;  // the folder the dialog opens in; empty for the working folder
    bool OverwritePrompt = true;
    bool ShowHidden = false;
};

class DateiDialoge {
  public:
    virtual ~DateiDialoge() = default;
    // The chosen full path, or nothing when the user cancels.
    virtual std::optional<QString> Oeffnen(QWidget* parent, const DialogOptionen& o) = 0;
    virtual std::optional<QString> Speichern(QWidget* parent, const DialogOptionen& o) = 0;
};

// The real dialogs (QFileDialog). The programs keep no settings: what Qt's dialog would
// remember between runs (last folder, history, view) is neither read nor written.
class QtDateiDialoge : public DateiDialoge {
  public:
    QtDateiDialoge();
    std::optional<QString> Oeffnen(QWidget* parent, const DialogOptionen& o) override;
    std::optional<QString> Speichern(QWidget* parent, const DialogOptionen& o) override;
};

// "Bilder (*.bmp;*.jpg)|*.bmp;*.jpg|alles (*.*)|*.*" as Qt name filters; "*.*" matches every file.
QStringList QtFilter(const QString& filter);

// A file size as the dialogs show it, in German: "1 Byte", "999 Byte", "1,2 KiB", "3,5 MiB".
QString GroesseText(qint64 bytes);
