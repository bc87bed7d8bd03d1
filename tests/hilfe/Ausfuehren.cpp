/*
 * Runs a shell command through a pipe and quotes paths for it.
 */
#include "tests/hilfe/Ausfuehren.h"

#include <sys/wait.h>

#include <cstdio>

int Ausfuehren(const std::string& befehl, std::string& ausgabe) {
    ausgabe.clear();
    std::FILE* f = popen((befehl + " 2>&1").c_str(), "r");
    if (!f) return -1;
    char puffer[4096];
    for (std::size_t n; (n = std::fread(puffer, 1, sizeof puffer, f)) > 0;) ausgabe.append(puffer, n);
    // Closing before the end of the output could kill the child with SIGPIPE and change its
    // status.
    const int status = pclose(f);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Q(const std::string& s) {
    return "'" + s + "'";
}
