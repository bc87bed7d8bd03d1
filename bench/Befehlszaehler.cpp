/*
 * Runs a program under QEMU and adds up its executed instructions from the text log, read line by
 * line through a pipe. The log lists a block's instructions when it is translated, which fills a
 * table from start address to instruction count; each later trace line names a block that runs,
 * and its count joins the running sum. SymbolAdresse supplies the boundary address that
 * BefehleBisGrenzen compares with those trace addresses.
 */
#include "bench/Befehlszaehler.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

// The program counter of a log line "Trace 0: 0x... [cs_base/pc/flags/cflags] symbol".
bool TracePc(const char* zeile, std::uint32_t& pc) {
    if (std::strncmp(zeile, "Trace ", 6) != 0) return false;
    const char* klammer = std::strchr(zeile, '[');
    const char* strich = klammer ? std::strchr(klammer, '/') : nullptr;
    if (!strich) return false;
    // strtoul stops at the next slash: "[00000000/00000100/..." gives 0x100.
    pc = std::uint32_t(std::strtoul(strich + 1, nullptr, 16));
    return true;
}

}  // namespace

std::vector<std::uint64_t> BefehleBisGrenzen(const std::string& elf, const std::string& maschine,
                                             std::uint32_t grenze) {
    // Without chaining every executed block is logged; the log goes to the pipe.
    const std::string befehl = "qemu-system-arm -M " + maschine +
                               " -display none -monitor none -serial none -semihosting -kernel '" + elf +
                               "' -d in_asm,exec,nochain -D /dev/stdout 2>/dev/null";
    std::FILE* f = popen(befehl.c_str(), "r");
    if (!f) return {};
    // Instructions per block, by the address of its first instruction; a block translated again
    // replaces the count.
    std::unordered_map<std::uint32_t, std::uint32_t> bloecke;
    std::vector<std::uint64_t> summen;
    std::uint64_t summe = 0;
    std::uint32_t anfang = 0, zahl = 0;
    bool imBlock = false;
    char zeile[512];
    while (std::fgets(zeile, sizeof zeile, f)) {
        std::uint32_t pc = 0;
        if (std::strncmp(zeile, "IN:", 3) == 0) {
            imBlock = true;
            zahl = 0;
        } else if (imBlock && std::strncmp(zeile, "0x", 2) == 0) {
            // Only the first line of a block supplies the key; the others just raise the count.
            if (zahl++ == 0) anfang = std::uint32_t(std::strtoul(zeile, nullptr, 16));
        } else if (imBlock && zeile[0] == '\n') {
            if (zahl) bloecke[anfang] = zahl;
            imBlock = false;
        } else if (TracePc(zeile, pc)) {
            // The sum already includes the boundary block itself when it is appended.
            summe += bloecke[pc];
            if (pc == grenze) summen.push_back(summe);
        }
    }
    if (pclose(f) != 0) return {};
    summen.push_back(summe);
    return summen;
}

std::uint32_t SymbolAdresse(const std::string& elf, const std::string& name) {
    std::FILE* f = popen(("arm-none-eabi-nm '" + elf + "'").c_str(), "r");
    if (!f) return 0;
    std::uint32_t adresse = 0;
    char zeile[512];
    while (std::fgets(zeile, sizeof zeile, f)) {
        unsigned long a = 0;
        char art = 0, symbol[256];
        // Lines without an address, such as undefined symbols, fail the scan; of several matches
        // the last one wins.
        if (std::sscanf(zeile, "%lx %c %255s", &a, &art, symbol) == 3 && name == symbol)
            adresse = std::uint32_t(a) & ~1u;
    }
    pclose(f);
    return adresse;
}
