// Farolook's drawing and pixel list: a drag step (draw the decoded picture into
// ZielRect, margins, palette strip) beside drawing the decoded picture
// alone; the list build beside zeroing the list's array.
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/AppShell.h"
#include "platform/TImage.h"
#include "tests/hilfe/GeplanteDateiDialoge.h"
#include "tests/hilfe/TempOrdner.h"
#include "tests/hilfe/Testbilder.h"
#include "tests/leser/PaletteDatei.h"
#include "viewer/TForm1.h"

namespace {

// A "compressed" picture of 48 colours in a regular pattern of runs of 7 (a run code after
// each literal); bench_viewercore lists a reduced photo, mostly literals, which takes longer.
void Quelle(const std::string& pfad, int dX, int dY) {
    std::vector<TColor> palette;
    for (int i = 0; i < 48; ++i)
        palette.push_back(TColor(i * 5) | TColor(255 - i * 5) << 8 | TColor(i * 3) << 16);
    std::vector<int> indizes;
    indizes.reserve(std::size_t(dX) * dY);
    for (int y = 0; y < dY; ++y)
        for (int x = 0; x < dX; ++x) indizes.push_back(((x / 7) ^ (y / 5)) % 48);
    testquelle::PaletteDateiSchreiben(pfad, "img", 48, 0, dX, dY, palette, indizes, true);
}

void Laden(TForm1& form, GeplanteDateiDialoge& dialoge, const std::string& pfad, int dX, int dY) {
    Quelle(pfad, dX, dY);
    dialoge.Antwort(QString::fromStdString(pfad));
    form.LadeButtonClick(form.LadeButton);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    TempOrdner ordner;
    GeplanteDateiDialoge dialoge;
    TForm1 form(dialoge);
    form.resize(1536 + 117, 1536 + 156);  // a picture area that shows the picture at 1.5 whole
    form.show();
    QApplication::processEvents();

    Laden(form, dialoge, ordner.Pfad("bild1024.c"), 1024, 1024);
    form.MausRunter = TPoint{5, 5};
    for (int ziel : {1024, 1536}) {
        const double schritt = MedianSekunden(
            [&] { form.TheImageMouseMove(form.TheImage, Qt::LeftButton, {}, ziel, ziel); }, 15);
        const double boden = MedianSekunden(
            [&] { form.TheImage->CopyRect(form.ZielRect.Flaeche(), form.BildBmp, QRect(0, 0, 1024, 1024)); },
            15);
        char was[80];
        std::snprintf(was, sizeof was, "drag step 1024x1024 at %.1f (%.0f per s)", ziel / 1024.0,
                      1.0 / schritt);
        VergleichAusgeben(was, schritt, "drawing alone", boden);
    }

    Laden(form, dialoge, ordner.Pfad("bild2048.c"), 2048, 1024);
    const double liste = MedianSekunden([&] { form.PixListButtonClick(form.PixListButton); }, 9);
    PixListe::Feld feld(std::size_t(PixListe::kGroesse));
    const double nullen = MedianSekunden(
        [&] {
            std::memset(static_cast<void*>(feld.data()), 0, feld.size() * sizeof(PixEintrag));
            asm volatile("" : : "r"(feld.data()) : "memory");
        },
        9);
    VergleichAusgeben("pixel list of 2,097,152 pixels", liste, "memset of the array", nullen);
    return 0;
}
