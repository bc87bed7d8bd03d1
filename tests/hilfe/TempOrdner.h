// A temporary folder for the files of one test or benchmark, removed with all it holds afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class TempOrdner {
  public:
    TempOrdner() {
        std::string muster = (std::filesystem::temp_directory_path() / "faro-XXXXXX").string();
        if (!mkdtemp(muster.data())) throw std::runtime_error("mkdtemp: " + muster);
        pfad_ = muster;
    }
    // A test may have taken the folder's own permissions away; it is removed all the same.
    ~TempOrdner() {
        std::error_code ec;
        std::filesystem::permissions(pfad_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(pfad_, ec);
    }
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;

    const std::filesystem::path& Ordner() const { return pfad_; }
    std::string Pfad(const std::string& name) const { return (pfad_ / name).string(); }
    std::string Schreiben(const std::string& name, const std::string& inhalt) const {
        const std::string p = Pfad(name);
        std::ofstream(p, std::ios::binary) << inhalt;
        return p;
    }

  private:
    std::filesystem::path pfad_;
};
