/*
 * Lays out the palette cells and fills them over a silver ground, which is painted first because
 * it shows through the gaps.
 */
#include "platform/PalettenStreifen.h"

#include "platform/TImage.h"

std::array<QRect, kStreifenZellen> StreifenZellen(QSize streifen) {
    const int cw = streifen.width() / 52, ch = streifen.height() / 4;
    std::array<QRect, kStreifenZellen> zellen;
    int left = 0, top = 0, right = cw;
    for (QRect& zelle : zellen) {
        zelle = QRect(left, top, right - left, ch);
        left = right + 1;
        right += cw;
        // A width of 530 gives cw = 10: cell 0 covers x 0 to 9, cell 1 covers 11 to 19, and after
        // 52 cells right is 530, so a new row starts.
        if (right >= streifen.width() - 1) {
            left = 0;
            right = cw;
            top += ch;
        }
    }
    return zellen;
}

void PalettenStreifenZeichnen(TImage& bild, const std::function<TColor(int)>& farbe) {
    const QRect r = bild.ClientRect();
    bild.FillRect(r, 0x00C0C0C0);
    const auto zellen = StreifenZellen(r.size());
    for (int i = 0; i < kStreifenZellen; ++i) bild.FillRect(zellen[std::size_t(i)], farbe(i));
}
