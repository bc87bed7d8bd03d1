#include "common/SichereDatei.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "common/Systemfehler.h"

namespace {

// The temporary files of saves under way, for the signal handler: it may only read
// these pointers and call unlink.
std::atomic<const char*> laufend[16];

// Cleared by tests to exercise the named temporary file that file systems without O_TMPFILE get.
std::atomic<bool> anonymErlaubt{true};

int Eintragen(const char* name) {
    for (int i = 0; i < 16; ++i) {
        const char* frei = nullptr;
        if (laufend[i].compare_exchange_strong(frei, name)) return i;
    }
    return -1;  // more saves at once than the list holds: only the signal clean-up misses them
}

void Austragen(int platz) {
    if (platz >= 0) laufend[platz].store(nullptr);
}

// The thread that saves; the handler runs there only, so a name it reads is never freed
// under it (the saves remove their name from the list before they let go of it).
pthread_t hauptFaden;

extern "C" void Aufraeumen(int signal) {
    if (!pthread_equal(pthread_self(), hauptFaden)) {
        pthread_kill(hauptFaden, signal);
        return;
    }
    for (auto& name : laufend)
        if (const char* n = name.load()) unlink(n);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

constexpr char kEndung[] = ".tmp-XXXXXX";

// An unnamed file in the folder, to be named by linkat through /proc/self/fd; -1 where that is
// not possible.
int AnonymOeffnen(const std::string& ordner) {
    if (!anonymErlaubt.load() || access("/proc/self/fd", X_OK) != 0) return -1;
    return open(ordner.empty() ? "." : ordner.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Gives the open anonymous file a free name of the pattern (its last six X replaced); the name, or
// empty with errno set.
std::string AnonymBenennen(int fd, const std::string& muster) {
    const std::string quelle = "/proc/self/fd/" + std::to_string(fd);
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t zufall = std::uint64_t(getpid()) * 0x9E3779B97F4A7C15u ^ std::uint64_t(fd) << 32 ^
                           std::uint64_t(reinterpret_cast<std::uintptr_t>(&muster));
    for (int versuch = 0; versuch < 100; ++versuch) {
        std::string name = muster;
        zufall = zufall * 6364136223846793005u + 1442695040888963407u;
        std::uint64_t z = zufall >> 16;
        for (std::size_t i = name.size() - 6; i < name.size(); ++i, z /= 62) name[i] = zeichen[z % 62];
        if (linkat(AT_FDCWD, quelle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

std::string Ordner(const std::string& pfad) {
    const std::size_t s = pfad.rfind('/');
    return s == std::string::npos ? std::string() : pfad.substr(0, s + 1);
}

// The target with its symbolic links followed (a dangling link names the file it would
// create); the path itself when it is no link. `offen` tells a path through /proc, whose
// links name files already open (/dev/stdout, /dev/fd/N).
std::string LinksFolgen(std::string pfad, bool& offen) {
    offen = pfad.rfind("/proc/", 0) == 0;
    for (int schritt = 0; schritt < 40; ++schritt) {
        struct stat st {};
        if (lstat(pfad.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return pfad;
        std::vector<char> ziel(std::size_t(st.st_size) + PATH_MAX + 1);
        const ssize_t n = readlink(pfad.c_str(), ziel.data(), ziel.size() - 1);
        if (n < 0) return pfad;
        const std::string link(ziel.data(), std::size_t(n));
        pfad = link.front() == '/' ? link : Ordner(pfad) + link;
        if (pfad.rfind("/proc/", 0) == 0) offen = true;
    }
    return pfad;  // a loop of links: the constructor refuses it
}

}  // namespace

SichereDatei::SichereDatei(std::string ziel) : ziel_(std::move(ziel)) {
    bool offen = false;
    echt_ = LinksFolgen(ziel_, offen);
    struct stat st {};
    const bool vorhanden = stat(echt_.c_str(), &st) == 0;
    // A loop of links names no file: replacing one of them would turn a link into a file.
    if (!vorhanden && errno == ELOOP) Fehler("kann nicht geschrieben werden", ELOOP);
    // A file already open (/dev/stdout, /proc/self/fd/N) is no place on disk to replace.
    struct stat kern {};
    offen = offen && stat(ziel_.c_str(), &kern) == 0;
    if (offen || (vorhanden && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) {
        DirektOeffnen(offen ? kern : st);
        return;
    }
    // The temporary file sits in the target's folder so that the rename cannot cross file
    // systems. It is anonymous while it is written, so a process killed meanwhile leaves nothing;
    // it gets its name, the target's cut to stay valid plus ".tmp-XXXXXX", only when complete.
    const std::string ordner = Ordner(echt_);
    std::string name = echt_.substr(ordner.size());
    const std::size_t platz = NAME_MAX - (sizeof kEndung - 1);
    if (name.size() > platz) {
        std::size_t laenge = platz;
        while (laenge > 0 && (std::uint8_t(name[laenge]) & 0xC0) == 0x80) --laenge;  // whole UTF-8 characters
        name.resize(laenge);
    }
    muster_ = ordner + name + kEndung;
    fd_ = AnonymOeffnen(ordner);
    if (fd_ < 0) {
        // Where the file system (or the kernel) has no O_TMPFILE, or files in /proc/self/fd cannot be
        // linked, the temporary file has its name from the start, as on every system before; the
        // signal handler and the destructor remove it, a SIGKILL leaves it behind.
        std::string muster = muster_;
        fd_ = mkstemp(muster.data());
        if (fd_ < 0) Fehler("kann nicht angelegt werden", errno);
        temp_ = muster;
        platz_ = Eintragen(temp_.c_str());
    }
    if (vorhanden) {
        // Keep the owner of a file we replace where we may give a file away (a failure leaves
        // it ours), and its permissions.
        [[maybe_unused]] const int eigner = fchown(fd_, st.st_uid, st.st_gid);
        fchmod(fd_, st.st_mode & 07777);
    } else {
        const mode_t maske = umask(0);
        umask(maske);
        fchmod(fd_, 0666 & ~maske);
    }
}

void SichereDatei::ZielPruefen(const std::string& ziel) {
    SichereDatei d;
    d.ziel_ = ziel;
    bool offen = false;
    d.echt_ = LinksFolgen(ziel, offen);
    struct stat st {};
    if (stat(d.echt_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) d.Fehler("kann nicht geschrieben werden", EISDIR);
        if (!S_ISREG(st.st_mode) || offen) return;  // written directly
    } else if (errno == ELOOP) {
        d.Fehler("kann nicht geschrieben werden", ELOOP);
    }
    const std::string ordner = Ordner(d.echt_).empty() ? "." : Ordner(d.echt_);
    if (stat(ordner.c_str(), &st) != 0) d.Fehler("kann nicht angelegt werden", errno);
    if (!S_ISDIR(st.st_mode)) d.Fehler("kann nicht angelegt werden", ENOTDIR);
    if (access(ordner.c_str(), W_OK | X_OK) != 0) d.Fehler("kann nicht angelegt werden", errno);
}

// Devices, pipes and open files are written directly: there is nothing on disk to keep whole.
void SichereDatei::DirektOeffnen(const struct stat& was) {
    struct stat aus {};
    if (fstat(STDOUT_FILENO, &aus) == 0 && aus.st_dev == was.st_dev && aus.st_ino == was.st_ino) {
        // Standard output, named by a path: written as the shell opened it, at its position
        // and appending after ">>".
        fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    } else {
        // A pipe nobody reads from is an error, not a hang.
        fd_ = open(ziel_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | (S_ISREG(was.st_mode) ? O_TRUNC : 0));
        if (fd_ >= 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    if (fd_ < 0) Fehler("kann nicht geöffnet werden", errno);
}

SichereDatei::~SichereDatei() {
    if (fd_ >= 0) close(fd_);
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        Austragen(platz_);
    }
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
        geschrieben_ += n;
    }
    Anstossen();
}

void SichereDatei::Schreiben(const struct iovec* teile, int anzahl) {
    std::vector<iovec> rest(teile, teile + std::max(anzahl, 0));
    std::size_t i = 0;
    while (i < rest.size()) {
        const int stueck = int(std::min<std::size_t>(rest.size() - i, IOV_MAX));
        ssize_t n = writev(fd_, &rest[i], stueck);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fehler("kann nicht geschrieben werden", errno);
        }
        geschrieben_ += n;
        // Past the pieces written whole, and into the one written in part.
        for (; i < rest.size() && std::size_t(n) >= rest[i].iov_len; ++i) n -= ssize_t(rest[i].iov_len);
        if (i < rest.size()) {
            rest[i].iov_base = static_cast<char*>(rest[i].iov_base) + n;
            rest[i].iov_len -= std::size_t(n);
        }
    }
    Anstossen();
}

void SichereDatei::Anstossen() {
    // The disk starts on what is written while the rest follows, so that the sync before the rename
    // waits for the last part only. Only a hint: where it is refused (a pipe) nothing changes.
    constexpr off_t kAnstoss = off_t(1) << 20;
    if (geschrieben_ - angestossen_ >= kAnstoss) {
        sync_file_range(fd_, angestossen_, geschrieben_ - angestossen_, SYNC_FILE_RANGE_WRITE);
        angestossen_ = geschrieben_;
    }
}

void SichereDatei::Sichern() {
    if (gesichert_) return;
    // Devices and pipes cannot be synced; that is no failure of the save.
    if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fehler("kann nicht geschrieben werden", errno);
    // The anonymous file stays open: it is linked into place through /proc/self/fd.
    if (muster_.empty() || !temp_.empty()) Schliessen();
    gesichert_ = true;
}

void SichereDatei::Ersetzen() {
    Sichern();
    const SignalSperre sperre;  // SIGINT, SIGTERM and SIGHUP wait until the file is in place
    if (fd_ >= 0) {
        // The anonymous file is complete. A new target gets it under its own name at once; an
        // existing one is replaced by a rename, for which it needs a name of its own. Only a
        // SIGKILL between that naming and the rename leaves it, complete, beside the target.
        const std::string quelle = "/proc/self/fd/" + std::to_string(fd_);
        if (linkat(AT_FDCWD, quelle.c_str(), AT_FDCWD, echt_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return Schliessen();
        if (errno != EEXIST) Fehler("kann nicht angelegt werden", errno);
        temp_ = AnonymBenennen(fd_, muster_);
        if (temp_.empty()) Fehler("kann nicht angelegt werden", errno);
        platz_ = Eintragen(temp_.c_str());  // for a signal that waits while a failed rename is reported
        Schliessen();
    }
    if (temp_.empty()) return;
    if (rename(temp_.c_str(), echt_.c_str()) != 0) Fehler("kann nicht ersetzt werden", errno);
    Austragen(platz_);
    temp_.clear();
}

// The saves of the GemeinsamErsetzen under way in this thread.
thread_local GemeinsamErsetzen* aktiveGruppe = nullptr;

void SichereDatei::Abschliessen() {
    Sichern();
    // A direct write has nothing left to put in place.
    if (aktiveGruppe && (fd_ >= 0 || !temp_.empty())) return aktiveGruppe->wartend_.push_back(Abgeben());
    Ersetzen();
}

std::unique_ptr<SichereDatei> SichereDatei::Abgeben() {
    std::unique_ptr<SichereDatei> neu(new SichereDatei);
    neu->ziel_ = ziel_, neu->echt_ = echt_, neu->temp_ = temp_, neu->muster_ = muster_;
    neu->fd_ = fd_, neu->gesichert_ = gesichert_;
    if (!temp_.empty()) {
        neu->platz_ = Eintragen(neu->temp_.c_str());  // the signal handler holds the name's new place first
        Austragen(platz_);
    }
    fd_ = -1, platz_ = -1;
    temp_.clear();
    return neu;
}

GemeinsamErsetzen::GemeinsamErsetzen() : vorher_(aktiveGruppe) {
    aktiveGruppe = this;
}

GemeinsamErsetzen::~GemeinsamErsetzen() {
    if (aktiveGruppe == this) aktiveGruppe = vorher_;
}

void GemeinsamErsetzen::Ersetzen() {
    aktiveGruppe = vorher_;
    // Each folder locked, in one order, so that runs that write the same files put theirs in place one
    // run after the other, never mixed.
    // A folder is known by its device and inode, not by its name: "." and its full path are one
    // folder, and a second lock of it through another descriptor would wait for the first forever.
    std::map<std::pair<dev_t, ino_t>, int> ordner;
    for (const auto& d : wartend_) {
        const std::string o = Ordner(d->echt_).empty() ? "." : Ordner(d->echt_);
        const int fd = open(o.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !ordner.emplace(std::pair(st.st_dev, st.st_ino), fd).second) close(fd);
    }
    std::vector<int> sperren;
    for (const auto& [kennung, fd] : ordner) {
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        sperren.push_back(fd);
    }
    // The files replaced stay open until all are in place: a rename that drops the last name of a
    // large file frees its blocks at once, which would widen the moment between two renames.
    std::vector<int> alte;
    for (const auto& d : wartend_)
        if (const int fd = open(d->echt_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); fd >= 0)
            alte.push_back(fd);
    const auto loslassen = [&] {
        for (const int fd : alte) close(fd);
        for (const int fd : sperren) close(fd);
    };
    const SignalSperre sperre;
    std::string ersetzt;
    try {
        for (const auto& d : wartend_) {
            d->Ersetzen();
            ersetzt += (ersetzt.empty() ? "\"" : ", \"") + d->Ziel() + "\"";
        }
    } catch (const DateiFehler& e) {
        loslassen();
        if (ersetzt.empty()) throw;
        throw DateiFehler(std::string(e.what()) + " (schon ersetzt: " + ersetzt + ")");
    }
    loslassen();
    wartend_.clear();
}

void SichereDatei::Schliessen() {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Fehler("kann nicht geschrieben werden", errno);
}

SignalSperre::SignalSperre() {
    sigset_t sperren;
    sigemptyset(&sperren);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sperren, s);
    pthread_sigmask(SIG_BLOCK, &sperren, &vorher_);
}

SignalSperre::~SignalSperre() {
    pthread_sigmask(SIG_SETMASK, &vorher_, nullptr);
}

void SichereDatei::AnonymZulassen(bool ja) {
    anonymErlaubt.store(ja);
}

void SichereDatei::BeiSignalenAufraeumen() {
    hauptFaden = pthread_self();
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        if (std::signal(s, Aufraeumen) == SIG_IGN) std::signal(s, SIG_IGN);  // keep what the caller ignored
}

void SichereDatei::Fehler(const std::string& was, int fehlerNummer) {
    throw DateiFehler("Datei \"" + ziel_ + "\" " + was + ": " + SystemfehlerText(fehlerNummer));
}
