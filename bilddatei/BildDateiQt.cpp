// The kinds our own readers do not decode yet, through Qt's readers: icons, and BMP files
// of a kind the BMP reader leaves alone.
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "bilddatei/BildDateiFehler.h"
#include "bilddatei/BildDateiIkone.h"
#include "bilddatei/BildDateiPng.h"
#include "bilddatei/BildDateiQt.h"
#include "bilddatei/BitmapBild.h"
#include "bilddatei/KleinEndian.h"
#include "common/PixelGrenze.h"

namespace {

constexpr std::uint8_t kPngZeichen[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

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

ArtDaten Daten(bool ikone) {
    return ikone ? ArtDaten{"ico", "Icon"} : ArtDaten{"bmp", "BMP-Bild"};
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

[[noreturn]] void QtFehler(const std::string& pfad, bool ikone, const QImageReader& leser, bool kopf) {
    std::string grund;
    switch (leser.error()) {
        case QImageReader::FileNotFoundError:
            grund = "die Datei ist nicht vorhanden";
            break;
        case QImageReader::DeviceError:
            grund = "die Datei kann nicht gelesen werden";
            break;
        case QImageReader::UnsupportedFormatError:
            grund = std::string("die Datei ist kein ") + Daten(ikone).name;
            break;
        default:
            // Without a header that the reader accepts it says no more than that.
            grund = kopf ? std::string("die Datei ist kein ") + Daten(ikone).name
                         : "die Bilddaten sind fehlerhaft";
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

Bild QtLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, bool ikone,
             const GelesenBis& gelesen) {
    const QtMeldungenStumm stumm;
    QByteArray roh = QByteArray::fromRawData(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    QBuffer puffer(&roh);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, Daten(ikone).format);
    leser.setAllocationLimit(QtSpeicherGrenze());
    if (!leser.canRead()) QtFehler(pfad, ikone, leser, true);

    // An icon file holds several images; the largest is read, at equal size the deepest.
    if (ikone) {
        int beste = 0;
        std::int64_t besteFlaeche = -1;
        int besteTiefe = -1;
        for (int i = 0; i < leser.imageCount(); ++i) {
            if (!leser.jumpToImage(i)) QtFehler(pfad, ikone, leser, false);
            const QSize s = leser.size();
            const std::int64_t flaeche = std::int64_t(s.width()) * s.height();
            const int tiefe = QImage::toPixelFormat(leser.imageFormat()).bitsPerPixel();
            if (flaeche > besteFlaeche || (flaeche == besteFlaeche && tiefe > besteTiefe))
                beste = i, besteFlaeche = flaeche, besteTiefe = tiefe;
        }
        if (!leser.jumpToImage(beste)) QtFehler(pfad, ikone, leser, false);
        // A PNG inside goes to libpng directly, which under Qt would write its errors to
        // standard error itself.
        if (const auto png = IkonenPng(daten, groesse, beste)) {
            const std::size_t versatz = std::size_t(png->first - daten);
            return PngLesen(png->first, png->second, pfad, {}, [&](std::size_t bis) {
                if (gelesen) gelesen(versatz + bis);
            });
        }
    }

    const QSize kopfGroesse = leser.size();
    if (kopfGroesse.isValid()) PixelGrenzePruefen(pfad, kopfGroesse.width(), kopfGroesse.height());
    QImage bild;
    if (!leser.read(&bild)) QtFehler(pfad, ikone, leser, false);
    if (gelesen) gelesen(groesse);  // before the picture is copied out of Qt's
    PixelGrenzePruefen(pfad, bild.width(), bild.height());
    return AusQImage(bild);
}

}  // namespace

Bild QtBmpLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad,
                const GelesenBis& gelesen) {
    return QtLesen(daten, groesse, pfad, false, gelesen);
}

Bild IkoneLesen(const std::uint8_t* daten, std::size_t groesse, const std::string& pfad, const LeseOptionen&,
                const GelesenBis& gelesen) {
    IkonenKopfPruefen(daten, groesse, pfad);
    return QtLesen(daten, groesse, pfad, true, gelesen);
}
