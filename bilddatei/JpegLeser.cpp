#include "bilddatei/JpegLeser.h"

#include <functional>
#include <vector>

#include "bilddatei/BildDateiFehler.h"
#include "bilddatei/JpegFehler.h"
#include "common/PixelGrenze.h"
#include "common/SeitenVorab.h"

namespace {

// Each step runs in its own function that calls setjmp and holds no C++ objects,
// so a longjmp out of libjpeg skips no destructor.
bool KopfLesen(j_decompress_ptr cinfo, JpegFehlerstelle* f, const std::uint8_t* daten, std::size_t groesse) {
    if (setjmp(f->sprung)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, daten, static_cast<unsigned long>(groesse));
    jpeg_read_header(cinfo, TRUE);
    return true;
}

// The output size at 1/teiler scale.
bool MassstabRechnen(j_decompress_ptr cinfo, JpegFehlerstelle* f, unsigned teiler) {
    if (setjmp(f->sprung)) return false;
    cinfo->scale_num = 1;
    cinfo->scale_denom = teiler;
    jpeg_calc_output_dimensions(cinfo);
    return true;
}

bool Starten(j_decompress_ptr cinfo, JpegFehlerstelle* f) {
    if (setjmp(f->sprung)) return false;
    jpeg_start_decompress(cinfo);
    return true;
}

// `fertig`, when set, is told after each batch how many rows are final.
bool ZeilenLesen(j_decompress_ptr cinfo, JpegFehlerstelle* f, JSAMPROW* zeilen,
                 const std::function<void(int)>* fertig) {
    if (setjmp(f->sprung)) return false;
    while (cinfo->output_scanline < cinfo->output_height) {
        jpeg_read_scanlines(cinfo, zeilen + cinfo->output_scanline,
                            cinfo->output_height - cinfo->output_scanline);
        if (fertig) (*fertig)(int(cinfo->output_scanline));
    }
    return true;
}

// One CMYK row into blue-green-red. Files with an Adobe marker store inverted
// values, as the programs that write CMYK JPEGs do.
bool CmykZeilenLesen(j_decompress_ptr cinfo, JpegFehlerstelle* f, JSAMPROW* zeilen, JSAMPROW puffer) {
    if (setjmp(f->sprung)) return false;
    const bool invertiert = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW ziel = zeilen[cinfo->output_scanline];
        jpeg_read_scanlines(cinfo, &puffer, 1);
        for (JDIMENSION x = 0; x < cinfo->output_width; ++x) {
            int c = puffer[4 * x], m = puffer[4 * x + 1], y = puffer[4 * x + 2], k = puffer[4 * x + 3];
            if (!invertiert) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            ziel[3 * x + 0] = JSAMPLE((y * k + 127) / 255);
            ziel[3 * x + 1] = JSAMPLE((m * k + 127) / 255);
            ziel[3 * x + 2] = JSAMPLE((c * k + 127) / 255);
        }
    }
    return true;
}

bool Beenden(j_decompress_ptr cinfo, JpegFehlerstelle* f) {
    if (setjmp(f->sprung)) return false;
    jpeg_finish_decompress(cinfo);
    return true;
}

std::string Grund(const JpegFehlerstelle& f) {
    switch (f.code) {
        case JERR_INPUT_EMPTY:
            return "die Datei ist leer";
        case JERR_INPUT_EOF:
        case JWRN_JPEG_EOF:
            return "die Datei ist abgeschnitten";
        case JERR_NO_SOI:
            return "die Datei ist kein JPEG-Bild";
        default:
            return std::string("die JPEG-Daten sind fehlerhaft (") + f.meldung + ")";
    }
}

struct Dekoder {
    jpeg_decompress_struct cinfo{};
    JpegFehlerstelle fehler{};
    ~Dekoder() { jpeg_destroy_decompress(&cinfo); }
};

// Picks the smallest reduced scale whose output still covers what the caller needs;
// full size when none does or nothing is asked.
bool MassstabWaehlen(Dekoder& d, const LeseOptionen& optionen) {
    const auto& mindestgroesse = optionen.Mindestgroesse;
    if (!mindestgroesse) return true;
    const auto [breite, hoehe] = mindestgroesse(int(d.cinfo.image_width), int(d.cinfo.image_height));
    for (unsigned teiler : {8u, 4u, 2u}) {
        if (!MassstabRechnen(&d.cinfo, &d.fehler, teiler)) return false;
        if (std::int64_t(d.cinfo.output_width) >= breite && std::int64_t(d.cinfo.output_height) >= hoehe)
            return true;
    }
    return MassstabRechnen(&d.cinfo, &d.fehler, 1);
}

}  // namespace

Bild JpegLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
               const LeseOptionen& optionen, const GelesenBis& gelesen) {
    Dekoder d;
    d.cinfo.err = JpegFehlerEinrichten(d.fehler);
    auto fehlschlag = [&] { return BildFehler(BildFehlerText(pfad, Grund(d.fehler))); };

    if (!KopfLesen(&d.cinfo, &d.fehler, daten, groesse)) throw fehlschlag();
    // Refused from the header, before libjpeg or we allocate picture-sized buffers.
    PixelGrenzePruefen(pfad, d.cinfo.image_width, d.cinfo.image_height);
    if (!MassstabWaehlen(d, optionen)) throw fehlschlag();

    const J_COLOR_SPACE quelle = d.cinfo.jpeg_color_space;
    const bool cmyk = quelle == JCS_CMYK || quelle == JCS_YCCK;
    if (!cmyk && quelle != JCS_GRAYSCALE && quelle != JCS_YCbCr && quelle != JCS_RGB)
        throw BildFehler(BildFehlerText(pfad, "das Farbmodell des JPEG-Bildes wird nicht unterstützt"));
    d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;

    if (!Starten(&d.cinfo, &d.fehler)) throw fehlschlag();
    // A progressive file has been read whole into libjpeg's coefficients by now.
    if (gelesen) gelesen(std::size_t(d.cinfo.src->next_input_byte - daten));
    Bitmap bild(int(d.cinfo.output_width), int(d.cinfo.output_height), PixelFormat::pf24bit,
                Bitmap::Inhalt::Undefiniert);
    std::vector<JSAMPROW> zeilen(d.cinfo.output_height);
    for (JDIMENSION y = 0; y < d.cinfo.output_height; ++y) zeilen[y] = bild.ScanLine(int(y));

    bool gut;
    if (cmyk) {
        std::vector<JSAMPLE> puffer(std::size_t(d.cinfo.output_width) * 4);
        gut = CmykZeilenLesen(&d.cinfo, &d.fehler, zeilen.data(), puffer.data());
    } else {
        const SeitenVorab vorab(bild.ScanLine(0), bild.ByteCount());
        const std::function<void(int)> fertig = [&](int bis) { optionen.ZeilenFertig(bild, bis); };
        gut = ZeilenLesen(&d.cinfo, &d.fehler, zeilen.data(), optionen.ZeilenFertig ? &fertig : nullptr);
    }
    if (!gut || !Beenden(&d.cinfo, &d.fehler)) throw fehlschlag();
    return Bild(std::move(bild));
}
