// Hostile inputs: peak resident memory, wall time and exit status of faro on files whose
// headers promise more than they hold, inputs without an end, and pictures that a limit refuses.
// Each run is capped (address space and time), so a runaway run shows as such instead of taking
// the machine. Optionally the faro to measure, to compare two builds on the same files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "bilddatei/BmpSpeichern.h"
#include "tests/hilfe/DateiInhalt.h"
#include "tests/hilfe/JpegSchreiber.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kGrenze = 6144 * kMiB;  // address space of each run
constexpr double kSekunden = 30;

void Schreiben(const std::string& pfad, const std::string& daten) {
    std::FILE* f = std::fopen(pfad.c_str(), "wb");
    if (!f) return;
    std::fwrite(daten.data(), 1, daten.size(), f);
    std::fclose(f);
}

// An RLE8 BMP of w x h that codes one run of the first row, jumps (with deltas) to the last row, codes
// a run there and ends the picture: a small file whose header asks for up to the pixel limit.
std::string Rle8Kurz(int w, int h) {
    std::string datei(14 + 40 + 1024, '\0');
    for (int i = 0; i < 256; ++i)
        KleinEndianSetzen(datei, 54 + 4 * std::size_t(i), std::uint32_t(i * 0x010101));
    const char lauf = char(std::min(w, 200));
    datei += std::string{lauf, char(40)};
    if (h > 1) {
        datei += std::string(2, '\0');  // the end of the first row
        for (int y = 1; y < h - 1;) {
            const int schritt = std::min(255, h - 1 - y);
            datei += std::string{0, 2, 0, char(schritt)};
            y += schritt;
        }
        datei += std::string{lauf, char(90)};
    }
    datei += std::string("\0\1", 2);
    BmpKopfSetzen(datei, w, h, 8, 40, 1);
    KleinEndianSetzen(datei, 10, 14 + 40 + 1024);
    KleinEndianSetzen(datei, 34, std::uint32_t(datei.size() - (14 + 40 + 1024)));
    return datei;
}

void DateienAnlegen(const TempOrdner& ordner) {
    // 17 x 9 at 24 bits, then a hole up to 4 GiB.
    BmpSpeichern(FotoBild(17, 9), ordner.Pfad("klein.bmp"));
    const int fd = open(ordner.Pfad("klein.bmp").c_str(), O_WRONLY);
    if (fd >= 0 && ftruncate(fd, off_t(4) << 30) != 0) std::printf("no sparse file here\n");
    if (fd >= 0) close(fd);
    Schreiben(ordner.Pfad("breit.bmp"), Rle8Kurz(134217728, 1));
    Schreiben(ordner.Pfad("hoch.bmp"), Rle8Kurz(1, 134217728));
    // 4:4:4, so that its coefficients take twice the picture's 24-bit size.
    JpegSchreiben(FotoBild(16384, 8192), ordner.Pfad("progressiv.jpg"),
                  {90, true, JpegOptionen::Farbraum::Farbe, true});
    JpegSchreiben(FotoBild(6000, 4000, 2), ordner.Pfad("gross.jpg"),
                  {90, false, JpegOptionen::Farbraum::Farbe});
    // Two pictures of different heights for the killed and the racing runs.
    BmpSpeichern(FotoBild(4000, 3000), ordner.Pfad("hoch-a.bmp"));
    BmpSpeichern(FotoBild(4000, 2999, 2), ordner.Pfad("hoch-b.bmp"));
    BmpSpeichern(FotoBild(64, 48), ordner.Pfad("klein-a.bmp"));
    BmpSpeichern(FotoBild(64, 47, 2), ordner.Pfad("klein-b.bmp"));
}

// faro convert of `bild` into ziel/out.c with --bmp and --header, started without waiting.
pid_t Starten(const std::string& faro, const std::string& bild, const std::string& ziel) {
    const pid_t kind = fork();
    if (kind == 0) {
        const int leer = open("/dev/null", O_RDWR);
        dup2(leer, 0), dup2(leer, 1), dup2(leer, 2);
        const std::string c = ziel + "/out.c", h = ziel + "/out.h", b = ziel + "/out.bmp";
        execl(faro.c_str(), faro.c_str(), "convert", bild.c_str(), "--name", "bild", "-o", c.c_str(), "--bmp",
              b.c_str(), "--header", h.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return kind;
}

// The number after `marke` in the file; -1 without one.
long ZahlNach(const std::string& pfad, const std::string& marke) {
    const std::string text = DateiLesen(pfad);
    const std::size_t i = text.find(marke);
    return i == std::string::npos ? -1 : std::strtol(text.c_str() + i + marke.size(), nullptr, 10);
}

// Whether the header and the C source give the same height: the files of one run.
bool EinPaar(const std::string& ziel) {
    return ZahlNach(ziel + "/out.h", "_HEIGHT ") == ZahlNach(ziel + "/out.c", "/* dX */\r\n  ");
}

// Temporary files left in the folder; they are removed.
int Reste(const std::string& ziel) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(ziel))
        if (e.path().filename().string().find(".tmp-") != std::string::npos)
            ++n, std::filesystem::remove(e.path());
    return n;
}

struct Fall {
    std::string name;
    std::vector<std::string> args;  // after the program
    std::string eingabe = "/dev/null";
};

}  // namespace

int main(int argc, char** argv) {
    TempOrdner ordner;
    // Made in a child process, whose peak is not this one's.
    const pid_t kind = fork();
    if (kind == 0) {
        DateienAnlegen(ordner);
        _exit(0);
    }
    int status = 0;
    if (kind < 0 || waitpid(kind, &status, 0) != kind || status != 0) {
        std::printf("making the files failed\n");
        return 1;
    }
    // Another faro to measure may be named; bench/run-all passes only options (--benchmark_...).
    const bool anderer = argc > 1 && std::string(argv[1]).rfind("--", 0) != 0;
    const std::string faro = anderer ? argv[1] : FARO_PROGRAMM, aus = ordner.Pfad("aus.c");
    const auto p = [&](const char* n) { return ordner.Pfad(n); };
    const std::vector<Fall> faelle = {
        {"BMP 17x9 in a sparse 4 GiB file", {"convert", p("klein.bmp"), "-o", aus}},
        {"convert /dev/zero", {"convert", "/dev/zero", "-o", aus}},
        {"info /dev/zero", {"info", "/dev/zero"}},
        {"convert /dev/stdin from /dev/zero", {"convert", "/dev/stdin", "-o", aus}, "/dev/zero"},
        {"RLE8 134217728x1, --size 320x240", {"convert", p("breit.bmp"), "--size", "320x240", "-o", aus}},
        {"RLE8 1x134217728 (writer's 65535)", {"convert", p("hoch.bmp"), "--format", "plain16", "-o", aus}},
        {"progressive JPEG 16384x8192, plain16",
         {"convert", p("progressiv.jpg"), "--format", "plain16", "-o", aus}},
        {"progressive JPEG 16384x8192, --size 320x240",
         {"convert", p("progressiv.jpg"), "--size", "320x240", "-o", aus}},
        {"JPEG 6000x4000 (palette limit)", {"convert", p("gross.jpg"), "-o", aus}},
    };
    std::printf("faro on hostile inputs (each run capped at %.0f MiB of address space and %.0f s)\n",
                kGrenze / kMiB, kSekunden);
    for (const Fall& f : faelle) {
        std::vector<std::string> args = {faro};
        args.insert(args.end(), f.args.begin(), f.args.end());
        const ProgrammLauf lauf = ProgrammMessen(args, kGrenze, kSekunden, f.eingabe);
        std::printf("  %-46s peak %8.1f MiB  %7.2f s  %s %d\n", f.name.c_str(), lauf.Spitze / kMiB,
                    lauf.Sekunden, lauf.ZeitUm ? "killed after the time limit, status" : "status",
                    lauf.Status);
        std::fflush(stdout);
    }
    const ProgrammLauf djpeg =
        ProgrammMessen({"djpeg", "-outfile", "/dev/null", p("progressiv.jpg")}, kGrenze, kSekunden);
    std::printf("  peer: djpeg (PPM) of the progressive JPEG     peak %8.1f MiB  %7.2f s  status %d\n",
                djpeg.Spitze / kMiB, djpeg.Sekunden, djpeg.Status);

    // SIGKILL at a random moment around the end of a run with --bmp and --header over earlier
    // outputs, the two pictures in turn.
    const std::string ziel = p("ziel");
    std::filesystem::create_directory(ziel);
    const auto voll = std::chrono::steady_clock::now();
    waitpid(Starten(faro, p("hoch-a.bmp"), ziel), &status, 0);
    const double dauer = std::chrono::duration<double>(std::chrono::steady_clock::now() - voll).count();
    std::srand(7);
    constexpr int kLaeufe = 100;
    int reste = 0, gemischt = 0;
    for (int i = 0; i < kLaeufe; ++i) {
        const pid_t lauf = Starten(faro, p(i % 2 ? "hoch-a.bmp" : "hoch-b.bmp"), ziel);
        usleep(useconds_t(dauer * (0.5 + 0.7 * std::rand() / RAND_MAX) * 1e6));
        kill(lauf, SIGKILL);
        waitpid(lauf, &status, 0);
        reste += Reste(ziel) > 0;
        gemischt += !EinPaar(ziel);
    }
    std::printf(
        "  %d runs killed with SIGKILL around their end (%.2f s): %d left a temporary file, after %d the C "
        "source and the header were of different runs\n",
        kLaeufe, dauer, reste, gemischt);
    // Eight runs at once writing the same outputs, the two pictures among them.
    constexpr int kRunden = 25;
    gemischt = 0;
    for (int r = 0; r < kRunden; ++r) {
        std::vector<pid_t> kinder;
        for (int k = 0; k < 8; ++k)
            kinder.push_back(Starten(faro, p(k % 2 ? "klein-a.bmp" : "klein-b.bmp"), ziel));
        for (const pid_t lauf : kinder) waitpid(lauf, &status, 0);
        gemischt += !EinPaar(ziel);
    }
    std::printf("  %d rounds of 8 racing runs: after %d the C source and the header were of different runs\n",
                kRunden, gemischt);
    return 0;
}
