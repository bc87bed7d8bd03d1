// A save that never destroys what it replaces: the bytes go to a temporary file
// beside the target, which is renamed over the target only by Abschliessen().
// Without it (an error, an exception) the temporary file is removed and an
// existing target stays whole. The temporary file is anonymous (O_TMPFILE) until
// it is complete, so even a killed process leaves nothing behind; where the file
// system lacks O_TMPFILE it is a named file from the start. A symbolic link is followed, so the file it
// points to is replaced and the link stays; a target that is no regular file (a device, a pipe, standard
// output named as /dev/stdout) is written directly, as there is nothing on disk to keep whole.
#pragma once

#include <sys/stat.h>
#include <sys/uio.h>

#include <cstddef>
#include <string>

#include "common/DateiFehler.h"

class SichereDatei {
  public:
    explicit SichereDatei(std::string ziel);  // creates the temporary file, throws DateiFehler
    ~SichereDatei();
    SichereDatei(const SichereDatei&) = delete;
    SichereDatei& operator=(const SichereDatei&) = delete;

    void Schreiben(const void* daten, std::size_t laenge);  // throws DateiFehler
    // The pieces one after the other, in as few calls as the system allows; throws DateiFehler.
    void Schreiben(const struct iovec* teile, int anzahl);
    void Abschliessen();  // flush, close, rename; throws DateiFehler

    const std::string& Ziel() const { return ziel_; }
    // The named temporary file; empty when written directly or while the file is anonymous.
    const std::string& TempName() const { return temp_; }

    // false makes later saves use a named temporary file from the start, as on file systems
    // without O_TMPFILE (for tests).
    static void AnonymZulassen(bool ja);

    // Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of saves under way
    // before the program ends as the signal would end it. Called from the thread that saves.
    static void BeiSignalenAufraeumen();

  private:
    void DirektOeffnen(const struct stat& was);
    [[noreturn]] void Fehler(const std::string& was, int fehlerNummer);
    void Anstossen();

    std::string ziel_;  // as the caller named it, for messages
    std::string echt_;  // the file that is replaced: the target with its links followed
    std::string temp_;
    std::string muster_;  // the temporary file's name to be, ending in six X; empty when written directly
    int fd_ = -1;
    int platz_ = -1;                           // this save's entry in the list the signal handler clears
    off_t geschrieben_ = 0, angestossen_ = 0;  // bytes written; those whose writing to disk has begun
};
