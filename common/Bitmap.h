// The bitmap model both programs work on: width, height, pixel format, rows top
// row first. Rows are padded to 4 bytes like BMP rows, so a QImage can wrap them.
// 24-bit rows hold blue, green, red; 32-bit rows blue, green, red, alpha; the
// indexed formats (1, 4, 8 bit) carry a 256-entry palette of TColor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/Convert.h"
#include "common/Farbpalette.h"
#include "common/PixelGrenze.h"  // BildZuGross, kBitmapPixelGrenze

enum class PixelFormat { pf1bit = 1, pf4bit = 4, pf8bit = 8, pf24bit = 24, pf32bit = 32 };

class Bitmap {
  public:
    using Palette = PalettenFarben;

    // Largest size accepted, whatever the pixel limit: larger ones throw BildZuGross before anything
    // is allocated (common/PixelGrenze.h says how the two relate).
    static constexpr std::int64_t kMaxPixel = kBitmapPixelGrenze;

    // Undefiniert leaves the pixels unset, for readers that write every row at once.
    enum class Inhalt { Weiss, Undefiniert };

    Bitmap() = default;
    Bitmap(int width, int height, PixelFormat format = PixelFormat::pf24bit, Inhalt inhalt = Inhalt::Weiss);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    int BitsPerPixel() const { return int(format_); }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    std::size_t RowBytes() const { return stride_; }

    std::uint8_t* ScanLine(int y) { return data_.get() + std::size_t(y) * stride_; }
    const std::uint8_t* ScanLine(int y) const { return data_.get() + std::size_t(y) * stride_; }

    // Resizing keeps the top-left pixels; new area is white (indexed: the entry nearest white).
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }

    enum class Umwandlung { Konvertieren, Verwerfen };
    // Converts the pixels to the new format. Verwerfen keeps size and palette rule but leaves every
    // byte of the rows undefined, padding included, for callers that write all they use.
    void SetPixelFormat(PixelFormat format, Umwandlung wie = Umwandlung::Konvertieren);

    // The colour of a pixel; clInvalid ($FFFFFFFF) outside the bitmap.
    TColor Pixel(int x, int y) const;
    // Ignored outside the bitmap; indexed formats take the nearest palette entry.
    void SetPixel(int x, int y, TColor c);

    const Palette& Colors() const { return palette_; }
    void SetColors(const Palette& palette) { palette_ = palette; }

    // Makes this bitmap a copy of src (size, format, palette, pixels). Copies reuse the memory
    // the bitmap holds when it is large enough.
    void Assign(const Bitmap& src) { *this = src; }

    // A 24- or 32-bit bitmap whose rows each begin with one index byte per pixel becomes the 8-bit
    // bitmap of those indices in the same memory: standard palette, zero padding. Others stay as they are.
    void IndexZeilenUebernehmen();

    std::size_t ByteCount() const { return stride_ * std::size_t(height_); }

    static Palette StandardPalette(PixelFormat format);
    // The entry of the palette's first `count` entries nearest to c (plain squared distance, lowest on ties).
    static int NearestEntry(const Palette& palette, int count, TColor c);

  private:
    struct Freigabe {
        void operator()(std::uint8_t* p) const;
    };
    using Speicher = std::unique_ptr<std::uint8_t[], Freigabe>;

    static std::size_t StrideFor(int width, PixelFormat format);
    static void CheckSize(int width, int height);
    static Speicher Allocate(std::size_t bytes);
    int EntryCount() const;
    int Index(int x, int y) const;
    void SetIndex(int x, int y, int index);
    void FillWhite(int fromX, int fromY);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::pf24bit;
    std::size_t stride_ = 0;
    Speicher data_;          // stride_ * height_ bytes, not value-initialised
    std::size_t platz_ = 0;  // bytes allocated at data_, at least stride_ * height_
    Palette palette_ = StandardPalette(PixelFormat::pf8bit);
};
