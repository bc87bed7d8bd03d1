#include "bilddatei/BildDateiPng.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "bilddatei/BildDateiFehler.h"
#include "common/PixelGrenze.h"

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
bool Einrichten(png_structp png, png_infop info, PngZustand* z, bool* mitAlpha) {
    if (setjmp(z->sprung)) return false;
    const int art = png_get_color_type(png, info);
    png_set_expand(png);  // palette to colours, gray below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (!(art & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_read_update_info(png, info);
    *mitAlpha = png_get_channels(png, info) == 4;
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

constexpr std::uint8_t kPngZeichen[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

bool IstPng(const std::uint8_t* daten, std::size_t groesse) {
    return groesse >= 8 && std::memcmp(daten, kPngZeichen, 8) == 0;
}

Bild PngLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, const LeseOptionen&,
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
    PixelGrenzePruefen(pfad, w, h);
    bool mitAlpha = false;
    if (!Einrichten(l.png, l.info, &z, &mitAlpha)) throw fehlschlag();

    Bitmap bild(int(w), int(h), PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
    std::vector<std::uint8_t> alphaEbene(mitAlpha ? std::size_t(w) * h : 0);
    std::uint8_t* alpha = alphaEbene.data();
    std::size_t freigegeben = 0;
    const auto zurueckgeben = [&] {
        // the file's bytes go back as they are done
        if (gelesen && z.gelesen - freigegeben >= (std::size_t(4) << 20)) gelesen(freigegeben = z.gelesen);
    };
    const bool verschraenkt = png_get_interlace_type(l.png, l.info) != PNG_INTERLACE_NONE;
    const std::size_t kanaele = mitAlpha ? 4 : 3;
    // Whole rows of three samples go straight into the picture; the others come through this row.
    std::vector<std::uint8_t> zeile(mitAlpha || verschraenkt ? std::size_t(w) * kanaele : 0);
    // Row y, or the part of it that a pass holds: `spalten` pixels from column x0 on, every dx-th.
    const auto zeileLesen = [&](png_uint_32 y, std::size_t x0, std::size_t dx, png_uint_32 spalten) {
        std::uint8_t* farben = bild.ScanLine(int(y));
        std::uint8_t* a = mitAlpha ? alpha + std::size_t(y) * w : nullptr;
        if (!ZeileLesen(l.png, &z, dx == 1 && !mitAlpha ? farben : zeile.data())) throw fehlschlag();
        if (dx == 1 && mitAlpha) {
            Trennen(zeile.data(), farben, a, int(w));
        } else if (dx > 1) {
            const std::uint8_t* s = zeile.data();
            for (std::size_t i = 0, x = x0; i < spalten; ++i, x += dx, s += kanaele) {
                std::uint8_t* f = farben + 3 * x;
                f[0] = s[0], f[1] = s[1], f[2] = s[2];
                if (a) a[x] = s[3];
            }
        }
        zurueckgeben();
    };
    if (!verschraenkt) {
        for (png_uint_32 y = 0; y < h; ++y) zeileLesen(y, 0, 1, w);
    } else {
        // Without libpng's interlace handling each pass comes as a small picture of its own,
        // whose pixels are put in place here: nothing of four samples a pixel is held whole.
        // The last pass holds whole rows.
        for (int d = 0; d < PNG_INTERLACE_ADAM7_PASSES; ++d) {
            const png_uint_32 spalten = PNG_PASS_COLS(w, d), reihen = PNG_PASS_ROWS(h, d);
            if (spalten == 0) continue;  // libpng skips passes without pixels
            for (png_uint_32 r = 0; r < reihen; ++r)
                zeileLesen(PNG_ROW_FROM_PASS_ROW(r, d), PNG_PASS_START_COL(d),
                           std::size_t(1) << PNG_PASS_COL_SHIFT(d), spalten);
        }
    }
    if (!Beenden(l.png, &z)) throw fehlschlag();
    return Bild(std::move(bild), std::move(alphaEbene));
}
