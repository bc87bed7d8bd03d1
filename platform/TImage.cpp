/*
 * Keeps an off-screen RGB32 image and shows it by copying it to the widget on each paint event.
 * Drawing calls first pass through Flaeche, which brings the image to the widget's current size,
 * then change pixels and call update for the touched area, so the result reaches the screen with a
 * later paint event. Mouse events go out as signals, their positions rounded to whole pixels.
 */
#include "platform/TImage.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the whole widget with an opaque image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // moves without a button are reported too
}

QImage& TImage::Flaeche() {
    // Checked on every access, since a drawing call can come before the resize event. The least
    // size of 1 x 1 keeps the image non-null, which QPainter needs. Shrinking drops what lies
    // outside; growing again shows white there.
    if (surface_.size() != size()) {
        QImage neu(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        neu.fill(Qt::white);
        if (!surface_.isNull()) {
            QPainter p(&neu);
            p.drawImage(0, 0, surface_);
        }
        surface_ = std::move(neu);
    }
    return surface_;
}

const QImage& TImage::Surface() {
    return Flaeche();
}

QColor TImage::Farbe(TColor c) const {
    // The button face has no fixed RGB value and is looked up in the palette. Other colours carry
    // red in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
    if (c == clBtnFace) return palette().color(QPalette::Button);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void TImage::FillRect(const QRect& r, TColor c) {
    QImage& s = Flaeche();
    const QRect inner = r.intersected(s.rect());
    // intersected swaps the edges of a rectangle with negative width or height, so inner can be
    // non-empty for an inverted r; the checks on r itself make such a call draw nothing.
    if (inner.isEmpty() || r.width() <= 0 || r.height() <= 0) return;
    QPainter(&s).fillRect(inner, Farbe(c));
    update(inner);
}

TColor TImage::Pixel(int x, int y) {
    QImage& s = Flaeche();
    if (!s.valid(x, y)) return clInvalid;
    const QRgb p = s.pixel(x, y);
    // QRgb has red in bits 16 to 23, TColor in bits 0 to 7, so the channels are repacked one by
    // one.
    return TColor(qRed(p)) | TColor(qGreen(p)) << 8 | TColor(qBlue(p)) << 16;
}

void TImage::SetPixel(int x, int y, TColor c) {
    QImage& s = Flaeche();
    if (!s.valid(x, y)) return;
    s.setPixel(x, y, Farbe(c).rgb());
    update(x, y, 1, 1);
}

void TImage::Draw(int x, int y, const Bitmap& bmp) {
    if (bmp.Empty()) return;
    QImage& s = Flaeche();
    // Without overlap this is a null rectangle with top 0 and bottom -1, so the row loop below
    // does not run.
    const QRect ziel = QRect(x, y, bmp.Width(), bmp.Height()).intersected(s.rect());
    if (bmp.Format() == PixelFormat::pf8bit || bmp.Format() == PixelFormat::pf24bit) {
        // Straight into the RGB32 surface, only the visible part: QPainter would first convert the
        // whole picture into a new image. The pixels are the same, each opaque.
        const bool achtBit = bmp.Format() == PixelFormat::pf8bit;
        // Filled and read for 8-bit bitmaps only; each palette colour is converted once instead of
        // once per pixel.
        QRgb tabelle[256];
        if (achtBit)
            for (int i = 0; i < 256; ++i) {
                const TColor c = bmp.Colors()[i];
                tabelle[i] = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            }
        for (int zy = ziel.top(); zy <= ziel.bottom(); ++zy) {
            auto* d = reinterpret_cast<QRgb*>(s.scanLine(zy)) + ziel.left();
            // Skips source rows and pixels cut off above and to the left: with x = -5 the visible
            // part starts at 0, so 5 pixels are passed over, 15 bytes at 24 bits.
            const std::uint8_t* q = bmp.ScanLine(zy - y) + std::size_t(ziel.left() - x) * (achtBit ? 1 : 3);
            if (achtBit)
                for (int k = 0; k < ziel.width(); ++k) d[k] = tabelle[q[k]];
            else
                for (int k = 0; k < ziel.width(); ++k, q += 3) d[k] = qRgb(q[2], q[1], q[0]);
        }
    } else {
        QPainter(&s).drawImage(x, y, BitmapAnsicht(bmp));
    }
    update(QRect(x, y, bmp.Width(), bmp.Height()));
}

void TImage::StretchDraw(const QRect& r, const Bitmap& bmp) {
    if (bmp.Empty() || r.width() <= 0 || r.height() <= 0) return;
    QPainter p(&Flaeche());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, BitmapAnsicht(bmp));
    update(r);
}

void TImage::CopyRect(const QRect& dest, const Bitmap& bmp, const QRect& src) {
    if (bmp.Empty() || dest.width() <= 0 || dest.height() <= 0) return;
    QPainter(&Flaeche()).drawImage(dest, BitmapAnsicht(bmp), src);
    update(dest);
}

void TImage::TextOut(int x, int y, const QString& text) {
    QImage& s = Flaeche();
    QPainter p(&s);
    p.setFont(font());
    p.setPen(Qt::black);
    const QRect box = p.fontMetrics().boundingRect(text);
    // drawText expects the baseline; adding the ascent makes y the top of the text.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
    update(QRect(x, y, box.width() + 2, box.height() + 2));
}

void TImage::TextAufGrund(int x, int y, const QString& text, TColor grund) {
    const QFontMetrics m(font());
    // Drawn before the text, which would otherwise be covered. The metrics come from the same font
    // TextOut uses, so the box fits.
    FillRect(QRect(x - 2, y - 2, m.horizontalAdvance(text) + 4, m.height() + 4), grund);
    TextOut(x, y, text);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Flaeche());
}

void TImage::resizeEvent(QResizeEvent*) {
    Flaeche();
}

void TImage::mousePressEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit MouseDown(e->button(), e->modifiers(), pt.x(), pt.y());
}

void TImage::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // A move has no single button that caused it, so the set of held buttons is passed, empty when
    // none is down.
    emit MouseMove(e->buttons(), e->modifiers(), pt.x(), pt.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    emit MouseUp(e->button(), e->modifiers(), pt.x(), pt.y());
}
