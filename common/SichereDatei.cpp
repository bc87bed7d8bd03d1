#include "SichereDatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

SichereDatei::SichereDatei(std::string ziel) : ziel_(std::move(ziel)) {
    // The temporary file sits in the target's folder so that the rename cannot cross file systems.
    std::vector<char> muster(ziel_.begin(), ziel_.end());
    const char endung[] = ".tmp-XXXXXX";
    muster.insert(muster.end(), endung, endung + sizeof endung);
    fd_ = mkstemp(muster.data());
    if (fd_ < 0) Fehler("kann nicht angelegt werden", errno);
    temp_ = muster.data();
    // Keep the permissions of a file we replace; a new file gets the usual ones.
    struct stat st {};
    if (stat(ziel_.c_str(), &st) == 0) {
        fchmod(fd_, st.st_mode & 07777);
    } else {
        const mode_t maske = umask(0);
        umask(maske);
        fchmod(fd_, 0666 & ~maske);
    }
}

SichereDatei::~SichereDatei() {
    if (fd_ >= 0) close(fd_);
    if (!temp_.empty()) unlink(temp_.c_str());
}

void SichereDatei::Schreiben(const void* daten, std::size_t laenge) {
    auto p = static_cast<const char*>(daten);
    while (laenge > 0) {
        const ssize_t n = write(fd_, p, laenge);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fehler("kann nicht geschrieben werden", errno);
        }
        p += n;
        laenge -= std::size_t(n);
    }
}

void SichereDatei::Abschliessen() {
    if (fsync(fd_) != 0 && errno != EINVAL) Fehler("kann nicht geschrieben werden", errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fehler("kann nicht geschrieben werden", errno);
    if (rename(temp_.c_str(), ziel_.c_str()) != 0) Fehler("kann nicht ersetzt werden", errno);
    temp_.clear();
}

void SichereDatei::Fehler(const std::string& was, int fehlerNummer) {
    throw DateiFehler("Datei \"" + ziel_ + "\" " + was + ": " + std::strerror(fehlerNummer));
}
