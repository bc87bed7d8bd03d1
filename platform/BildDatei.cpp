#include "BildDatei.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "BitmapBild.h"
#include "JpegLeser.h"

namespace {

// Qt's own limit on one picture's memory, in MiB: above our 2^28-pixel limit at
// 4 bytes a pixel, which we check ourselves from the header before reading.
constexpr int kQtSpeicherGrenze = int(Bitmap::kMaxPixel * 4 / (1024 * 1024)) + 64;

// Qt's reader for the kind and the kind's name in messages.
struct ArtDaten {
    const char* format;
    const char* name;
};

ArtDaten Daten(BildArt art) {
    switch (art) {
        case BildArt::Ikone:
            return {"ico", "Icon"};
        case BildArt::Bmp:
            return {"bmp", "BMP-Bild"};
        case BildArt::Png:
            return {"png", "PNG-Bild"};
        case BildArt::Jpeg:
            break;
    }
    return {"jpeg", "JPEG-Bild"};
}

struct DateiZu {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using DateiZeiger = std::unique_ptr<std::FILE, DateiZu>;

DateiZeiger Oeffnen(const std::string& pfad) {
    return DateiZeiger(std::fopen(pfad.c_str(), "rb"));
}

// Checks before any decoder runs: the file opens and is not empty.
void DateiPruefen(const std::string& pfad) {
    DateiZeiger f = Oeffnen(pfad);
    if (!f) throw BildFehler(BildFehlerText(pfad, std::strerror(errno)));
    if (std::fgetc(f.get()) == EOF)
        throw BildFehler(
            BildFehlerText(pfad, std::ferror(f.get()) ? std::strerror(errno) : "die Datei ist leer"));
}

std::int64_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return bytes == 2 ? std::int16_t(v) : std::int32_t(v);
}

// Qt's BMP reader shows a file cut short as a whole picture (the missing rows
// blank), and does not say how large a picture it refuses. So the header is
// checked here: the size against our limit, the file length against the rows
// that an uncompressed picture needs.
void BmpKopfPruefen(const std::string& pfad) {
    DateiZeiger f = Oeffnen(pfad);
    if (!f) return;  // Qt reports it
    unsigned char k[30] = {};
    if (std::fread(k, 1, sizeof k, f.get()) != sizeof k || k[0] != 'B' || k[1] != 'M') return;
    const std::int64_t kopf = Le(k + 14, 4);
    const bool alt = kopf == 12;  // the old core header has 16-bit fields
    const std::int64_t breite = alt ? Le(k + 18, 2) : Le(k + 18, 4);
    const std::int64_t hoehe = std::abs(alt ? Le(k + 20, 2) : Le(k + 22, 4));
    const std::int64_t bits = alt ? Le(k + 24, 2) : Le(k + 28, 2);
    if (breite < 0) throw BildFehler(BildFehlerText(pfad, "der Kopf der Datei ist falsch"));
    GroessePruefen(pfad, breite, hoehe);
    unsigned char c[4] = {};
    const std::int64_t kompression = alt || std::fread(c, 1, 4, f.get()) != 4 ? 0 : Le(c, 4);
    if (kompression != 0 && kompression != 3 && kompression != 6) return;  // run-length coded: Qt checks it
    std::error_code ec;
    const auto laenge = std::int64_t(std::filesystem::file_size(pfad, ec));
    const std::int64_t zeile = (breite * bits + 31) / 32 * 4;
    if (!ec && laenge < Le(k + 10, 4) + zeile * hoehe)
        throw BildFehler(BildFehlerText(pfad, "die Datei ist abgeschnitten oder ihr Kopf ist falsch"));
}

[[noreturn]] void QtFehler(const std::string& pfad, BildArt art, const QImageReader& leser, bool kopf) {
    std::string grund;
    switch (leser.error()) {
        case QImageReader::FileNotFoundError:
            grund = "die Datei ist nicht vorhanden";
            break;
        case QImageReader::DeviceError:
            grund = "die Datei kann nicht gelesen werden";
            break;
        case QImageReader::UnsupportedFormatError:
            grund = std::string("die Datei ist kein ") + Daten(art).name;
            break;
        default:
            // Without a header that the reader accepts it says no more than that.
            grund =
                kopf ? std::string("die Datei ist kein ") + Daten(art).name : "die Bilddaten sind fehlerhaft";
            break;
    }
    if (leser.error() != QImageReader::UnknownError) grund += " (" + leser.errorString().toStdString() + ")";
    throw BildFehler(BildFehlerText(pfad, grund));
}

Bild AusQImage(const QImage& bild) {
    if (!bild.hasAlphaChannel()) return Bild(QImageAlsBitmap(bild));
    const QImage argb = bild.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    Bitmap farben(w, h, PixelFormat::pf24bit);
    std::vector<std::uint8_t> alpha(std::size_t(w) * std::size_t(h));
    bool deckend = true;
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* d = farben.ScanLine(y);
        std::uint8_t* a = alpha.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x, d += 3) {
            d[0] = std::uint8_t(qBlue(s[x]));
            d[1] = std::uint8_t(qGreen(s[x]));
            d[2] = std::uint8_t(qRed(s[x]));
            a[x] = std::uint8_t(qAlpha(s[x]));
            deckend = deckend && a[x] == 255;
        }
    }
    if (deckend) alpha.clear();
    return Bild(std::move(farben), std::move(alpha));
}

// libpng writes its errors to standard error itself, in English, before Qt reports them to
// us; the error thrown for the file says what went wrong, so they are not shown twice.
class FehlerausgabeStumm {
  public:
    FehlerausgabeStumm() {
        std::fflush(stderr);
        alt_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        const int nichts = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (alt_ >= 0 && nichts >= 0) dup2(nichts, STDERR_FILENO);
        if (nichts >= 0) close(nichts);
    }
    ~FehlerausgabeStumm() {
        if (alt_ < 0) return;
        std::fflush(stderr);
        dup2(alt_, STDERR_FILENO);
        close(alt_);
    }
    FehlerausgabeStumm(const FehlerausgabeStumm&) = delete;
    FehlerausgabeStumm& operator=(const FehlerausgabeStumm&) = delete;

  private:
    int alt_ = -1;
};

Bild QtLesen(const std::string& pfad, BildArt art) {
    const FehlerausgabeStumm stumm;
    QImageReader leser(QString::fromUtf8(pfad.c_str()), Daten(art).format);
    leser.setAllocationLimit(kQtSpeicherGrenze);
    if (!leser.canRead()) QtFehler(pfad, art, leser, true);

    // An icon file holds several images; the largest is read, at equal size the deepest.
    if (art == BildArt::Ikone) {
        int beste = 0;
        std::int64_t besteFlaeche = -1;
        int besteTiefe = -1;
        for (int i = 0; i < leser.imageCount(); ++i) {
            if (!leser.jumpToImage(i)) QtFehler(pfad, art, leser, false);
            const QSize s = leser.size();
            const std::int64_t flaeche = std::int64_t(s.width()) * s.height();
            const int tiefe = QImage::toPixelFormat(leser.imageFormat()).bitsPerPixel();
            if (flaeche > besteFlaeche || (flaeche == besteFlaeche && tiefe > besteTiefe))
                beste = i, besteFlaeche = flaeche, besteTiefe = tiefe;
        }
        if (!leser.jumpToImage(beste)) QtFehler(pfad, art, leser, false);
    }

    const QSize groesse = leser.size();
    if (groesse.isValid()) GroessePruefen(pfad, groesse.width(), groesse.height());
    QImage bild;
    if (!leser.read(&bild)) QtFehler(pfad, art, leser, false);
    GroessePruefen(pfad, bild.width(), bild.height());
    return AusQImage(bild);
}

}  // namespace

Bild::Bild(Bitmap farben, std::vector<std::uint8_t> alpha)
    : farben_(std::move(farben)), alpha_(std::move(alpha)) {
    if (farben_.Format() != PixelFormat::pf24bit) farben_.SetPixelFormat(PixelFormat::pf24bit);
    if (!alpha_.empty() && alpha_.size() != std::size_t(Width()) * std::size_t(Height()))
        throw std::invalid_argument("Bild: alpha does not match the picture's size");
}

std::string BildFehlerText(const std::string& pfad, const std::string& grund) {
    return "Bild \"" + pfad + "\" kann nicht gelesen werden: " + grund;
}

void GroessePruefen(const std::string& pfad, std::int64_t breite, std::int64_t hoehe) {
    if (breite < 0 || hoehe < 0 || breite * hoehe > Bitmap::kMaxPixel)
        throw BildZuGross("Bild \"" + pfad + "\" ist zu groß: " + std::to_string(breite) + " x " +
                          std::to_string(hoehe) + " Pixel passen nicht in den Speicher");
}

Bild BildLesen(const std::string& pfad, BildArt art) {
    DateiPruefen(pfad);
    if (art == BildArt::Jpeg) return Bild(JpegLesen(pfad));
    if (art == BildArt::Bmp) BmpKopfPruefen(pfad);
    return QtLesen(pfad, art);
}

void BildAufBitmap(Bild&& bild, Bitmap& ziel) {
    if (bild.Deckend()) {
        // Covers every pixel of its size, so nothing of ziel would remain.
        ziel = std::move(bild.farben_);
        bild = Bild();
        return;
    }
    const int w = bild.Width(), h = bild.Height();
    ziel.SetPixelFormat(PixelFormat::pf24bit);
    ziel.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = bild.farben_.ScanLine(y);
        const std::uint8_t* a = bild.alpha_.data() + std::size_t(y) * std::size_t(w);
        std::uint8_t* d = ziel.ScanLine(y);
        for (int x = 0; x < w; ++x, s += 3, d += 3) {
            const int alpha = a[x];
            for (int k = 0; k < 3; ++k)
                d[k] = std::uint8_t((s[k] * alpha + d[k] * (255 - alpha) + 127) / 255);
        }
    }
    bild = Bild();
}

std::optional<BildArt> BildArtErkennen(const std::string& pfad) {
    DateiZeiger f = Oeffnen(pfad);
    if (!f) return std::nullopt;
    unsigned char k[8] = {};
    const std::size_t n = std::fread(k, 1, sizeof k, f.get());
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n == 8 && std::memcmp(k, png, 8) == 0) return BildArt::Png;
    if (n >= 3 && k[0] == 0xFF && k[1] == 0xD8 && k[2] == 0xFF) return BildArt::Jpeg;
    if (n >= 2 && k[0] == 'B' && k[1] == 'M') return BildArt::Bmp;
    // Reserved 0, type 1 (icon), at least one image.
    if (n >= 6 && k[0] == 0 && k[1] == 0 && k[2] == 1 && k[3] == 0 && (k[4] | k[5]) != 0)
        return BildArt::Ikone;
    return std::nullopt;
}
