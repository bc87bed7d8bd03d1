#include "bilddatei/BmpSpeichern.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/SichereDatei.h"

// The file is written here rather than through Qt's BMP writer: the Bitmap's rows already are BMP
// rows, so one pass from them into the file replaces two copies of the whole picture (a QImage and
// the encoded file in memory), which cost as much as the reduction on large photos. The bytes are
// those Qt's writer gives: the same headers, and 32-bit pictures stored as 24-bit.
namespace {

constexpr std::uint32_t kDatenKopf = 14, kInfoKopf = 40;
constexpr std::int32_t kPunkteProMeter = 3780;  // 96 dpi, fixed whether or not there is a screen
constexpr std::size_t kBlock = std::size_t(1) << 20;
constexpr int kTeile = 1024;  // rows handed to the system at once

void Wort16(std::uint8_t*& p, std::uint32_t v) {
    *p++ = std::uint8_t(v), *p++ = std::uint8_t(v >> 8);
}

void Wort32(std::uint8_t*& p, std::uint32_t v) {
    Wort16(p, v & 0xFFFF);
    Wort16(p, v >> 16);
}

}  // namespace

void BmpSpeichern(const Bitmap& bmp, const std::string& pfad) {
    const int w = bmp.Width(), h = bmp.Height();
    const PixelFormat format = bmp.Format();
    const std::uint32_t bits = format == PixelFormat::pf32bit ? 24 : std::uint32_t(format);
    const std::uint32_t farben = bits == 8 ? 256 : bits == 4 ? 16 : bits == 1 ? 2 : 0;
    const std::size_t zeile = (std::size_t(w) * bits + 31) / 32 * 4;
    const std::size_t belegt = (std::size_t(w) * bits + 7) / 8;
    const std::uint32_t anfang = kDatenKopf + kInfoKopf + 4 * farben;
    const std::uint32_t bildBytes = std::uint32_t(zeile * std::size_t(h));

    std::vector<std::uint8_t> kopf(anfang);
    std::uint8_t* p = kopf.data();
    *p++ = 'B', *p++ = 'M';
    Wort32(p, anfang + bildBytes);
    Wort32(p, 0);
    Wort32(p, anfang);
    Wort32(p, kInfoKopf);
    Wort32(p, std::uint32_t(w));
    Wort32(p, std::uint32_t(h));  // positive: rows bottom-up
    Wort16(p, 1);
    Wort16(p, bits);
    Wort32(p, 0);  // uncompressed
    Wort32(p, bildBytes);
    Wort32(p, kPunkteProMeter);
    Wort32(p, kPunkteProMeter);
    Wort32(p, farben);
    Wort32(p, farben);
    for (std::uint32_t i = 0; i < farben; ++i) {
        const TColor c = bmp.Colors()[i];
        *p++ = std::uint8_t(c >> 16), *p++ = std::uint8_t(c >> 8), *p++ = std::uint8_t(c), *p++ = 0;
    }

    SichereDatei datei(pfad);
    datei.Schreiben(kopf.data(), kopf.size());
    // Rows bottom-up; padding and the unused bits of a last byte are zero in the file. A row that holds
    // exactly that already (the rows of a reduced picture) goes out straight from the bitmap; others
    // are copied into a block of about a megabyte first, made only when one is needed.
    // An empty picture (nothing loaded yet) is saved as it is: the headers alone.
    const int proBlock = int(std::max<std::size_t>(1, kBlock / std::max<std::size_t>(zeile, 1)));
    std::vector<std::uint8_t> block;
    std::vector<iovec> teile;
    int kopiert = 0;  // rows of the block in use
    const auto ausgeben = [&] {
        datei.Schreiben(teile.data(), int(teile.size()));
        teile.clear();
        kopiert = 0;
    };
    const unsigned teil = unsigned(std::size_t(w) * bits % 8);  // bits used in a partial last byte
    const auto rest = std::uint8_t(teil ? 0xFF00 >> teil : 0xFF);
    for (int y = zeile ? h - 1 : -1; y >= 0; --y) {
        const std::uint8_t* s = bmp.ScanLine(y);
        if (format != PixelFormat::pf32bit && (s[belegt - 1] & ~rest) == 0 &&
            std::all_of(s + belegt, s + zeile, [](std::uint8_t b) { return b == 0; })) {
            teile.push_back({const_cast<std::uint8_t*>(s), zeile});
        } else {
            if (kopiert == proBlock) ausgeben();
            if (block.empty()) block.resize(zeile * std::size_t(std::min(proBlock, h)));
            std::uint8_t* d = block.data() + std::size_t(kopiert++) * zeile;
            if (format == PixelFormat::pf32bit) {
                for (int x = 0; x < w; ++x, s += 4) d[3 * x] = s[0], d[3 * x + 1] = s[1], d[3 * x + 2] = s[2];
            } else {
                std::memcpy(d, s, belegt);
                d[belegt - 1] &= rest;
            }
            std::memset(d + belegt, 0, zeile - belegt);
            teile.push_back({d, zeile});
        }
        if (teile.size() >= std::size_t(kTeile)) ausgeben();
    }
    ausgeben();
    datei.Abschliessen();
}
