// The lines of a C image source: read from a file in large blocks, or from bytes in memory.
// The reader takes the usual lines straight from the block and the others one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "leser/LeseZeile.h"

// Looks for the end of the array declaration, "]" then blanks then "=", in one line; the
// array's "{" is the first one after the last such marker. A C name may hold "{".
struct MarkenSuche {
    int zustand = 0;  // 1: after "]" and blanks
    std::int32_t behalten = 0;
    std::int32_t nachMarke = -1;  // index in the kept line after the last marker
    bool imRest = false;          // the last marker lies in the part of the line beyond 255 characters

    void Beginnen() { *this = MarkenSuche{}; }
    bool Schritt(char c) {
        if (c == ']') {
            zustand = 1;
        } else if (zustand == 1 && c == '=') {
            zustand = 0;
            return true;
        } else if (!(zustand == 1 && lesezeile::KlasseVon(c) == lesezeile::kLeer)) {
            zustand = 0;
        }
        return false;
    }
    void Behalten(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++behalten)
            if (Schritt(p[i])) nachMarke = behalten + 1, imRest = false;
    }
    void Verworfen(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != '\r' && Schritt(p[i])) imRest = true;
    }
    std::int32_t SucheAb(std::int32_t laenge) const { return imRest ? laenge : std::max(nachMarke, 0); }
};

// Lines of a file read in large blocks, or of bytes in memory.
class ZeilenQuelle {
  public:
    explicit ZeilenQuelle(std::string_view speicher) : p_(speicher.data()), e_(p_ + speicher.size()) {}
    explicit ZeilenQuelle(const std::string& pfad);  // throws DateiFehler when the file cannot be opened
    ~ZeilenQuelle();
    ZeilenQuelle(const ZeilenQuelle&) = delete;
    ZeilenQuelle& operator=(const ZeilenQuelle&) = delete;

    void Schliessen();

    // No more than `bytes` bytes of the file are read (whole blocks: a little more); beyond them
    // the file counts as ended, and GrenzeErreicht() says so. An input without an end (a device,
    // a pipe that never closes) is read no further than that.
    void GrenzeSetzen(std::int64_t bytes) { grenze_ = bytes; }
    std::int64_t Gelesen() const { return gelesen_; }
    bool GrenzeErreicht() const { return grenzeErreicht_; }

    bool Eof() { return p_ == e_ && !Nachfuellen(); }

    // The next line as it lies in the block, without its line end, when it is whole there and
    // short enough to be kept whole; nothing is taken until Weiter(). A CR inside the line is
    // left in it (such a line is not in the writer's shape and is then read by Holen).
    bool RoheZeile(std::string_view& zeile) {
        if (p_ == e_ && !Nachfuellen()) return false;
        const char* lf = static_cast<const char*>(std::memchr(p_, '\n', std::size_t(e_ - p_)));
        if (!lf) return false;
        const char* ende = lf > p_ && lf[-1] == '\r' ? lf - 1 : lf;
        if (ende - p_ > LeseZeile::kMaxLaenge) return false;
        zeile = std::string_view(p_, std::size_t(ende - p_));
        naechste_ = lf + 1;
        return true;
    }
    void Weiter() { p_ = naechste_; }
    // What is left of the read block, and taking n bytes of it.
    std::string_view Block() const { return {p_, std::size_t(e_ - p_)}; }
    void Vor(std::size_t n) { p_ += n; }

    // The next line into z: up to LF, without CR, the first 255 characters kept and the
    // rest skipped; empty at the end of the file.
    void Holen(LeseZeile& z, MarkenSuche* suche);

  private:
    bool Nachfuellen();
    [[noreturn]] void Fehler(const char* was);

    const char* p_ = nullptr;
    const char* e_ = nullptr;
    const char* naechste_ = nullptr;
    int fd_ = -1;
    bool amEnde_ = false;
    std::int64_t gelesen_ = 0, grenze_ = INT64_MAX;
    bool grenzeErreicht_ = false;
    std::vector<char> block_;
    std::string pfad_;
};
