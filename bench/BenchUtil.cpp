#include "bench/BenchUtil.h"

#include <fcntl.h>
#include <signal.h>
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
    const double t = MedianSekunden([&] { ok = ok && std::system(cmd.c_str()) == 0; }, runs);
    return ok ? t : -1.0;
}

double ProgrammSekunden(const std::vector<std::string>& argv) {
    const ProgrammLauf lauf = ProgrammMessen(argv);
    return lauf.Status == 0 ? lauf.Sekunden : -1.0;
}

bool KommandoVorhanden(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

double KommandoArbeit(const std::string& command, const std::string& leer, int runs) {
    const double ganz = KommandoSekunden(command, runs);
    const double start = KommandoSekunden(leer, runs);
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
    return u.ru_maxrss * 1024L;
}

ProgrammLauf ProgrammMessen(const std::vector<std::string>& args, double speicherGrenze,
                            double sekundenGrenze, const std::string& eingabe) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ProgrammLauf lauf;
    const auto anfang = std::chrono::steady_clock::now();
    const pid_t kind = fork();
    if (kind < 0) return lauf;
    if (kind == 0) {
        const int ein = open(eingabe.c_str(), O_RDONLY), leer = open("/dev/null", O_WRONLY);
        dup2(ein, 0), dup2(leer, 1), dup2(leer, 2);
        if (speicherGrenze > 0) {
            const rlimit grenze{rlim_t(speicherGrenze), rlim_t(speicherGrenze)};
            setrlimit(RLIMIT_AS, &grenze);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage nutzung{};
    // Without a time limit the wait blocks, so that the time taken is the run's alone.
    for (;;) {
        const pid_t fertig = wait4(kind, &status, sekundenGrenze > 0 ? WNOHANG : 0, &nutzung);
        if (fertig == kind) break;
        const double bisher =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
        if (sekundenGrenze > 0 && bisher > sekundenGrenze && !lauf.ZeitUm) {
            kill(kind, SIGKILL);
            lauf.ZeitUm = true;
        }
        usleep(2000);
    }
    lauf.Sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    lauf.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    lauf.Spitze = double(nutzung.ru_maxrss) * 1024.0;
    return lauf;
}
