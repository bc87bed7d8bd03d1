// Counting a picture's colours while it is still being decoded: the rows the decoder reports
// final are counted on a thread of its own, so where a second processor is free the count costs
// the whole conversion nothing beyond the decode. The counts are those CountColors gives.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "common/Bitmap.h"
#include "reduktion/ReduceTile.h"

class Mitzaehler {
  public:
    Mitzaehler() = default;
    ~Mitzaehler();
    Mitzaehler(const Mitzaehler&) = delete;
    Mitzaehler& operator=(const Mitzaehler&) = delete;

    // From the decoding thread: rows [0, bis) of the 24-bit `bild` are final. The first call starts
    // the counting thread, where a second processor may run it.
    void ZeilenFertig(const Bitmap& bild, int bis);

    // The counts of `bild`, the picture as it is to be reduced (24-bit): the rows counted beside the
    // decode where they are its rows (unchanged since they were reported), the rest counted now.
    std::unique_ptr<ColorHistogram> Abschliessen(const Bitmap& bild);

  private:
    void Zaehlen();
    void Anhalten();

    std::unique_ptr<ColorHistogram> histogramm_;
    std::vector<const std::uint8_t*> zeilen_;
    int breite_ = 0;
    int gezaehlt_ = 0;            // by the counting thread, read once it has ended
    bool aus_ = false;            // no thread: everything is counted at the end
    std::atomic<int> fertig_{0};  // rows final, with kEnde once the decode is over
    int gemeldet_ = 0;            // the rows the counting thread was last woken for
    std::thread faden_;
};
