/*
 * Compresses the rows of a bitmap into memory and writes the finished bytes to the file, so that
 * SichereDatei is first constructed once the compression has succeeded. A libjpeg error jumps back
 * into Komprimieren, whose false becomes a DateiFehler in JpegSchreiben. Kodierer owns the
 * compressor and its output buffer and frees both on either way out.
 */
#include "tests/hilfe/JpegSchreiber.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bilddatei/JpegFehler.h"
#include "common/SichereDatei.h"

namespace {

// Holds no C++ objects, so a longjmp out of libjpeg skips no destructor.
bool Komprimieren(j_compress_ptr cinfo, JpegFehlerstelle* f, const JpegOptionen* opt, int breite, int hoehe,
                  JSAMPROW* zeilen, unsigned char** daten, unsigned long* laenge) {
    // Set before jpeg_create_compress, since that call can already report an error.
    if (setjmp(f->sprung)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, daten, laenge);
    cinfo->image_width = JDIMENSION(breite);
    cinfo->image_height = JDIMENSION(hoehe);
    const bool cmyk = opt->farbraum == JpegOptionen::Farbraum::Cmyk;
    cinfo->in_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    cinfo->input_components = cmyk ? 4 : 3;
    // Derives the JPEG colour space from in_color_space, so the input must be described before,
    // and grey, quality and sampling chosen after.
    jpeg_set_defaults(cinfo);
    if (opt->farbraum == JpegOptionen::Farbraum::Grau) jpeg_set_colorspace(cinfo, JCS_GRAYSCALE);
    jpeg_set_quality(cinfo, opt->qualitaet, TRUE);
    if (opt->ohneUnterabtastung)
        for (int i = 0; i < cinfo->num_components; ++i)
            cinfo->comp_info[i].h_samp_factor = cinfo->comp_info[i].v_samp_factor = 1;
    // Builds its scan script from the components, so the colour space must be settled by now.
    if (opt->progressiv) jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    // One call may take fewer rows than offered; next_scanline says where to go on.
    while (cinfo->next_scanline < cinfo->image_height)
        jpeg_write_scanlines(cinfo, zeilen + cinfo->next_scanline,
                             cinfo->image_height - cinfo->next_scanline);
    jpeg_finish_compress(cinfo);
    return true;
}

struct Kodierer {
    jpeg_compress_struct cinfo{};
    JpegFehlerstelle fehler{};
    unsigned char* daten = nullptr;
    unsigned long laenge = 0;
    ~Kodierer() {
        jpeg_destroy_compress(&cinfo);
        std::free(daten);
    }
};

}  // namespace

void JpegSchreiben(const Bitmap& bmp, const std::string& pfad, const JpegOptionen& optionen) {
    const int w = bmp.Width(), h = bmp.Height();
    std::vector<JSAMPROW> zeilen(std::size_t(std::max(h, 0)));
    std::vector<JSAMPLE> cmyk;
    if (optionen.farbraum == JpegOptionen::Farbraum::Cmyk) {
        // Inverted CMYK: k = max(r, g, b), each ink scaled by it, so that r = c * k / 255.
        cmyk.resize(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* s = bmp.ScanLine(y);
            JSAMPLE* d = cmyk.data() + std::size_t(y) * std::size_t(w) * 4;
            zeilen[std::size_t(y)] = d;
            for (int x = 0; x < w; ++x, s += 3, d += 4) {
                // s holds blue, green, red. For red 200, green 100, blue 50: k = 200 and the inks
                // are 255, 127 and 63. Black has k = 0 and must not be divided by.
                const int k = std::max({s[0], s[1], s[2]});
                d[0] = JSAMPLE(k ? s[2] * 255 / k : 0);
                d[1] = JSAMPLE(k ? s[1] * 255 / k : 0);
                d[2] = JSAMPLE(k ? s[0] * 255 / k : 0);
                d[3] = JSAMPLE(k);
            }
        }
    } else {
        // libjpeg's row type is not const, but compression only reads the rows.
        for (int y = 0; y < h; ++y) zeilen[std::size_t(y)] = const_cast<JSAMPROW>(bmp.ScanLine(y));
    }

    Kodierer k;
    // The error handler must be in place before jpeg_create_compress, which keeps this pointer.
    k.cinfo.err = JpegFehlerEinrichten(k.fehler);
    if (!Komprimieren(&k.cinfo, &k.fehler, &optionen, w, h, zeilen.data(), &k.daten, &k.laenge))
        throw DateiFehler("Datei \"" + pfad + "\" kann nicht geschrieben werden: " + k.fehler.meldung);
    SichereDatei datei(pfad);
    datei.Schreiben(k.daten, k.laenge);
    datei.Abschliessen();
}
