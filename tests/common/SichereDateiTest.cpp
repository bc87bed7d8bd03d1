#include "SichereDatei.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Lesen(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SichereDateiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("faro-sd-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::size_t Dateien() const {
        return std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    }
    fs::path dir_;
};

TEST_F(SichereDateiTest, ReplacesOnlyWhenComplete) {
    const auto ziel = dir_ / "a.c";
    std::ofstream(ziel) << "alt";
    chmod(ziel.c_str(), 0640);
    {
        SichereDatei d(ziel.string());
        d.Schreiben("neu", 3);
        EXPECT_EQ(Lesen(ziel), "alt");
        d.Abschliessen();
    }
    EXPECT_EQ(Lesen(ziel), "neu");
    EXPECT_EQ(fs::status(ziel).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Dateien(), 1u);
}

TEST_F(SichereDateiTest, AbandonedSaveLeavesOldFileAndNoTemporary) {
    const auto ziel = dir_ / "a.c";
    std::ofstream(ziel) << "alt";
    try {
        SichereDatei d(ziel.string());
        d.Schreiben("halb", 4);
        throw std::runtime_error("unterbrochen");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Lesen(ziel), "alt");
    EXPECT_EQ(Dateien(), 1u);
}

TEST_F(SichereDateiTest, MissingFolderIsAClearError) {
    try {
        SichereDatei d((dir_ / "fehlt" / "a.c").string());
        FAIL() << "no error";
    } catch (const DateiFehler& e) {
        EXPECT_NE(std::string(e.what()).find("fehlt/a.c"), std::string::npos) << e.what();
    }
}

}  // namespace
