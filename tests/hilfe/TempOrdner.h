// A temporary folder for the fixture files of one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class TempOrdner {
  public:
    TempOrdner() {
        std::string muster = (std::filesystem::temp_directory_path() / "faro-viewer-XXXXXX").string();
        if (!mkdtemp(muster.data())) throw std::runtime_error("mkdtemp");
        pfad_ = muster;
    }
    ~TempOrdner() { std::filesystem::remove_all(pfad_); }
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
