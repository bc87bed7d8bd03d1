/*
 * Turns a bitmap into PNG bytes in memory, then hands them to the file saver in one call. Palette,
 * row pointers and image form are gathered before encoding starts, so the function that drives
 * libpng handles plain pointers and numbers. One target struct serves libpng as both error pointer
 * and output pointer: it carries the byte vector, the jump target and the message between the
 * callbacks and the caller.
 */
#include "bilddatei/PngSpeichern.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "common/SichereDatei.h"

// The file is encoded into memory and then saved, so libpng's callbacks never meet the save's
// exceptions. libpng reports errors through a function that must not return: it longjmps back
// into a function that called setjmp and holds no C++ objects, as the PNG reader does.
namespace {

struct PngZiel {
    std::vector<std::uint8_t>* bytes;
    std::jmp_buf sprung;
    char meldung[200];
};

void Schreiben(png_structp png, png_bytep daten, png_size_t anzahl) {
    auto* z = static_cast<PngZiel*>(png_get_io_ptr(png));
    try {
        z->bytes->insert(z->bytes->end(), daten, daten + anzahl);
    } catch (const std::bad_alloc&) {
        png_error(png, "zu wenig Speicher");
    }
}

// A null flush function would make libpng fall back to its own, which treats the output pointer as
// a FILE*.
void Leeren(png_structp) {}

// Stores the text before jumping, cut to 199 characters plus the terminating zero. The "%s" keeps
// a percent sign in the text from being read as a format.
void Fehler(png_structp png, png_const_charp text) {
    auto* z = static_cast<PngZiel*>(png_get_error_ptr(png));
    std::snprintf(z->meldung, sizeof z->meldung, "%s", text);
    std::longjmp(z->sprung, 1);
}

void Warnung(png_structp, png_const_charp) {}

struct Form {
    int breite, hoehe, tiefe, art;
    bool bgr, fuellbyte;
    const png_color* palette;
    int farben;
};

bool Kodieren(png_structp png, png_infop info, PngZiel* z, const Form* f, png_bytep* zeilen) {
    if (setjmp(z->sprung)) return false;
    png_set_write_fn(png, z, Schreiben, Leeren);
    // libpng refuses a width or height of 0 here, so an empty bitmap ends as false with a message.
    png_set_IHDR(png, info, png_uint_32(f->breite), png_uint_32(f->hoehe), f->tiefe, f->art,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (f->palette) png_set_PLTE(png, info, f->palette, f->farben);
    png_write_info(png, info);
    // Both calls follow png_write_info because that sets the colour type and channel count in png,
    // which png_set_filler relies on.
    if (f->bgr) png_set_bgr(png);
    if (f->fuellbyte) png_set_filler(png, 0, PNG_FILLER_AFTER);  // on writing: the fourth byte is left out
    png_write_image(png, zeilen);
    png_write_end(png, nullptr);
    return true;
}

struct PngSchreiber {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngSchreiber() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

}  // namespace

void PngSpeichern(const Bitmap& bmp, const std::string& pfad) {
    const int w = bmp.Width(), h = bmp.Height();
    const PixelFormat format = bmp.Format();
    const bool farbig = format == PixelFormat::pf24bit || format == PixelFormat::pf32bit;
    // For palette formats the enumerator's number serves as the bit depth: depth 4 gives 1 << 4 =
    // 16 entries.
    const int tiefe = farbig ? 8 : int(format);
    std::vector<png_color> palette(farbig ? 0 : std::size_t(1) << tiefe);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const TColor c = bmp.Colors()[i];
        palette[i] = {png_byte(c & 0xFF), png_byte(c >> 8 & 0xFF), png_byte(c >> 16 & 0xFF)};
    }
    const Form form{w,
                    h,
                    tiefe,
                    farbig ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE,
                    farbig,
                    format == PixelFormat::pf32bit,
                    palette.empty() ? nullptr : palette.data(),
                    int(palette.size())};
    std::vector<png_bytep> zeilen(static_cast<std::size_t>(h));
    // libpng's row type is not const, but it copies each row into its own buffer before swapping
    // bytes, so the bitmap stays unchanged.
    for (int y = 0; y < h; ++y) zeilen[std::size_t(y)] = const_cast<png_bytep>(bmp.ScanLine(y));

    std::vector<std::uint8_t> bytes;
    // Declared before s, so it outlives the libpng structs that point to it.
    PngZiel z{&bytes, {}, {}};
    PngSchreiber s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &z, Fehler, Warnung);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) throw std::bad_alloc();
    if (!Kodieren(s.png, s.info, &z, &form, zeilen.data()))
        throw DateiFehler("Datei \"" + pfad + "\" kann nicht geschrieben werden: " + z.meldung);

    SichereDatei datei(pfad);
    datei.Schreiben(bytes.data(), bytes.size());
    datei.Abschliessen();
}
