/*
 * Measures functions and commands with the steady clock and condenses repeated times to a median.
 * Failure travels as a negative time: the command timers return -1, Median gives -1 if one sample
 * is negative, and VergleichAusgeben prints a peer without a positive time as not available.
 */
#include "bench/BenchUtil.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

double Sekunden(const std::function<void()>& fn) {
    const auto a = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

double Median(std::vector<double> zeiten) {
    if (zeiten.empty() || *std::min_element(zeiten.begin(), zeiten.end()) < 0) return -1.0;
    std::sort(zeiten.begin(), zeiten.end());
    // For an even number this is the upper of the middle two: of 4 times, index 2.
    return zeiten[zeiten.size() / 2];
}

double MedianSekunden(const std::function<void()>& fn, int runs) {
    fn();
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(Sekunden(fn));
    return Median(std::move(t));
}

double KommandoSekunden(const std::string& command, int runs) {
    const std::string cmd = command + " >/dev/null 2>&1";
    bool ok = true;
    // After a failure ok stays false and the remaining calls start nothing. The warm-up call also
    // runs the command, so runs = 1 starts it twice.
    const double t = MedianSekunden([&] { ok = ok && std::system(cmd.c_str()) == 0; }, runs);
    return ok ? t : -1.0;
}

double ProgrammSekunden(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t umleitung;
    posix_spawn_file_actions_init(&umleitung);
    posix_spawn_file_actions_addopen(&umleitung, 1, "/dev/null", O_WRONLY, 0);
    // Must follow the open of descriptor 1, so that stderr goes to /dev/null too.
    posix_spawn_file_actions_adddup2(&umleitung, 1, 2);
    pid_t pid = 0;
    // Stays 1 when the spawn fails, which WIFEXITED does not take as a normal exit, so the result
    // is -1.
    int status = 1;
    const double t = Sekunden([&] {
        if (posix_spawnp(&pid, args[0], &umleitung, nullptr, args.data(), environ) == 0)
            waitpid(pid, &status, 0);
    });
    posix_spawn_file_actions_destroy(&umleitung);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1.0;
}

bool KommandoVorhanden(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

double KommandoArbeit(const std::string& command, const std::string& leer, int runs) {
    const double ganz = KommandoSekunden(command, runs);
    const double start = KommandoSekunden(leer, runs);
    // At least a microsecond, so that noise cannot turn a success into a zero or negative time.
    return ganz > 0 && start > 0 ? std::max(ganz - start, 1e-6) : -1;
}

void VergleichAusgeben(const std::string& was, double unsere, const std::string& peer, double peerSekunden) {
    if (peerSekunden <= 0) {
        std::printf("%-48s ours %9.2f ms   %s: not available\n", was.c_str(), unsere * 1e3, peer.c_str());
        return;
    }
    std::printf("%-48s ours %9.2f ms   %s %9.2f ms   ratio %.3f\n", was.c_str(), unsere * 1e3, peer.c_str(),
                peerSekunden * 1e3, unsere / peerSekunden);
    std::fflush(stdout);
}

long SpitzenSpeicher() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in KiB.
    return u.ru_maxrss * 1024L;
}
