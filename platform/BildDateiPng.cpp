#include "BildDateiPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "BildDateiFehler.h"

namespace {

// The decoder's state that libpng's callbacks see. libpng reports errors through a
// function that must not return: it longjmps back into a function that called setjmp
// and holds no C++ objects, as the JPEG reader does.
struct PngZustand {
    const std::uint8_t* daten;
    std::size_t groesse, gelesen;
    std::jmp_buf sprung;
    char meldung[200];
};

void Lesen(png_structp png, png_bytep ziel, png_size_t anzahl) {
    auto* z = static_cast<PngZustand*>(png_get_io_ptr(png));
    if (z->groesse - z->gelesen < anzahl) png_error(png, "die Datei ist abgeschnitten");
    std::memcpy(ziel, z->daten + z->gelesen, anzahl);
    z->gelesen += anzahl;
}

void Fehler(png_structp png, png_const_charp text) {
    auto* z = static_cast<PngZustand*>(png_get_error_ptr(png));
    std::snprintf(z->meldung, sizeof z->meldung, "%s", text);
    std::longjmp(z->sprung, 1);
}

// Warnings concern side information only (a text chunk, a colour profile).
void Warnung(png_structp, png_const_charp) {}

bool KopfLesen(png_structp png, png_infop info, PngZustand* z) {
    if (setjmp(z->sprung)) return false;
    png_set_read_fn(png, z, Lesen);
    png_read_info(png, info);
    return true;
}

// 8 bits a sample, blue-green-red, with an alpha sample where the file has any.
bool Einrichten(png_structp png, png_infop info, PngZustand* z, bool* mitAlpha, int* durchgaenge) {
    if (setjmp(z->sprung)) return false;
    const int art = png_get_color_type(png, info);
    png_set_expand(png);  // palette to colours, gray below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (!(art & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    *durchgaenge = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *mitAlpha = png_get_channels(png, info) == 4;
    return true;
}

bool ZeilenLesen(png_structp png, PngZustand* z, png_bytepp zeilen, png_uint_32 anzahl, int durchgaenge) {
    if (setjmp(z->sprung)) return false;
    for (int d = 0; d < durchgaenge; ++d)
        for (png_uint_32 y = 0; y < anzahl; ++y) png_read_row(png, zeilen[y], nullptr);
    return true;
}

bool ZeileLesen(png_structp png, PngZustand* z, png_bytep zeile) {
    if (setjmp(z->sprung)) return false;
    png_read_row(png, zeile, nullptr);
    return true;
}

bool Beenden(png_structp png, PngZustand* z) {
    if (setjmp(z->sprung)) return false;
    png_read_end(png, nullptr);
    return true;
}

struct PngLeser {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngLeser() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Blue, green, red, alpha into the colour row and the alpha row.
void Trennen(const std::uint8_t* s, std::uint8_t* farben, std::uint8_t* alpha, int breite) {
    for (int x = 0; x < breite; ++x, s += 4) {
        farben[3 * x] = s[0], farben[3 * x + 1] = s[1], farben[3 * x + 2] = s[2];
        alpha[x] = s[3];
    }
}

}  // namespace

PngBild PngLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                 const GelesenBis& gelesen) {
    PngZustand z{daten, groesse, 0, {}, {}};
    PngLeser l;
    l.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &z, Fehler, Warnung);
    if (l.png) l.info = png_create_info_struct(l.png);
    if (!l.png || !l.info) throw std::bad_alloc();
    const auto fehlschlag = [&] {
        return BildFehler(
            BildFehlerText(pfad, std::string("die PNG-Daten sind fehlerhaft (") + z.meldung + ")"));
    };

    if (!KopfLesen(l.png, l.info, &z)) throw fehlschlag();
    const png_uint_32 w = png_get_image_width(l.png, l.info), h = png_get_image_height(l.png, l.info);
    GroessePruefen(pfad, w, h);
    bool mitAlpha = false;
    int durchgaenge = 1;
    if (!Einrichten(l.png, l.info, &z, &mitAlpha, &durchgaenge)) throw fehlschlag();

    PngBild bild{Bitmap(int(w), int(h), PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert), {}};
    if (mitAlpha) bild.alpha.resize(std::size_t(w) * h);
    std::uint8_t* alpha = bild.alpha.data();
    if (durchgaenge == 1) {
        // Row by row, through one row of four samples where there is alpha; the file's
        // bytes go back as they are done.
        std::vector<std::uint8_t> zeile(mitAlpha ? std::size_t(w) * 4 : 0);
        std::size_t freigegeben = 0;
        for (png_uint_32 y = 0; y < h; ++y) {
            std::uint8_t* farben = bild.farben.ScanLine(int(y));
            if (!ZeileLesen(l.png, &z, mitAlpha ? zeile.data() : farben)) throw fehlschlag();
            if (mitAlpha) Trennen(zeile.data(), farben, alpha + std::size_t(y) * w, int(w));
            if (gelesen && z.gelesen - freigegeben >= (std::size_t(4) << 20))
                gelesen(freigegeben = z.gelesen);
        }
    } else {
        // Interlaced passes fill the rows in turns, so with alpha the four samples are held whole.
        std::vector<std::uint8_t> ganz(mitAlpha ? std::size_t(w) * h * 4 : 0);
        std::vector<png_bytep> zeilen(h);
        for (png_uint_32 y = 0; y < h; ++y)
            zeilen[y] = mitAlpha ? ganz.data() + std::size_t(y) * w * 4 : bild.farben.ScanLine(int(y));
        if (!ZeilenLesen(l.png, &z, zeilen.data(), h, durchgaenge)) throw fehlschlag();
        if (mitAlpha)
            for (png_uint_32 y = 0; y < h; ++y)
                Trennen(zeilen[y], bild.farben.ScanLine(int(y)), alpha + std::size_t(y) * w, int(w));
    }
    if (!Beenden(l.png, &z)) throw fehlschlag();
    if (std::all_of(bild.alpha.begin(), bild.alpha.end(), [](std::uint8_t a) { return a == 255; }))
        bild.alpha = {};
    return bild;
}
