// File dialogs whose answers a test plans in advance.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/DateiDialoge.h"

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
