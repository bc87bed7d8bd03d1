// The drawing surface of an image control: an off-screen QImage the control
// paints itself from, with the drawing operations the windows need. Colours are
// TColor; clBtnFace stands for the style's button-face colour. The surface is
// made white at the control's size when first used and follows the control's
// size afterwards (keeping its top-left content), so mouse positions are always
// surface positions.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include "common/Bitmap.h"
#include "platform/BitmapBild.h"

class TImage : public QWidget {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr);

    // The rectangle (0, 0, width, height) of the control.
    QRect ClientRect() const { return rect(); }

    // Fills left <= x < right, top <= y < bottom, clipped at the surface.
    void FillRect(const QRect& r, TColor c);
    // clInvalid outside the surface.
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor c);
    // Unscaled, top-left corner at (x, y), clipped.
    void Draw(int x, int y, const Bitmap& bmp);
    // The whole bitmap scaled into r (smooth resampling).
    void StretchDraw(const QRect& r, const Bitmap& bmp);
    // The rectangle src of bmp scaled into dest (nearest-pixel resampling).
    void CopyRect(const QRect& dest, const Bitmap& bmp, const QRect& src);
    void TextOut(int x, int y, const QString& text);
    // The same text on a box of `grund` reaching 2 pixels beyond it, readable over any picture.
    void TextAufGrund(int x, int y, const QString& text, TColor grund);

    // The colour of a TColor on this control (resolves clBtnFace).
    QColor Farbe(TColor c) const;
    const QImage& Surface();

  signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QImage& Flaeche();
    QImage surface_;
};
