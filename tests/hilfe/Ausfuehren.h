// Running a shell command from a test: compilers, builds, emulators.
#pragma once

#include <string>

// Runs `befehl` through the shell; its standard output and error in `ausgabe`, the exit status
// returned (-1 when it did not exit normally).
int Ausfuehren(const std::string& befehl, std::string& ausgabe);

// A path quoted for the shell.
std::string Q(const std::string& s);
