#include "BmpSpeichern.h"

#include <QBuffer>
#include <QImageWriter>

#include "BitmapBild.h"
#include "SichereDatei.h"

void BmpSpeichern(const Bitmap& bmp, const std::string& pfad) {
    const QImage bild = BitmapAlsQImage(bmp);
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
