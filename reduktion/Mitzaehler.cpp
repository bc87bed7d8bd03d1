#include "reduktion/Mitzaehler.h"

#include <sched.h>

#include <exception>

namespace {

// The counting thread is woken once per this many new rows, not once per batch of the decoder.
constexpr int kWeckAbstand = 32;
// Set in the row count when the decode is over: a wait wakes only for a changed value.
constexpr int kEnde = 1 << 30;

bool ZweiterProzessor() {
    cpu_set_t menge;
    return sched_getaffinity(0, sizeof menge, &menge) == 0 && CPU_COUNT(&menge) >= 2;
}

}  // namespace

Mitzaehler::~Mitzaehler() {
    Anhalten();
}

void Mitzaehler::Anhalten() {
    if (!faden_.joinable()) return;
    fertig_.fetch_or(kEnde, std::memory_order_release);
    fertig_.notify_one();
    faden_.join();
}

void Mitzaehler::ZeilenFertig(const Bitmap& bild, int bis) {
    if (aus_) return;
    if (!faden_.joinable()) {
        if (bild.Format() != PixelFormat::pf24bit || !ZweiterProzessor()) {
            aus_ = true;
            return;
        }
        breite_ = bild.Width();
        for (int y = 0; y < bild.Height(); ++y) zeilen_.push_back(bild.ScanLine(y));
        histogramm_ = std::make_unique<ColorHistogram>();
        try {
            faden_ = std::thread([this] { Zaehlen(); });
        } catch (const std::exception&) {  // no thread: counted at the end
            aus_ = true;
            return;
        }
    }
    fertig_.store(bis, std::memory_order_release);
    if (bis - gemeldet_ >= kWeckAbstand || bis == int(zeilen_.size())) {
        gemeldet_ = bis;
        fertig_.notify_one();
    }
}

void Mitzaehler::Zaehlen() {
    int gezaehlt = 0;
    for (;;) {
        const int stand = fertig_.load(std::memory_order_acquire), bis = stand & ~kEnde;
        if (bis > gezaehlt) {
            ZeilenZaehlen(zeilen_.data(), breite_, gezaehlt, bis, *histogramm_);
            gezaehlt = bis;
            continue;
        }
        if (stand & kEnde) break;
        fertig_.wait(stand, std::memory_order_acquire);
    }
    gezaehlt_ = gezaehlt;
}

std::unique_ptr<ColorHistogram> Mitzaehler::Abschliessen(const Bitmap& bild) {
    Anhalten();
    std::vector<const std::uint8_t*> zeilen;
    for (int y = 0; y < bild.Height(); ++y) zeilen.push_back(bild.ScanLine(y));
    // Rows counted beside the decode count only while they are still this picture's rows.
    if (!histogramm_ || zeilen != zeilen_ || breite_ != bild.Width() ||
        bild.Format() != PixelFormat::pf24bit) {
        auto h = std::make_unique<ColorHistogram>();
        CountColors(zeilen.data(), bild.Width(), bild.Height(), *h);
        return h;
    }
    ZeilenZaehlen(zeilen.data(), bild.Width(), gezaehlt_, bild.Height(), *histogramm_);
    return std::move(histogramm_);
}
