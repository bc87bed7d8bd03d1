/*
 * Runs the faro program as a child process and turns what it prints into values that tests can
 * compare. Standard output and standard error go to files in a temporary folder, which are read
 * back after the child has ended. The line splitter serves the lookup of info values and the pixel
 * map, and the pixel map starts faro itself. The picture helpers go through Qt and report trouble
 * as test failures, whereas a child that cannot be started throws.
 */
#include "tests/cli/FaroLauf.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "tests/hilfe/TempOrdner.h"

extern char** environ;

// Empty text gives no lines, and a final line feed adds no empty one, so a count of 1 means
// exactly one message.
std::vector<std::string> FaroErgebnis::FehlerZeilen() const {
    std::vector<std::string> zeilen;
    std::istringstream s(Fehler);
    for (std::string z; std::getline(s, z);) zeilen.push_back(z);
    return zeilen;
}

FaroErgebnis FaroLaufen(const std::vector<std::string>& args, const std::string& ordner,
                        const std::string& ausgabe) {
    // Files take the output instead of pipes: a full pipe would block the child while the parent
    // sits in waitpid. The folder must exist until both files have been read below.
    const TempOrdner tmp;
    const std::string aus = tmp.Pfad("aus"), fehler = tmp.Pfad("fehler");
    // The path is made absolute because the child may change its folder, after which a relative
    // path would lead elsewhere.
    const std::string programm = std::filesystem::absolute(FARO_PROGRAMM).string();

    // The array holds pointers into programm and args, so both must stay unchanged until the
    // spawn; the null pointer ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // A faro that reads standard input meets the end at once instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 1, ausgabe.empty() ? aus.c_str() : ausgabe.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&aktionen, 2, fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added. With the change of folder last, a relative
    // `ausgabe` still refers to the folder of the test process.
    if (!ordner.empty()) posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    // posix_spawn returns its error number directly, and without a child there is nothing to wait
    // for.
    if (rc != 0) throw std::runtime_error("faro startet nicht: " + programm);
    int status = 0;
    waitpid(pid, &status, 0);

    FaroErgebnis e;
    // A child ended by a signal has no exit status and yields -1, which no expected status
    // matches.
    e.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (ausgabe.empty()) e.Aus = DateiLesen(aus);
    e.Fehler = DateiLesen(fehler);
    return e;
}

// Empty lines inside the text are kept, so positions in the result match the lines of the output.
Zeilen ZeilenVon(const std::string& text) {
    Zeilen z;
    std::istringstream s(text);
    for (std::string zeile; std::getline(s, zeile);) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        z.push_back(zeile);
    }
    return z;
}

// The name must stand at the start of the line and the first match wins: with name "dX", the line
// "dX: 100" gives "100", cut after four characters.
std::string InfoWert(const std::string& info, const std::string& name) {
    for (const auto& z : ZeilenVon(info))
        if (z.rfind(name + ": ", 0) == 0) return z.substr(name.size() + 2);
    return "";
}

Bitmap BildLesenQt(const std::string& pfad) {
    const QImage bild(QString::fromStdString(pfad));
    EXPECT_FALSE(bild.isNull()) << pfad;
    return QImageAlsBitmap(bild);
}

// A line such as "3:1 = 2" becomes the entry {3, 1} -> "2". Lines of another shape are passed
// over, so callers check the size of the map to notice missing pixels.
std::map<std::pair<int, int>, std::string> PixelListe(const std::string& quelle) {
    const auto e = FaroLaufen({"pixels", quelle});
    EXPECT_EQ(e.Status, 0) << e.Fehler;
    std::map<std::pair<int, int>, std::string> liste;
    for (const auto& z : ZeilenVon(e.Aus)) {
        int x = 0, y = 0;
        // %7s reads at most seven characters, which leaves the eighth for the terminating zero.
        char wert[8] = {};
        if (std::sscanf(z.c_str(), "%d:%d = %7s", &x, &y, wert) == 3) liste[{x, y}] = wert;
    }
    return liste;
}

// Colours carry red in the low byte and blue in the high one. The values F8 and FC use just the
// bits that a 5-6-5 colour word keeps, so the reduction leaves them unchanged.
Bitmap ZweiFarben() {
    Bitmap b(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) b.SetPixel(x, y, x < 3 ? 0x0000F8 : 0xF80000);
    b.SetPixel(1, 1, 0x00FC00);
    return b;
}

// A failed ASSERT leaves this helper alone; the calling test goes on, marked as failed.
void PngSchreiben(const Bitmap& b, const std::string& pfad) {
    ASSERT_TRUE(BitmapAlsQImage(b).save(QString::fromStdString(pfad), "PNG")) << pfad;
}
