#include "bilddatei/Dateipuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "bilddatei/BildDateiFehler.h"
#include "common/Systemfehler.h"

namespace {

std::string OeffnenGrund(int fehler) {
    switch (fehler) {
        case ENOENT:
        case ENOTDIR:
            return "die Datei gibt es nicht";
        case ELOOP:
            return "die symbolischen Verweise auf die Datei bilden eine Schleife";
        default:
            return SystemfehlerText(fehler);
    }
}

class Dateikennung {
  public:
    explicit Dateikennung(int fd) : fd_(fd) {}
    ~Dateikennung() { close(fd_); }
    Dateikennung(const Dateikennung&) = delete;
    Dateikennung& operator=(const Dateikennung&) = delete;
    int Wert() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

bool Dateipuffer::Reservieren(std::size_t platz) {
    if (platz <= platz_) return true;
    void* neu = daten_ ? mremap(daten_, platz_, platz, MREMAP_MAYMOVE)
                       : mmap(nullptr, platz, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (neu == MAP_FAILED) return false;
    daten_ = static_cast<std::uint8_t*>(neu), platz_ = platz;
    return true;
}

void Dateipuffer::Zurueckgeben(std::size_t bis) {
    const auto seite = std::size_t(sysconf(_SC_PAGESIZE));
    if (daten_ && bis >= seite) madvise(daten_, std::min(bis, platz_) / seite * seite, MADV_DONTNEED);
}

void Dateipuffer::Freigeben() {
    if (daten_) munmap(daten_, platz_);
    daten_ = nullptr, platz_ = groesse_ = 0;
}

// The file, read once, so that a pipe or /dev/stdin works as a file does; no further than its header's
// bound, which `grenze` gives from the bytes read so far.
void DateiEinlesen(const std::string& pfad, Dateipuffer& puffer, const GrenzeAusKopf& grenze) {
    const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw BildFehler(BildFehlerText(pfad, OeffnenGrund(errno)));
    const Dateikennung datei(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(errno)));
    if (S_ISDIR(st.st_mode)) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(EISDIR)));
    const bool regulaer = S_ISREG(st.st_mode);
    const auto zuGross = [&](const DateiGrenze& g) {
        throw BildFehler(BildFehlerText(pfad, "die Datei ist größer, als " + g.Bild +
                                                  " sein kann (höchstens " + std::to_string(g.Bytes) +
                                                  " Bytes)"));
    };

    // Bytes up to `bis` (or the end of the file); false at the end.
    std::size_t gelesen = 0;
    bool amEnde = false;
    const auto lesen = [&](std::uint64_t bis) {
        while (!amEnde && gelesen < bis) {
            // The room grows as it fills (a pipe's size is not known), never beyond the bound.
            if (gelesen == puffer.Platz() && !puffer.Reservieren(std::size_t(std::min<std::uint64_t>(
                                                 bis, std::max<std::uint64_t>(2 * gelesen, 1 << 16)))))
                throw std::bad_alloc();
            const ssize_t n = read(fd, puffer.Daten() + gelesen,
                                   std::size_t(std::min<std::uint64_t>(puffer.Platz(), bis)) - gelesen);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(errno)));
            if (n == 0) amEnde = true;
            gelesen += std::size_t(n);
        }
    };
    // The header first, in growing steps, until it tells how much the file may hold.
    std::optional<DateiGrenze> g;
    for (std::size_t schritt = std::size_t(1) << 16;; schritt *= 4) {
        const std::size_t kopf = std::min(schritt, kKopfHoechstens);
        lesen(regulaer ? std::min<std::uint64_t>(kopf, std::uint64_t(st.st_size) + 1) : kopf);
        g = grenze ? grenze(puffer.Daten(), gelesen) : DateiGrenze{gelesen, "", true};
        if (g || amEnde || kopf == kKopfHoechstens) break;
    }
    // No header that tells (an unknown kind, a header cut off): the decoder refuses what was read.
    if (!g) g = DateiGrenze{gelesen, "", true};
    if (!g->KopfGenuegt) {
        if (regulaer && std::uint64_t(st.st_size) > g->Bytes) zuGross(*g);
        lesen(regulaer ? std::uint64_t(st.st_size) + 1 : g->Bytes + 1);
        if (gelesen > g->Bytes) zuGross(*g);
    }
    puffer.GroesseSetzen(gelesen);
    if (gelesen == 0) throw BildFehler(BildFehlerText(pfad, "die Datei ist leer"));
}
