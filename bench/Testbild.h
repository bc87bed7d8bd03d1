// Photo-like generated pictures for the benchmarks: smooth gradients, noise and
// flat areas, the same for the same seed.
#pragma once

#include <string>

#include "common/Bitmap.h"

Bitmap FotoBild(int width, int height, unsigned seed = 1);

// A temporary folder for benchmark files, removed by the destructor.
class BenchOrdner {
  public:
    BenchOrdner();
    ~BenchOrdner();
    std::string Pfad(const std::string& name) const { return pfad_ + "/" + name; }

  private:
    std::string pfad_;
};
