// The file dialogs as a seam: the windows ask a DateiDialoge object for paths,
// so tests answer without modal dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

struct DialogOptionen {
    QString Filter;      // "Beschreibung|Muster;Muster|..." pairs, as the windows give them
    QString DefaultExt;  // without the dot; empty for none
    QString FileName;    // preset file name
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

// Answers planned in advance, for tests; records what each dialog was asked with.
class GeplanteDateiDialoge : public DateiDialoge {
  public:
    void Antwort(std::optional<QString> pfad) { antworten_.push_back(std::move(pfad)); }
    std::optional<QString> Oeffnen(QWidget*, const DialogOptionen& o) override { return Naechste(o); }
    std::optional<QString> Speichern(QWidget*, const DialogOptionen& o) override { return Naechste(o); }
    const std::vector<DialogOptionen>& Gefragt() const { return gefragt_; }

  private:
    std::optional<QString> Naechste(const DialogOptionen& o);
    std::deque<std::optional<QString>> antworten_;
    std::vector<DialogOptionen> gefragt_;
};

// "Bilder (*.bmp;*.jpg)|*.bmp;*.jpg|alles (*.*)|*.*" as Qt name filters; "*.*" matches every file.
QStringList QtFilter(const QString& filter);
