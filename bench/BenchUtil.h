// Timing helpers for comparing our code with a peer program in the same run.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Wall time in seconds of one call of fn.
double Sekunden(const std::function<void()>& fn);
// The median of measured times; -1 when there are none or one is negative (a command that failed).
double Median(std::vector<double> zeiten);
// Median wall time in seconds of `runs` calls of fn (after one warm-up call).
double MedianSekunden(const std::function<void()>& fn, int runs = 5);
// Median wall time in seconds of a shell command (output discarded); negative when it fails.
double KommandoSekunden(const std::string& command, int runs = 5);
// The work of a command without the cost of starting it: its median minus that of `leer`,
// the same program doing (almost) nothing. -1 when either fails.
double KommandoArbeit(const std::string& command, const std::string& leer, int runs = 5);
// Wall time in seconds of one run of a program (argv[0] looked up on PATH), started directly
// rather than through a shell, output discarded: for runs of a few milliseconds, where a
// shell's start would weigh. Negative when it fails.
double ProgrammSekunden(const std::vector<std::string>& argv);
bool KommandoVorhanden(const std::string& name);
// Prints one comparison line: ours, the peer and the ratio ours / peer.
void VergleichAusgeben(const std::string& was, double unsere, const std::string& peer, double peerSekunden);
// Peak resident memory of this process so far, in bytes.
long SpitzenSpeicher();
