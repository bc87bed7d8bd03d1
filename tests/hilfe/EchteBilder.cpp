/*
 * Builds large 24-bit pictures from the listed files: a mosaic of photo middles and an enlargement
 * by nearest pixels. Both start from an undefined bitmap, so the loops must write every pixel.
 */
#include "tests/hilfe/EchteBilder.h"

#include <algorithm>
#include <stdexcept>

#include "bilddatei/BildDatei.h"

namespace {

Bitmap Laden(const std::string& pfad) {
    Bitmap b;
    BildAufBitmap(BildDateiLesen(pfad), b);
    return b;
}

const EchtesBild& Gesucht(const char* name) {
    // Static, because the returned reference points into this list.
    static const std::vector<EchtesBild> alle = EchteBilder();
    for (const EchtesBild& e : alle)
        if (std::string(e.Name) == name) return e;
    throw std::logic_error(std::string("no real picture ") + name);
}

}  // namespace

Bitmap FotoMosaik() {
    const int tb = 2208, th = 1472;
    Bitmap m(2 * tb, 2 * th, PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
    int i = 0;
    for (const EchtesBild& e : EchteBilder()) {
        if (std::string(e.Art) != "photo") continue;
        const Bitmap f = Laden(e.Pfad);
        // Centres the crop: a 2560 x 1600 photo gives x0 = 176 and y0 = 64. Photos must be at
        // least tb x th.
        const int x0 = (f.Width() - tb) / 2, y0 = (f.Height() - th) / 2;
        for (int y = 0; y < th; ++y)
            std::copy_n(f.ScanLine(y0 + y) + 3 * x0, 3 * tb, m.ScanLine((i / 2) * th + y) + 3 * (i % 2) * tb);
        if (++i == 4) break;
    }
    return m;
}

Bitmap FlachesGemaelde() {
    const Bitmap q = Laden(Gesucht("city").Pfad);
    const int w = 6000, h = 3956;
    Bitmap m(w, h, PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
    for (int y = 0; y < h; ++y) {
        // Rounding down keeps the source row below q.Height(), since y < h.
        const std::uint8_t* z = q.ScanLine(int(std::int64_t(y) * q.Height() / h));
        std::uint8_t* ziel = m.ScanLine(y);
        for (int x = 0; x < w; ++x) std::copy_n(z + 3 * (std::int64_t(x) * q.Width() / w), 3, ziel + 3 * x);
    }
    return m;
}
