/*
 * Cuts a byte stream into lines, one per call. Bytes come from a block that is refilled only when
 * used up, or from memory, where no refill exists. A line whole in the block is copied in one
 * step; one that crosses blocks, is too long or has stray CRs is put together piece by piece. A
 * failed system call throws with its errno text.
 */
#include "leser/ZeilenQuelle.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "common/DateiFehler.h"
#include "common/Systemfehler.h"

ZeilenQuelle::ZeilenQuelle(const std::string& pfad) : pfad_(pfad) {
    do fd_ = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) Fehler("kann nicht geöffnet werden");
    block_.resize(1 << 18);
}
ZeilenQuelle::~ZeilenQuelle() {
    if (fd_ >= 0) close(fd_);
}
// Clears fd_ before closing, so a throw here cannot make the destructor close the descriptor
// twice. Bytes already in the block can still be read afterwards.
void ZeilenQuelle::Schliessen() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 && errno != EINTR) Fehler("kann nicht geschlossen werden");
}

void ZeilenQuelle::Holen(LeseZeile& z, MarkenSuche* suche) {
    z.Laenge = 0;
    z.Pos = 0;
    if (suche) suche->Beginnen();
    // The usual line: whole in the block, short, no CR but the one before its LF.
    std::string_view roh;
    if (!suche && RoheZeile(roh) && !std::memchr(roh.data(), '\r', roh.size())) {
        std::memcpy(z.Text, roh.data(), roh.size());
        z.Laenge = std::int32_t(roh.size());
        Weiter();
        return;
    }
    for (;;) {
        if (p_ == e_ && !Nachfuellen()) return;
        const char* lf = static_cast<const char*>(std::memchr(p_, '\n', std::size_t(e_ - p_)));
        const char* stop = lf ? lf : e_;
        while (p_ < stop && z.Laenge < LeseZeile::kMaxLaenge) {
            // Dropping CRs frees room, so the loop runs again: of 255 bytes with one CR, 254 stay
            // and the next pass takes one more.
            std::size_t k =
                std::min<std::size_t>(std::size_t(stop - p_), std::size_t(LeseZeile::kMaxLaenge - z.Laenge));
            char* ziel = z.Text + z.Laenge;
            std::memcpy(ziel, p_, k);
            p_ += k;
            if (std::memchr(ziel, '\r', k)) k = std::size_t(std::remove(ziel, ziel + k, '\r') - ziel);
            if (suche) suche->Behalten(ziel, k);
            z.Laenge += std::int32_t(k);
        }
        if (suche) suche->Verworfen(p_, std::size_t(stop - p_));
        p_ = stop;
        if (lf) {
            ++p_;
            return;
        }
    }
}

// Overwrites the block, and with it any view RoheZeile gave, so call it only when p_ has reached
// e_.
bool ZeilenQuelle::Nachfuellen() {
    if (fd_ < 0 || amEnde_) return false;
    ssize_t n;
    do n = read(fd_, block_.data(), block_.size());
    while (n < 0 && errno == EINTR);
    if (n < 0) Fehler("kann nicht gelesen werden");
    if (n == 0) {
        amEnde_ = true;
        return false;
    }
    p_ = block_.data();
    e_ = p_ + n;
    return true;
}
void ZeilenQuelle::Fehler(const char* was) {
    throw DateiFehler("Datei \"" + pfad_ + "\" " + was + ": " + SystemfehlerText(errno));
}
