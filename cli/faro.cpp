// faro: what Farolin and Farolook do, without a window, for builds and CI.
#include <malloc.h>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Argumente.h"
#include "Befehle.h"
#include "Meldung.h"

int main(int argc, char** argv) {
    // The big picture buffers come and go one after the other: keeping them on the heap
    // lets each reuse the pages of the last instead of faulting in fresh ones.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    SetMeldungsEmpfaenger([](const std::string& text) { FehlerMelden(text); });
    try {
        const Aufruf a = ArgumenteLesen(std::vector<std::string>(argv + 1, argv + argc));
        switch (a.befehl) {
            case Befehl::Hilfe:
                std::fputs(HilfeText(a.hilfeFuer).c_str(), stdout);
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
        }
    } catch (const AufrufFehler& e) {
        FehlerMelden(e.what());
        return 2;
    } catch (const std::bad_alloc&) {
        FehlerMelden("zu wenig Speicher");
        return 1;
    } catch (const std::exception& e) {
        FehlerMelden(e.what());
        return 1;
    }
    return 1;
}
