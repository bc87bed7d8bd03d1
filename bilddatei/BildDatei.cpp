#include "bilddatei/BildDatei.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bilddatei/BildDateiBmp.h"
#include "bilddatei/BildDateiPng.h"
#include "bilddatei/BitmapBild.h"
#include "bilddatei/JpegLeser.h"
#include "common/PixelGrenze.h"
#include "common/Systemfehler.h"

namespace {

constexpr std::uint8_t kPngZeichen[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr const char* kUnbekannt = "kein BMP-, JPEG-, PNG- oder Ikonen-Bild";

// Qt's own limit on one picture's memory, in MiB: above the pixel limit at 4 bytes a
// pixel, which we check ourselves from the header before reading.
int QtSpeicherGrenze() {
    return int(std::min<std::int64_t>(PixelGrenze() / (1024 * 1024) * 4 + 64, INT_MAX));
}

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

std::string OeffnenGrund(int fehler) {
    switch (fehler) {
        case ENOENT:
        case ENOTDIR:
            return "die Datei gibt es nicht";
        case ELOOP:
            return "die symbolischen Verweise auf die Datei bilden eine Schleife";
        default:
            return SystemfehlerText(fehler);
    }
}

class Dateikennung {
  public:
    explicit Dateikennung(int fd) : fd_(fd) {}
    ~Dateikennung() { close(fd_); }
    Dateikennung(const Dateikennung&) = delete;
    Dateikennung& operator=(const Dateikennung&) = delete;
    int Wert() const { return fd_; }

  private:
    int fd_;
};

// A file's bytes in an anonymous mapping of their own, so that the pages a decoder is
// done with go back to the system while it still writes the picture.
class Dateipuffer {
  public:
    Dateipuffer() = default;
    ~Dateipuffer() { Freigeben(); }
    Dateipuffer(const Dateipuffer&) = delete;
    Dateipuffer& operator=(const Dateipuffer&) = delete;

    std::uint8_t* Daten() const { return daten_; }
    std::size_t Groesse() const { return groesse_; }
    std::size_t Platz() const { return platz_; }
    void GroesseSetzen(std::size_t groesse) { groesse_ = groesse; }

    // Room for at least `platz` bytes, keeping those held.
    bool Reservieren(std::size_t platz) {
        if (platz <= platz_) return true;
        void* neu = daten_ ? mremap(daten_, platz_, platz, MREMAP_MAYMOVE)
                           : mmap(nullptr, platz, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (neu == MAP_FAILED) return false;
        daten_ = static_cast<std::uint8_t*>(neu), platz_ = platz;
        return true;
    }
    // The whole pages below `bis` read as zeros from now on and cost no memory.
    void Zurueckgeben(std::size_t bis) {
        const auto seite = std::size_t(sysconf(_SC_PAGESIZE));
        if (daten_ && bis >= seite) madvise(daten_, std::min(bis, platz_) / seite * seite, MADV_DONTNEED);
    }
    void Freigeben() {
        if (daten_) munmap(daten_, platz_);
        daten_ = nullptr, platz_ = groesse_ = 0;
    }

  private:
    std::uint8_t* daten_ = nullptr;
    std::size_t platz_ = 0, groesse_ = 0;
};

// The whole file, read once, so that a pipe or /dev/stdin works as a file does.
void DateiEinlesen(const std::string& pfad, Dateipuffer& puffer) {
    const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw BildFehler(BildFehlerText(pfad, OeffnenGrund(errno)));
    const Dateikennung datei(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(errno)));
    if (S_ISDIR(st.st_mode)) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(EISDIR)));

    // A regular file is read into room of its size; for a pipe the room grows as it fills.
    std::size_t platz = S_ISREG(st.st_mode) ? std::size_t(st.st_size) + 1 : std::size_t(1) << 16;
    std::size_t gelesen = 0;
    for (;;) {
        if (gelesen == puffer.Platz() && !puffer.Reservieren(std::max(platz, 2 * gelesen)))
            throw std::bad_alloc();
        const ssize_t n = read(fd, puffer.Daten() + gelesen, puffer.Platz() - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw BildFehler(BildFehlerText(pfad, SystemfehlerText(errno)));
        if (n == 0) break;
        gelesen += std::size_t(n);
    }
    puffer.GroesseSetzen(gelesen);
    if (gelesen == 0) throw BildFehler(BildFehlerText(pfad, "die Datei ist leer"));
}

std::int64_t GrossEndianLesen32(const std::uint8_t* p) {
    return std::int64_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
                        p[3]);
}

// The bytes of an icon's image when they hold a PNG.
std::optional<std::pair<const std::uint8_t*, std::size_t>> IkonenPng(const std::uint8_t* daten,
                                                                     std::size_t groesse, int index) {
    const std::size_t eintrag = 6 + 16 * std::size_t(index);
    if (index < 0 || eintrag + 16 > groesse) return std::nullopt;
    const auto laenge = std::size_t(std::uint32_t(KleinEndianLesen(daten + eintrag + 8, 4)));
    const auto versatz = std::size_t(std::uint32_t(KleinEndianLesen(daten + eintrag + 12, 4)));
    if (versatz >= groesse || groesse - versatz < 8 || std::memcmp(daten + versatz, kPngZeichen, 8) != 0)
        return std::nullopt;
    return std::pair{daten + versatz, std::min(laenge, groesse - versatz)};
}

// Qt takes an icon's images at the size their own headers give, so each is checked
// against the limit before Qt reads any.
void IkonenKopfPruefen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad) {
    if (groesse < 6) return;
    const std::size_t anzahl = std::size_t(daten[4] | daten[5] << 8);
    for (std::size_t i = 0; i < anzahl && 6 + 16 * (i + 1) <= groesse; ++i) {
        const std::uint8_t* eintrag = daten + 6 + 16 * i;
        const auto versatz = std::size_t(std::uint32_t(KleinEndianLesen(eintrag + 12, 4)));
        if (versatz >= groesse || groesse - versatz < 24) continue;  // Qt reports it
        const std::uint8_t* bild = daten + versatz;
        if (std::memcmp(bild, kPngZeichen, 8) == 0)
            PixelGrenzePruefen(pfad, GrossEndianLesen32(bild + 16), GrossEndianLesen32(bild + 20));
        else if (const auto kopf = KleinEndianLesen(bild, 4);
                 (kopf == 40 || kopf == 108 || kopf == 124) && KleinEndianLesen(bild + 12, 2) == 1)
            // a device-independent bitmap whose height counts its mask too
            PixelGrenzePruefen(pfad, std::abs(KleinEndianLesen(bild + 4, 4)),
                               std::abs(KleinEndianLesen(bild + 8, 4)) / 2);
    }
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
    // Our own words say it: Qt's reason would repeat it, in English where no translation is loaded.
    throw BildFehler(BildFehlerText(pfad, grund));
}

Bild AusQImage(const QImage& bild) {
    if (!bild.hasAlphaChannel()) return Bild(QImageAlsBitmap(bild));
    const QImage argb = bild.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    Bitmap farben(w, h, PixelFormat::pf24bit, Bitmap::Inhalt::Undefiniert);
    std::vector<std::uint8_t> alpha(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* d = farben.ScanLine(y);
        std::uint8_t* a = alpha.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x, d += 3) {
            d[0] = std::uint8_t(qBlue(s[x]));
            d[1] = std::uint8_t(qGreen(s[x]));
            d[2] = std::uint8_t(qRed(s[x]));
            a[x] = std::uint8_t(qAlpha(s[x]));
        }
    }
    return Bild(std::move(farben), std::move(alpha));
}

// Qt's readers report through Qt's log (libpng's own words, in English); the error
// thrown for the file says what went wrong, so while one reads they are not shown.
class QtMeldungenStumm {
  public:
    QtMeldungenStumm() : vorher_(qInstallMessageHandler(Nichts)) {}
    ~QtMeldungenStumm() { qInstallMessageHandler(vorher_); }
    QtMeldungenStumm(const QtMeldungenStumm&) = delete;
    QtMeldungenStumm& operator=(const QtMeldungenStumm&) = delete;

  private:
    static void Nichts(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler vorher_;
};

Bild QtLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, BildArt art,
             const GelesenBis& gelesen) {
    const QtMeldungenStumm stumm;
    QByteArray roh = QByteArray::fromRawData(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    QBuffer puffer(&roh);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, Daten(art).format);
    leser.setAllocationLimit(QtSpeicherGrenze());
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
        // A PNG inside goes to libpng directly, which under Qt would write its errors to
        // standard error itself.
        if (const auto png = IkonenPng(daten, groesse, beste)) {
            const std::size_t versatz = std::size_t(png->first - daten);
            return PngLesen(png->first, png->second, pfad, [&](std::size_t bis) {
                if (gelesen) gelesen(versatz + bis);
            });
        }
    }

    const QSize kopfGroesse = leser.size();
    if (kopfGroesse.isValid()) PixelGrenzePruefen(pfad, kopfGroesse.width(), kopfGroesse.height());
    QImage bild;
    if (!leser.read(&bild)) QtFehler(pfad, art, leser, false);
    if (gelesen) gelesen(groesse);  // before the picture is copied out of Qt's
    PixelGrenzePruefen(pfad, bild.width(), bild.height());
    return AusQImage(bild);
}

Bild BildDekodieren(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, BildArt art,
                    const LeseOptionen& optionen, const GelesenBis& gelesen) {
    if (groesse == 0) throw BildFehler(BildFehlerText(pfad, "die Datei ist leer"));
    switch (art) {
        case BildArt::Jpeg:
            return Bild(JpegLesen(daten, groesse, pfad, optionen.Mindestgroesse, gelesen));
        case BildArt::Bmp:
            if (std::optional<Bild> bmp = BmpLesen(daten, groesse, pfad, gelesen)) return std::move(*bmp);
            break;
        case BildArt::Ikone:
            IkonenKopfPruefen(daten, groesse, pfad);
            break;
        case BildArt::Png:
            return PngLesen(daten, groesse, pfad, gelesen);
    }
    return QtLesen(daten, groesse, pfad, art, gelesen);
}

Bild DateiDekodieren(const std::string& pfad, std::optional<BildArt> art, const LeseOptionen& optionen) {
    Dateipuffer puffer;
    DateiEinlesen(pfad, puffer);
    if (!art) art = BildArtErkennen(puffer.Daten(), puffer.Groesse());
    if (!art) throw BildFehler(BildFehlerText(pfad, kUnbekannt));
    return BildDekodieren(puffer.Daten(), puffer.Groesse(), pfad, *art, optionen,
                          [&](std::size_t bis) { puffer.Zurueckgeben(bis); });
}

}  // namespace

Bild::Bild(Bitmap farben, std::vector<std::uint8_t> alpha)
    : farben_(std::move(farben)), alpha_(std::move(alpha)) {
    if (farben_.Format() != PixelFormat::pf24bit) farben_.SetPixelFormat(PixelFormat::pf24bit);
    if (!alpha_.empty() && alpha_.size() != std::size_t(Width()) * std::size_t(Height()))
        throw std::invalid_argument("Bild: alpha does not match the picture's size");
    // An alpha plane without effect is none: such a picture is opaque.
    if (std::all_of(alpha_.begin(), alpha_.end(), [](std::uint8_t a) { return a == 255; })) alpha_ = {};
}

Bild BildAusSpeicherLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                          const LeseOptionen& optionen) {
    if (groesse == 0) throw BildFehler(BildFehlerText(pfad, "die Datei ist leer"));
    const auto art = BildArtErkennen(daten, groesse);
    if (!art) throw BildFehler(BildFehlerText(pfad, kUnbekannt));
    return BildDekodieren(daten, groesse, pfad, *art, optionen, {});
}

Bild BildDateiLesen(const std::string& pfad, const LeseOptionen& optionen) {
    return DateiDekodieren(pfad, std::nullopt, optionen);
}

Bild BildLesen(const std::string& pfad, BildArt art) {
    return DateiDekodieren(pfad, art, {});
}

void BildAufBitmap(Bild&& bild, Bitmap& ziel) {
    if (bild.Deckend()) {
        // Covers every pixel of its size, so nothing of ziel would remain.
        ziel = std::move(bild.farben_);
        bild = Bild();
        return;
    }
    // Composited in the picture's own rows, which then replace ziel: the picture is never
    // held twice. What lies behind it is ziel's pixel, or white beyond ziel's size.
    const int w = bild.Width(), h = bild.Height();
    ziel.SetPixelFormat(PixelFormat::pf24bit);
    static const std::uint8_t weiss[3] = {255, 255, 255};
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = bild.farben_.ScanLine(y);
        const std::uint8_t* a = bild.alpha_.data() + std::size_t(y) * std::size_t(w);
        const std::uint8_t* unten = y < ziel.Height() ? ziel.ScanLine(y) : nullptr;
        for (int x = 0; x < w; ++x, d += 3) {
            const int alpha = a[x];
            const std::uint8_t* u = unten && x < ziel.Width() ? unten + 3 * x : weiss;
            for (int k = 0; k < 3; ++k)
                d[k] = std::uint8_t((d[k] * alpha + u[k] * (255 - alpha) + 127) / 255);
        }
    }
    ziel = std::move(bild.farben_);
    bild = Bild();
}

std::optional<BildArt> BildArtErkennen(const std::uint8_t* k, std::size_t n) {
    if (n >= 8 && std::memcmp(k, kPngZeichen, 8) == 0) return BildArt::Png;
    if (n >= 3 && k[0] == 0xFF && k[1] == 0xD8 && k[2] == 0xFF) return BildArt::Jpeg;
    if (n >= 2 && k[0] == 'B' && k[1] == 'M') return BildArt::Bmp;
    // Reserved 0, type 1 (icon), at least one image.
    if (n >= 6 && k[0] == 0 && k[1] == 0 && k[2] == 1 && k[3] == 0 && (k[4] | k[5]) != 0)
        return BildArt::Ikone;
    return std::nullopt;
}

std::optional<BildArt> BildArtErkennen(const std::string& pfad) {
    const DateiZeiger f(std::fopen(pfad.c_str(), "rb"));
    if (!f) return std::nullopt;
    std::uint8_t k[8] = {};
    const std::size_t n = std::fread(k, 1, sizeof k, f.get());
    return BildArtErkennen(k, n);
}
