/*
 * Holds a picture as padded rows in one block of memory and converts it between sizes and pixel
 * formats. Row access goes through ScanLine, which depends on data_ and stride_ matching, so
 * methods that change the layout finish reading the old rows before they replace either field.
 * SetSize and SetPixelFormat build the new rows in a separate block and then take it over; copy
 * assignment and IndexZeilenUebernehmen work in the block at hand. Indexed pixels pass through
 * Index and SetIndex, and colours reach them by way of NearestEntry.
 */
#include "common/Bitmap.h"

#include "common/GrosseSeiten.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {
// The channels are taken as signed int, since unsigned differences would wrap below zero. The top
// byte of either colour does not count.
int Dist2(TColor a, TColor b) {
    const int dr = int(a & 0xFF) - int(b & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// The enum values are bits per pixel, so the comparison picks the 1-, 4- and 8-bit formats.
bool Indexed(PixelFormat f) {
    return int(f) <= 8;
}
}  // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format, Inhalt inhalt) : format_(format) {
    palette_ = StandardPalette(format);
    // SetSize starts from 0 x 0 here, so it keeps nothing and fills the whole area white.
    if (inhalt == Inhalt::Weiss) {
        SetSize(width, height);
        return;
    }
    CheckSize(width, height);
    stride_ = StrideFor(width, format);
    data_ = Allocate(stride_ * std::size_t(height));
    platz_ = stride_ * std::size_t(height);
    width_ = width;
    height_ = height;
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      stride_(other.stride_),
      data_(Allocate(other.ByteCount())),
      platz_(other.ByteCount()),
      palette_(other.palette_) {
    // An empty source may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (other.ByteCount()) std::memcpy(data_.get(), other.data_.get(), other.ByteCount());
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this == &other) return *this;
    // data_ is tested as well because a moved-from bitmap has lost its memory but still carries
    // its old platz_.
    if (!data_ || platz_ < other.ByteCount()) {
        // The copy is complete before anything is replaced, so a failed allocation leaves this
        // bitmap as it was.
        Bitmap copy(other);
        *this = std::move(copy);
        return *this;
    }
    // The memory it has is reused: Farolin copies its picture anew for every conversion, and
    // fresh pages cost more than the copy.
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    stride_ = other.stride_;
    palette_ = other.palette_;
    if (other.ByteCount()) std::memcpy(data_.get(), other.data_.get(), other.ByteCount());
    // platz_ keeps its value, as the block is the same; it may now exceed ByteCount().
    return *this;
}

Bitmap::Speicher Bitmap::Allocate(std::size_t bytes) {
    // Every caller writes all bytes it hands out, so the memory is not cleared twice.
    return Speicher(static_cast<std::uint8_t*>(GrossAnfordern(bytes)));
}

void Bitmap::Freigabe::operator()(std::uint8_t* p) const {
    GrossFreigeben(p);
}

std::size_t Bitmap::StrideFor(int width, PixelFormat format) {
    // Rounds the bits of a row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 +
    // 31) / 32 = 3 words, 12 bytes.
    return (std::size_t(width) * std::size_t(format) + 31) / 32 * 4;
}

void Bitmap::CheckSize(int width, int height) {
    // The product is formed in 64 bits, as two large int values would overflow. A width or height
    // of 0 is accepted.
    if (width < 0 || height < 0 || std::int64_t(width) * height > kMaxPixel)
        throw BildZuGross("Bild zu groß: " + std::to_string(width) + " x " + std::to_string(height) +
                          " Pixel passen nicht in den Speicher");
}

Bitmap::Palette Bitmap::StandardPalette(PixelFormat format) {
    Palette p{};
    if (format == PixelFormat::pf1bit) {
        p[1] = 0xFFFFFF;
    } else if (format == PixelFormat::pf4bit) {
        const TColor vga[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        std::copy(vga, vga + 16, p.begin());
    } else {
        // A 6 x 6 x 6 colour cube, then 40 greys.
        int i = 0;
        // Red runs fastest, so a cube colour sits at r + 6 * g + 36 * b; white (5, 5, 5) is entry
        // 215.
        for (int b = 0; b < 6; ++b)
            for (int g = 0; g < 6; ++g)
                for (int r = 0; r < 6; ++r)
                    p[i++] = TColor(r * 51) | TColor(g * 51) << 8 | TColor(b * 51) << 16;
        // The greys fill entries 216 to 255 and run from 255 / 41 = 6 to 40 * 255 / 41 = 248, so
        // black and white are not repeated.
        for (int k = 0; k < 40; ++k) {
            const TColor v = TColor((k + 1) * 255 / 41);
            p[i++] = v | v << 8 | v << 16;
        }
    }
    return p;
}

int Bitmap::NearestEntry(const Palette& palette, int count, TColor c) {
    // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry examined always
    // beats the start value.
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i < count; ++i) {
        const int d = Dist2(palette[i], c);
        if (d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

int Bitmap::EntryCount() const {
    return format_ == PixelFormat::pf1bit ? 2 : format_ == PixelFormat::pf4bit ? 16 : 256;
}

// Does not check x and y; callers must stay inside the bitmap and use an indexed format.
int Bitmap::Index(int x, int y) const {
    const std::uint8_t* row = ScanLine(y);
    switch (format_) {
        case PixelFormat::pf1bit:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 7 - 2 =
            // 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case PixelFormat::pf4bit:
            return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        default:
            return row[x];
    }
}

// With 1 and 4 bits the byte is read, changed in part and written back, so neighbouring pixels
// survive, but the row must hold defined bytes beforehand.
void Bitmap::SetIndex(int x, int y, int index) {
    std::uint8_t* row = ScanLine(y);
    switch (format_) {
        case PixelFormat::pf1bit: {
            const std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
            row[x >> 3] = index ? row[x >> 3] | bit : row[x >> 3] & ~bit;
            break;
        }
        case PixelFormat::pf4bit:
            row[x >> 1] = (x & 1) ? (row[x >> 1] & 0xF0) | (index & 0x0F)
                                  : std::uint8_t((row[x >> 1] & 0x0F) | (index & 0x0F) << 4);
            break;
        default:
            row[x] = std::uint8_t(index);
    }
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clInvalid;
    // The mask drops a top byte that SetColors may have brought in, so no palette colour can be
    // mistaken for clInvalid.
    if (Indexed(format_)) return palette_[Index(x, y)] & 0x00FFFFFF;
    const std::uint8_t* p = ScanLine(y) + std::size_t(x) * (format_ == PixelFormat::pf24bit ? 3 : 4);
    return TColor(p[2]) | TColor(p[1]) << 8 | TColor(p[0]) << 16;
}

void Bitmap::SetPixel(int x, int y, TColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (Indexed(format_)) {
        SetIndex(x, y, NearestEntry(palette_, EntryCount(), c));
        return;
    }
    std::uint8_t* p = ScanLine(y) + std::size_t(x) * (format_ == PixelFormat::pf24bit ? 3 : 4);
    p[0] = std::uint8_t(c >> 16);
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c);
    if (format_ == PixelFormat::pf32bit) p[3] = 0xFF;
}

// Fills everything outside the top-left fromX x fromY block: rows above fromY from column fromX
// on, the rows below in full. Padding is not touched.
void Bitmap::FillWhite(int fromX, int fromY) {
    if (!Indexed(format_)) {
        const std::size_t bpp = format_ == PixelFormat::pf24bit ? 3 : 4;
        for (int y = 0; y < height_; ++y) {
            const int x0 = y < fromY ? fromX : 0;
            // Skips rows without new pixels; a negative count would become a huge size_t.
            if (x0 < width_)
                std::memset(ScanLine(y) + std::size_t(x0) * bpp, 0xFF, std::size_t(width_ - x0) * bpp);
        }
        return;
    }
    // Looked up once for all pixels, in the current palette, which need not contain pure white.
    const int white = NearestEntry(palette_, EntryCount(), 0xFFFFFF);
    for (int y = 0; y < height_; ++y)
        for (int x = y < fromY ? fromX : 0; x < width_; ++x) SetIndex(x, y, white);
}

void Bitmap::SetSize(int width, int height) {
    CheckSize(width, height);
    // The test of data_ lets a new 0 x 0 bitmap go on and get its block.
    if (width == width_ && height == height_ && data_) return;
    const std::size_t stride = StrideFor(width, format_);
    Speicher data = Allocate(stride * std::size_t(height));
    const int keepW = std::min(width, width_), keepH = std::min(height, height_);
    // Rounded up to whole bytes: 10 kept pixels of 1 bit take 2 bytes, and the last 6 bits of the
    // second are set by FillWhite if the row grows.
    const std::size_t keepBytes = (std::size_t(keepW) * std::size_t(format_) + 7) / 8;
    const std::size_t usedBytes = (std::size_t(width) * std::size_t(format_) + 7) / 8;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = data.get() + std::size_t(y) * stride;
        const std::size_t kept = y < keepH ? keepBytes : 0;
        if (kept) std::memcpy(row, ScanLine(y), kept);
        // Indexed rows get their new pixels one by one below, which needs defined bytes; padding is zero.
        const std::size_t from =
            format_ == PixelFormat::pf24bit || format_ == PixelFormat::pf32bit ? usedBytes : kept;
        std::memset(row + from, 0, stride - from);
    }
    // Only now may the old block go, since ScanLine read from it with the old stride. FillWhite in
    // turn needs all the new fields set.
    data_ = std::move(data);
    platz_ = stride * std::size_t(height);
    stride_ = stride;
    width_ = width;
    height_ = height;
    // Whole bytes were copied; with 1- and 4-bit rows the last kept byte may hold new pixels too.
    FillWhite(keepW, keepH);
}

void Bitmap::SetPixelFormat(PixelFormat format, Umwandlung wie) {
    // With an unchanged format the pixels stay, even under Verwerfen.
    if (format == format_) return;
    Bitmap neu;
    neu.format_ = format;
    // Between indexed formats the colours carry over, though a smaller format can use only its
    // first 2 or 16 entries.
    neu.palette_ = Indexed(format_) && Indexed(format) ? palette_ : StandardPalette(format);
    neu.width_ = width_;
    neu.height_ = height_;
    neu.stride_ = StrideFor(width_, format);
    // ByteCount() multiplies stride_ by height_, so both must be set before this.
    neu.data_ = Allocate(neu.ByteCount());
    neu.platz_ = neu.ByteCount();
    if (wie == Umwandlung::Verwerfen) {
        // Clearing all would fault in every page once more before the caller fills it.
        *this = std::move(neu);
        return;
    }
    // Conversion writes pixels one at a time, some only in part of a byte, and leaves padding untouched.
    std::memset(neu.data_.get(), 0, neu.ByteCount());
    if (!Indexed(format)) {
        const std::size_t bpp = format == PixelFormat::pf24bit ? 3 : 4;
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* d = neu.ScanLine(y);
            const std::uint8_t* s = ScanLine(y);
            for (int x = 0; x < width_; ++x, d += bpp) {
                if (format_ == PixelFormat::pf24bit || format_ == PixelFormat::pf32bit) {
                    const std::size_t sbpp = format_ == PixelFormat::pf24bit ? 3 : 4;
                    // Both formats store blue, green, red first, so three bytes are copied; a new
                    // alpha byte is always set to 0xFF below.
                    d[0] = s[x * sbpp], d[1] = s[x * sbpp + 1], d[2] = s[x * sbpp + 2];
                } else {
                    const TColor c = palette_[Index(x, y)];
                    d[0] = std::uint8_t(c >> 16), d[1] = std::uint8_t(c >> 8), d[2] = std::uint8_t(c);
                }
                if (bpp == 4) d[3] = 0xFF;
            }
        }
    } else {
        // Nearest entry per 5-5-5 colour, computed once per colour met.
        std::vector<std::int16_t> cache(32768, -1);
        const int count = neu.EntryCount();
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const TColor c = Pixel(x, y);
                const int key =
                    int((c >> 3) & 0x1F) | int((c >> 11) & 0x1F) << 5 | int((c >> 19) & 0x1F) << 10;
                // The first colour met in a 5-5-5 cell fixes the entry for all others in it:
                // 0x0000FF and 0x0000F8 both have key 31. The value -1 marks a cell not yet
                // computed.
                if (cache[key] < 0) cache[key] = std::int16_t(NearestEntry(neu.palette_, count, c));
                neu.SetIndex(x, y, cache[key]);
            }
    }
    *this = std::move(neu);
}

void Bitmap::IndexZeilenUebernehmen() {
    if (format_ != PixelFormat::pf24bit && format_ != PixelFormat::pf32bit) return;
    // Row y moves down to y * stride; it never reaches a row not yet moved, which starts further up.
    const std::size_t stride = StrideFor(width_, PixelFormat::pf8bit);
    // The rows must go from top to bottom. At width 5 with 24 bits, row 1 moves from byte 16 to
    // byte 8 and row 2 from 32 to 16. Source and target may overlap, hence memmove.
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* ziel = data_.get() + std::size_t(y) * stride;
        std::memmove(ziel, ScanLine(y), std::size_t(width_));
        std::memset(ziel + width_, 0, stride - std::size_t(width_));
    }
    // Changed after the loop, because ScanLine needs the old stride to find the source rows.
    // platz_ stays, leaving the spare room to later copies.
    stride_ = stride;
    format_ = PixelFormat::pf8bit;
    palette_ = StandardPalette(PixelFormat::pf8bit);
}
