#include "common/SichereDatei.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/hilfe/DateiInhalt.h"
#include "tests/hilfe/TempOrdner.h"

namespace fs = std::filesystem;

namespace {

// Every guarantee holds with the anonymous temporary file (true) and with the named one that
// file systems without O_TMPFILE get (false).
class SichereDateiTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { SichereDatei::AnonymZulassen(GetParam()); }
    void TearDown() override { SichereDatei::AnonymZulassen(true); }
    std::size_t Dateien() const {
        return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    TempOrdner ordner_;
    const fs::path dir_ = ordner_.Ordner();
};

TEST_P(SichereDateiTest, ReplacesOnlyWhenComplete) {
    const auto ziel = dir_ / "a.c";
    std::ofstream(ziel) << "alt";
    chmod(ziel.c_str(), 0640);
    {
        SichereDatei d(ziel.string());
        d.Schreiben("neu", 3);
        EXPECT_EQ(DateiLesen(ziel), "alt");
        d.Abschliessen();
    }
    EXPECT_EQ(DateiLesen(ziel), "neu");
    EXPECT_EQ(fs::status(ziel).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Dateien(), 1u);
}

TEST_P(SichereDateiTest, AbandonedSaveLeavesOldFileAndNoTemporary) {
    const auto ziel = dir_ / "a.c";
    std::ofstream(ziel) << "alt";
    try {
        SichereDatei d(ziel.string());
        d.Schreiben("halb", 4);
        throw std::runtime_error("unterbrochen");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(DateiLesen(ziel), "alt");
    EXPECT_EQ(Dateien(), 1u);
}

TEST_P(SichereDateiTest, MissingFolderIsAClearError) {
    try {
        SichereDatei d((dir_ / "fehlt" / "a.c").string());
        FAIL() << "no error";
    } catch (const DateiFehler& e) {
        EXPECT_NE(std::string(e.what()).find("fehlt/a.c"), std::string::npos) << e.what();
    }
}

// A link is followed: the file it names is replaced and the link stays; a dangling link
// creates the file it names.
TEST_P(SichereDateiTest, LinksStayLinks) {
    std::ofstream(dir_ / "echt.c") << "alt";
    fs::create_symlink("echt.c", dir_ / "link.c");
    fs::create_symlink(dir_ / "neu.c", dir_ / "offen.c");
    for (const char* name : {"link.c", "offen.c"}) {
        SichereDatei d((dir_ / name).string());
        d.Schreiben("neu", 3);
        d.Abschliessen();
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.c"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "offen.c"));
    EXPECT_EQ(DateiLesen(dir_ / "echt.c"), "neu");
    EXPECT_EQ(DateiLesen(dir_ / "neu.c"), "neu");
    EXPECT_EQ(Dateien(), 4u);
}

// A pipe is written into, not replaced by a file; one that nobody reads is an error, not a hang.
TEST_P(SichereDateiTest, PipesAreWrittenDirectly) {
    const auto rohr = dir_ / "rohr.c";
    ASSERT_EQ(mkfifo(rohr.c_str(), 0600), 0);
    EXPECT_THROW(SichereDatei{rohr.string()}, DateiFehler);
    const int leser = open(rohr.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leser, 0);
    {
        SichereDatei d(rohr.string());
        d.Schreiben("neu", 3);
        d.Abschliessen();
    }
    char puffer[8] = {};
    EXPECT_EQ(read(leser, puffer, sizeof puffer), 3);
    EXPECT_STREQ(puffer, "neu");
    close(leser);
    EXPECT_TRUE(fs::is_fifo(rohr));
    EXPECT_EQ(Dateien(), 1u);
}

// Standard output named as /dev/stdout is written where the shell points it, appending
// after ">>", and the file it names stays the same file.
TEST_P(SichereDateiTest, StandardOutputByNameIsWrittenInPlace) {
    const auto log = dir_ / "aus.c";
    std::ofstream(log) << "alt\n";
    struct stat vorher {};
    ASSERT_EQ(stat(log.c_str(), &vorher), 0);
    std::fflush(stdout);
    const int gerettet = dup(STDOUT_FILENO);
    const int angehaengt = open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(angehaengt, 0);
    dup2(angehaengt, STDOUT_FILENO);
    close(angehaengt);
    std::string fehler;
    try {
        SichereDatei d("/dev/stdout");
        d.Schreiben("neu\n", 4);
        d.Abschliessen();
    } catch (const DateiFehler& e) {
        fehler = e.what();
    }
    dup2(gerettet, STDOUT_FILENO);
    close(gerettet);
    EXPECT_EQ(fehler, "");
    EXPECT_EQ(DateiLesen(log), "alt\nneu\n");
    struct stat nachher {};
    ASSERT_EQ(stat(log.c_str(), &nachher), 0);
    EXPECT_EQ(nachher.st_ino, vorher.st_ino);
    EXPECT_EQ(Dateien(), 1u);
}

// Any valid name can be saved, also one too long to take the temporary file's ending.
TEST_P(SichereDateiTest, LongestNamesSave) {
    for (const std::string& name :
         {std::string(253, 'P') + ".c", std::string(241, 'a') + "\u00e4\u00e4\u00e4\u00e4.c"}) {
        SichereDatei d((dir_ / name).string());
        d.Schreiben("neu", 3);
        d.Abschliessen();
        EXPECT_EQ(DateiLesen(dir_ / name), "neu");
    }
    EXPECT_EQ(Dateien(), 2u);
}

TEST_P(SichereDateiTest, ReplacedFileKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
    const auto ziel = dir_ / "a.c";
    std::ofstream(ziel) << "alt";
    ASSERT_EQ(chown(ziel.c_str(), 1234, 1235), 0);
    SichereDatei d(ziel.string());
    d.Schreiben("neu", 3);
    d.Abschliessen();
    struct stat st {};
    ASSERT_EQ(stat(ziel.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 1235u);
}

// A program ended by a signal mid-save leaves its target whole and no temporary file.
TEST_P(SichereDateiTest, SignalsRemoveTheTemporaryFile) {
    const auto ziel = dir_ / "a.c";
    std::ofstream(ziel) << "alt";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EXIT(
            {
                // A caller may have ignored the signal (a background job ignores SIGINT, nohup SIGHUP),
                // which the cleanup deliberately keeps; the test wants it delivered.
                std::signal(signal, SIG_DFL);
                SichereDatei::BeiSignalenAufraeumen();
                SichereDatei d(ziel.string());
                d.Schreiben("halb", 4);
                std::raise(signal);
            },
            ::testing::KilledBySignal(signal), "")
            << signal;
    EXPECT_EQ(DateiLesen(ziel), "alt");
    EXPECT_EQ(Dateien(), 1u);
}

// SIGKILL cannot be caught: the old file stays whole either way, and a temporary file without a
// name leaves nothing behind. The named one of file systems without O_TMPFILE outlives the kill, as
// the only other file, named after the target.
TEST_P(SichereDateiTest, KilledSaveLeavesOldFileAndNothingElse) {
    const auto ziel = dir_ / "a.c";
    std::ofstream(ziel) << "alt";
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        close(rohr[0]);
        SichereDatei d(ziel.string());
        const std::string block(1 << 20, 'x');
        for (int mb = 0; mb < 256; ++mb) {
            d.Schreiben(block.data(), block.size());
            if (mb == 16 && write(rohr[1], "!", 1) != 1) _exit(3);
        }
        pause();  // still in the middle of the save when the kill comes late
        _exit(4);
    }
    close(rohr[1]);
    char zeichen = 0;
    EXPECT_EQ(read(rohr[0], &zeichen, 1), 1);
    close(rohr[0]);
    kill(kind, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(DateiLesen(ziel), "alt");
    std::vector<std::string> andere;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path() != ziel) andere.push_back(e.path().filename().string());
    if (GetParam()) {
        EXPECT_EQ(andere, std::vector<std::string>{});
    } else {
        ASSERT_EQ(andere.size(), 1u);
        EXPECT_EQ(andere[0].rfind("a.c.tmp-", 0), 0u) << andere[0];
        EXPECT_EQ(andere[0].size(), std::string("a.c.tmp-XXXXXX").size()) << andere[0];
    }
}

// Killed at any moment of saves, to new targets and over an existing one: a new target is there
// whole or not at all, with nothing beside it; an existing one stays whole, and what a kill can
// leave beside it is a complete file of its temporary name.
TEST_P(SichereDateiTest, KilledAtAnyMomentLeavesWholeFilesOnly) {
    if (!GetParam()) GTEST_SKIP() << "a named temporary file outlives a SIGKILL";
    const std::string inhalt(1 << 16, 'n');
    std::ofstream(dir_ / "alt.c") << inhalt;
    std::srand(12345);
    for (int runde = 0; runde < 150; ++runde) {
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            for (int i = 0;; ++i)
                for (const std::string& name :
                     {"neu-" + std::to_string(runde) + "-" + std::to_string(i) + ".c",
                      std::string("alt.c")}) {
                    SichereDatei d((dir_ / name).string());
                    d.Schreiben(inhalt.data(), inhalt.size());
                    d.Abschliessen();
                }
        }
        usleep(useconds_t(200 + std::rand() % 3000));
        kill(kind, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
    }
    for (const auto& e : fs::directory_iterator(dir_)) {
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(DateiLesen(e.path()), inhalt);
        EXPECT_TRUE(name.ends_with(".c") || name.starts_with("alt.c.tmp-"));
    }
}

// Saves that belong together are put in place under a SignalSperre: a signal that comes
// meanwhile ends the program only after both.
TEST_P(SichereDateiTest, SignalWaitsUntilSavesThatBelongTogetherAreInPlace) {
    std::ofstream(dir_ / "a.c") << "alt";
    std::ofstream(dir_ / "a.h") << "alt";
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, SIG_DFL);
            SichereDatei::BeiSignalenAufraeumen();
            SichereDatei c((dir_ / "a.c").string());
            SichereDatei h((dir_ / "a.h").string());
            c.Schreiben("neu", 3);
            h.Schreiben("neu", 3);
            c.Sichern();
            h.Sichern();
            const SignalSperre sperre;
            c.Ersetzen();
            std::raise(SIGTERM);
            h.Ersetzen();
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(DateiLesen(dir_ / "a.c"), "neu");
    EXPECT_EQ(DateiLesen(dir_ / "a.h"), "neu");
    EXPECT_EQ(Dateien(), 2u);
}

// Saves that belong together are put in place together, or, when one of them fails, none is.
TEST_P(SichereDateiTest, SavesThatBelongTogetherReplaceTogetherOrNotAtAll) {
    std::ofstream(dir_ / "a.c") << "alt";
    std::ofstream(dir_ / "a.h") << "alt";
    const auto speichern = [](const fs::path& p) {
        SichereDatei d(p.string());
        d.Schreiben("neu", 3);
        d.Abschliessen();
    };
    {
        GemeinsamErsetzen gruppe;
        speichern(dir_ / "a.c");
        EXPECT_EQ(DateiLesen(dir_ / "a.c"), "alt");  // waits for the others
        EXPECT_THROW(speichern(dir_ / "fehlt" / "a.h"), DateiFehler);
    }
    EXPECT_EQ(DateiLesen(dir_ / "a.c"), "alt");
    EXPECT_EQ(Dateien(), 2u);
    {
        GemeinsamErsetzen gruppe;
        speichern(dir_ / "a.c");
        speichern(dir_ / "a.h");
        speichern(dir_ / "neu.bmp");
        // The same folder by another name: locked once, not waited for a second time.
        speichern(dir_ / "." / "neu.bin");
        EXPECT_EQ(DateiLesen(dir_ / "a.h"), "alt");
        gruppe.Ersetzen();
    }
    EXPECT_EQ(DateiLesen(dir_ / "a.c"), "neu");
    EXPECT_EQ(DateiLesen(dir_ / "a.h"), "neu");
    EXPECT_EQ(DateiLesen(dir_ / "neu.bmp"), "neu");
    EXPECT_EQ(DateiLesen(dir_ / "neu.bin"), "neu");
    EXPECT_EQ(Dateien(), 4u);
}

// Runs racing to write the same pair leave the pair of one run.
TEST_P(SichereDateiTest, RacingSavesOfAPairLeaveOneRunsPair) {
    for (int runde = 0; runde < 12; ++runde) {
        std::vector<pid_t> kinder;
        for (int k = 0; k < 8; ++k) {
            const pid_t kind = fork();
            ASSERT_GE(kind, 0);
            if (kind == 0) {
                const std::string inhalt = std::to_string(k) + std::string(4096, 'x');
                for (int mal = 0; mal < 4; ++mal) {
                    GemeinsamErsetzen gruppe;
                    for (const char* name : {"a.c", "a.h"}) {
                        SichereDatei d((dir_ / name).string());
                        d.Schreiben(inhalt.data(), inhalt.size());
                        d.Abschliessen();
                    }
                    gruppe.Ersetzen();
                }
                _exit(0);
            }
            kinder.push_back(kind);
        }
        for (const pid_t kind : kinder) {
            int status = 0;
            ASSERT_EQ(waitpid(kind, &status, 0), kind);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(DateiLesen(dir_ / "a.c"), DateiLesen(dir_ / "a.h")) << runde;
    }
    EXPECT_EQ(Dateien(), 2u);
}

// A loop of links names no file: it is refused, and the links stay links.
TEST_P(SichereDateiTest, LinkLoopIsRefused) {
    fs::create_symlink("l2.c", dir_ / "l1.c");
    fs::create_symlink("l1.c", dir_ / "l2.c");
    EXPECT_THROW(SichereDatei{(dir_ / "l1.c").string()}, DateiFehler);
    EXPECT_TRUE(fs::is_symlink(dir_ / "l1.c"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "l2.c"));
    EXPECT_EQ(Dateien(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Temporaer, SichereDateiTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Anonymous" : "Named"; });

}  // namespace
