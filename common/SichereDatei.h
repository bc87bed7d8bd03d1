// A save that never destroys what it replaces: the bytes go to a temporary file
// beside the target, which is put in its place only by Abschliessen() (or Sichern(),
// then Ersetzen()). Without it (an error, an exception) the temporary file is removed
// and an existing target stays whole. The temporary file is anonymous (O_TMPFILE) until
// it is complete; a new target is then linked in under its own name, so a killed
// process leaves nothing behind. An existing target is replaced by a rename, for which
// the complete file gets a name "TARGET.tmp-XXXXXX" just before: a SIGKILL between those
// two calls leaves that complete file beside the whole old target, nothing else can.
// Where the file system lacks O_TMPFILE the temporary file is named from the start, so a
// SIGKILL while it is written leaves it. SIGINT, SIGTERM and SIGHUP remove it (see
// BeiSignalenAufraeumen). A symbolic link is followed, so the file it points to is
// replaced and the link stays; a loop of links is refused; a target that is no regular file
// (a device, a pipe, standard output named as /dev/stdout) is written directly, as there is
// nothing on disk to keep whole.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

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
    // Everything written reaches the disk: after it, only putting the file in place can fail
    // (a folder that changed meanwhile). Several saves that belong together are all secured
    // before the first is put in place. Throws DateiFehler.
    void Sichern();
    void Ersetzen();      // puts the file in place (Sichern() first if not done); throws DateiFehler
    void Abschliessen();  // Sichern(), then Ersetzen()

    const std::string& Ziel() const { return ziel_; }
    // The named temporary file; empty when written directly or while the file is anonymous.
    const std::string& TempName() const { return temp_; }

    // Throws the DateiFehler the save of `ziel` would throw before any byte is written for what can
    // be told without creating a file: a loop of links, a folder that is missing or no folder, a
    // folder that cannot be written, a target that is a folder.
    static void ZielPruefen(const std::string& ziel);

    // false makes later saves use a named temporary file from the start, as on file systems
    // without O_TMPFILE (for tests).
    static void AnonymZulassen(bool ja);

    // Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of saves under way
    // before the program ends as the signal would end it. Called from the thread that saves.
    static void BeiSignalenAufraeumen();

  private:
    friend class GemeinsamErsetzen;
    SichereDatei() = default;
    std::unique_ptr<SichereDatei> Abgeben();  // a save of this one's state; this one is left empty
    void DirektOeffnen(const struct stat& was);
    void Schliessen();
    [[noreturn]] void Fehler(const std::string& was, int fehlerNummer);
    void Anstossen();

    std::string ziel_;  // as the caller named it, for messages
    std::string echt_;  // the file that is replaced: the target with its links followed
    std::string temp_;
    std::string muster_;  // the temporary file's name to be, ending in six X; empty when written directly
    int fd_ = -1;
    int platz_ = -1;                           // this save's entry in the list the signal handler clears
    off_t geschrieben_ = 0, angestossen_ = 0;  // bytes written; those whose writing to disk has begun
    bool gesichert_ = false;
};

// Saves that belong together (a C source, its header and its BMP): while one lives in the
// thread, Abschliessen() secures each file and leaves it waiting; Ersetzen() then puts them all
// in place, one right after the other, with the signals held and each target folder locked
// (flock) against other runs doing the same. Destroyed before, as when an error ends the work,
// it drops them and every target stays as it was. Only a failure between two of the renames
// (a folder that changed meanwhile) leaves those before it in place; its DateiFehler names them.
class GemeinsamErsetzen {
  public:
    GemeinsamErsetzen();
    ~GemeinsamErsetzen();
    GemeinsamErsetzen(const GemeinsamErsetzen&) = delete;
    GemeinsamErsetzen& operator=(const GemeinsamErsetzen&) = delete;

    void Ersetzen();  // throws DateiFehler

  private:
    friend class SichereDatei;
    std::vector<std::unique_ptr<SichereDatei>> wartend_;
    GemeinsamErsetzen* vorher_;
};

// SIGINT, SIGTERM and SIGHUP wait while it lives (in the thread that saves), so that they
// cannot end the program between the renames of saves that belong together.
class SignalSperre {
  public:
    SignalSperre();
    ~SignalSperre();
    SignalSperre(const SignalSperre&) = delete;
    SignalSperre& operator=(const SignalSperre&) = delete;

  private:
    sigset_t vorher_;
};
