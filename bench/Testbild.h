// Photo-like generated pictures for the benchmarks: smooth gradients, noise and
// flat areas, the same for the same seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Bitmap.h"

Bitmap FotoBild(int width, int height, unsigned seed = 1);

// The low `bytes` bytes of v at `at`, least significant first, as BMP and icon headers hold them.
void KleinEndianSetzen(std::string& s, std::size_t at, std::uint32_t v, int bytes = 4);
// The file header and the first fields of an info header of `infoKopf` bytes, with the pixels right behind
// it; the file size field is the size of `datei`.
void BmpKopfSetzen(std::string& datei, int w, int h, int bits, std::uint32_t infoKopf,
                   std::uint32_t kompression);

// A temporary folder for benchmark files, removed by the destructor.
class BenchOrdner {
  public:
    BenchOrdner();
    ~BenchOrdner();
    std::string Pfad(const std::string& name) const { return pfad_ + "/" + name; }

  private:
    std::string pfad_;
};
