// A picture file's bytes, read once into memory of their own, so that pipes and /dev/stdin
// work as files do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file's bytes in an anonymous mapping of their own, so that the pages a decoder is
// done with go back to the system while it still writes the picture.
class Dateipuffer {
  public:
    Dateipuffer() = default;
    ~Dateipuffer() { Freigeben(); }
    Dateipuffer(const Dateipuffer&) = delete;
    Dateipuffer& operator=(const Dateipuffer&) = delete;

    std::uint8_t* Daten() const { return daten_; }
    std::size_t Groesse() const { return groesse_; }
    std::size_t Platz() const { return platz_; }
    void GroesseSetzen(std::size_t groesse) { groesse_ = groesse; }

    // Room for at least `platz` bytes, keeping those held.
    bool Reservieren(std::size_t platz);
    // The whole pages below `bis` read as zeros from now on and cost no memory.
    void Zurueckgeben(std::size_t bis);
    void Freigeben();

  private:
    std::uint8_t* daten_ = nullptr;
    std::size_t platz_ = 0, groesse_ = 0;
};

// The whole file into `puffer`. Throws BildFehler naming pfad when it is missing, a folder,
// a link loop, unreadable or empty.
void DateiEinlesen(const std::string& pfad, Dateipuffer& puffer);
