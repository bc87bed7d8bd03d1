/*
 * Reads a whole picture file into an anonymous mapping and gives finished pages back to the kernel
 * on request. DateiEinlesen opens the path, then alternates Reservieren and read until the input
 * ends, and records the size last. Failures of open, fstat and read become BildFehler, a lack of
 * room std::bad_alloc.
 */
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
    // The mapping may move, so pointers taken from Daten() earlier are stale afterwards; on
    // failure the old mapping stays valid.
    void* neu = daten_ ? mremap(daten_, platz_, platz, MREMAP_MAYMOVE)
                       : mmap(nullptr, platz, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (neu == MAP_FAILED) return false;
    daten_ = static_cast<std::uint8_t*>(neu), platz_ = platz;
    return true;
}

void Dateipuffer::Zurueckgeben(std::size_t bis) {
    const auto seite = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounded down to keep a page still partly needed: with 4096-byte pages, bis = 10000 drops the
    // first 8192 bytes.
    if (daten_ && bis >= seite) madvise(daten_, std::min(bis, platz_) / seite * seite, MADV_DONTNEED);
}

void Dateipuffer::Freigeben() {
    if (daten_) munmap(daten_, platz_);
    // Cleared so that the destructor does not unmap again and Reservieren maps afresh.
    daten_ = nullptr, platz_ = groesse_ = 0;
}

// The whole file, read once, so that a pipe or /dev/stdin works as a file does.
void DateiEinlesen(const std::string& pfad, Dateipuffer& puffer) {
    const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw BildFehler(BildFehlerText(pfad, OeffnenGrund(errno)));
    const Dateikennung datei(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(errno)));
    // Opening a folder read-only succeeds, so it is refused here.
    if (S_ISDIR(st.st_mode)) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(EISDIR)));

    // A regular file is read into room of its size; for a pipe the room grows as it fills.
    std::size_t platz = S_ISREG(st.st_mode) ? std::size_t(st.st_size) + 1 : std::size_t(1) << 16;
    std::size_t gelesen = 0;
    for (;;) {
        // The spare byte lets the end show without growing: 5000 bytes get room for 5001, and the
        // last read returns 0. A pipe's 65536 doubles to 131072 once full.
        if (gelesen == puffer.Platz() && !puffer.Reservieren(std::max(platz, 2 * gelesen)))
            throw std::bad_alloc();
        const ssize_t n = read(fd, puffer.Daten() + gelesen, puffer.Platz() - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(errno)));
        if (n == 0) break;
        gelesen += std::size_t(n);
    }
    puffer.GroesseSetzen(gelesen);
    if (gelesen == 0) throw BildFehler(BildFehlerText(pfad, "die Datei ist leer"));
}
