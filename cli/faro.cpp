// faro: what Farolin and Farolook do, without a window, for builds and CI.
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/Argumente.h"
#include "cli/Befehle.h"
#include "common/Meldung.h"
#include "common/PixelGrenze.h"
#include "common/SichereDatei.h"
#include "common/Systemfehler.h"

namespace {

int Ausfuehren(const Aufruf& a) {
    if (a.MaxPixel) PixelGrenzeSetzen(*a.MaxPixel);
    switch (a.Kommando) {
        case Befehl::Hilfe:
            std::fputs(HilfeText(a.HilfeFuer).c_str(), stdout);
            return 0;
        case Befehl::Version:
            std::puts("faro " FARO_VERSION);
            return 0;
        case Befehl::Convert:
            return ConvertAusfuehren(a);
        case Befehl::Decode:
            return DecodeAusfuehren(a);
        case Befehl::Info:
            return InfoAusfuehren(a);
        case Befehl::Pixels:
            return PixelsAusfuehren(a);
        case Befehl::Name:
            return NameAusfuehren(a);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Blocks of a megabyte and more come from the system and go back to it when freed.
    // Left to itself, glibc raises this bound to the size of each large block freed and
    // keeps the next ones in its heap, where the pictures of a batch pile up.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    SetMeldungsEmpfaenger([](const std::string& text) { FehlerMelden(text); });
    SichereDatei::BeiSignalenAufraeumen();
    int status = 1;
    try {
        status = Ausfuehren(ArgumenteLesen(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const AufrufFehler& e) {
        FehlerMelden(e.what());
        status = 2;
    } catch (const std::bad_alloc&) {
        FehlerMelden("zu wenig Speicher");
        status = 1;
    } catch (const std::exception& e) {
        FehlerMelden(e.what());
        status = 1;
    }
    // What went to standard output must have arrived there (a full disk, a closed pipe).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        FehlerMelden(std::string("die Ausgabe kann nicht geschrieben werden: ") + SystemfehlerText(errno));
        if (status == 0) status = 1;
    }
    return status;
}
