/*
 * Encodes the whole BMP in memory before the target is touched, so a failure in Qt's writer throws
 * while an existing file is still as it was.
 */
#include "BmpSpeichern.h"

#include <QBuffer>
#include <QImageWriter>

#include "BitmapBild.h"
#include "SichereDatei.h"

void BmpSpeichern(const Bitmap& bmp, const std::string& pfad) {
    QImage bild = BitmapAlsQImage(bmp);
    // A fixed resolution (96 dpi) in the header: Qt's default follows the screen, when there is one.
    bild.setDotsPerMeterX(3780);
    // 96 dots per inch divided by 0.0254 metres is about 3779.5, rounded to 3780.
    bild.setDotsPerMeterY(3780);
    // An empty bitmap arrives here as a null image, on which setting the resolution had no effect.
    if (bild.isNull())
        throw DateiFehler("Datei \"" + pfad + "\" kann nicht geschrieben werden: das Bild ist leer");
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "bmp");
    if (!schreiber.write(bild))
        throw DateiFehler("Datei \"" + pfad +
                          "\" kann nicht geschrieben werden: " + schreiber.errorString().toStdString());
    SichereDatei datei(pfad);
    datei.Schreiben(daten.constData(), std::size_t(daten.size()));
    datei.Abschliessen();
}
