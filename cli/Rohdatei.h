// faro convert --raw: the words of the array that the C source holds, as little-endian bytes, as
// firmware reads them from a file system or flashes them at an address (docs/FORMAT.md).
#pragma once

#include <filesystem>
#include <string>

// Saves the array of the C source at `cQuelle` as a raw file at `pfad`, the safe way. `worte` is the
// writer's count of the array's elements, which the source must hold. Throws DateiFehler.
void RohSpeichern(const std::string& pfad, const std::string& cQuelle, int worte);

// Saves a copy of the file at `von` at `nach`, the safe way. Throws DateiFehler.
void DateiKopieren(const std::string& von, const std::string& nach);

// A C source written only for --raw: a file of its own in the temporary folder, removed with this.
class ZwischenQuelle {
  public:
    ZwischenQuelle();
    ~ZwischenQuelle();
    ZwischenQuelle(const ZwischenQuelle&) = delete;
    ZwischenQuelle& operator=(const ZwischenQuelle&) = delete;
    const std::string& Pfad() const { return pfad_; }

  private:
    std::string pfad_;
};
