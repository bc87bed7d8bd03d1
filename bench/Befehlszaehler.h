// Exact instruction counts of a program on an emulated Arm board, from QEMU's execution log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs `elf` on qemu-system-arm -M `maschine` with -d in_asm,exec,nochain and sums the
// instructions of every translation block executed. Each time the block at `grenze` runs, the
// sum so far is appended; the last element is the sum of the whole run. Empty when QEMU fails.
std::vector<std::uint64_t> BefehleBisGrenzen(const std::string& elf, const std::string& maschine,
                                             std::uint32_t grenze);

// The address of a function symbol of `elf` (without the Thumb bit), 0 when it is absent.
std::uint32_t SymbolAdresse(const std::string& elf, const std::string& name);
