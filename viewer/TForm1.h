// Farolook's window: loads a C image source, draws it (scaled by dragging),
// shows its palette, reports pixels and palette cells, and lists every pixel
// in a virtual list. The handlers only wire the controls to the viewer's core.
//
// The design's short names:
//   PxLiBo     the pixel list box (Pixel-Liste-Box), virtual; PxLiBoModell its model
//   PixList... the pixel list: PixListButton builds it, PixelListe holds its entries
//   Ur...      the original, loaded picture: UrSize its size dX, dY
//   Ziel...    where the picture is drawn, the target: ZielRect on the picture area
//   Bild...    the picture drawn: BildBmp (the decoded bitmap), BildFaktor (its scale),
//              BildDekoder; Daten the picture data read from the C source
//   MausRunter where the last press on the picture area happened (X -1: no drag)
//   Pal...     the palette: PalBox, PalImage (the strip)
//   StaBar     the status bar
//   Kinds: ...Button, ...Check (check box), ...Box and GroupBox (group box), ...Image
//   (drawing surface), ...LiBo (list box), Panel1 (the control panel)
#pragma once

#include <QAbstractListModel>
#include <QWidget>
#include <array>
#include <cstdint>

#include "common/Bitmap.h"
#include "leser/BildDaten.h"
#include "leser/Dekoder.h"
#include "leser/PixListe.h"
#include "platform/DateiDialoge.h"

class QCheckBox;
class QGroupBox;
class ListenAnsicht;
class QPushButton;
class StatusLeiste;
class TImage;
class TForm1;

// Stands in for the active-border system colour: the border blue-grey of Cyan Night.
constexpr TColor clRandFarbe = 0x005A4734;

// Left, Top, Right, Bottom; Right and Bottom exclusive.
struct TRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    QRect Flaeche() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

struct TPoint {
    std::int32_t X = 0, Y = 0;
};

// The model behind the virtual list: it holds only the line count and asks the
// window for a line's text when the view shows that line.
class PxLiBoModell : public QAbstractListModel {
  public:
    explicit PxLiBoModell(TForm1& form) : form_(form) {}
    void AnzahlSetzen(int anzahl);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // How many line texts the view has asked for.
    long Anfragen() const { return anfragen_; }

  private:
    TForm1& form_;
    int anzahl_ = 0;
    mutable long anfragen_ = 0;
};

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(DateiDialoge& dialoge, QWidget* parent = nullptr);
    ~TForm1() override;

    TImage* TheImage;
    QGroupBox* GroupBox1;
    ListenAnsicht* PxLiBo;
    QWidget* Panel1;
    QGroupBox* PalBox;
    TImage* PalImage;
    QPushButton* LadeButton;
    QPushButton* PixListButton;
    QCheckBox* StretchCheck;
    StatusLeiste* StaBar;

    TPoint MausRunter;
    TPoint UrSize;
    float BildFaktor = 1.0f;

    // The viewer's state, allocated once for the run.
    Bitmap BildBmp;
    TRect ZielRect;
    BildDaten Daten;
    Dekoder BildDekoder{Daten};
    PixListe PixelListe;

    QString PanelText(int i) const;
    void PanelSetzen(int i, const QString& text);
    const PxLiBoModell& PxLiBoInhalt() const { return modell_; }

    void FormCreate(QObject* Sender);
    void FormResize(QObject* Sender);
    void LadeButtonClick(QObject* Sender);
    void TheImageMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                           int Y);
    void TheImageMouseMove(QObject* Sender, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X,
                           int Y);
    void TheImageMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PalImageMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                           int Y);
    void PixListButtonClick(QObject* Sender);
    void PxLiBoData(QObject* Control, int Index, QString& Data);
    void PxLiBoMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The load button's work with the file already chosen: also a file dropped onto the window.
    void QuelleOeffnen(const QString& pfad);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Ausrichten();
    void BildZeichnen();
    void RaenderFuellen();
    // The whole picture area in the fill colour, as a load and a new size start the drawing.
    void FlaecheLeeren();
    void PaletteZeichnen();
    // " Palette[i]" for the first entry of exactly this colour, " Palette: fehlt" for none.
    QString PalettenTeil(TColor c) const;
    // Panel 2 shows the list's line, as a click on it or a key that made it current.
    void ZeileMelden(int zeile);

    DateiDialoge& dialoge_;
    PxLiBoModell modell_;
    // The picture surface's fill colour; the margin colour from the first load on.
    TColor fuellFarbe_ = 0x00FFFFFF;
    bool gezeichnet_ = false;  // the window has drawn once, so a resize draws again

    // What the last drawing left, so a drag step paints only what changed. The pixels
    // drawn are the same as with a full decode and full fills every time.
    bool bildAktuell_ = false;  // BildBmp holds the decoded picture data
    bool zuGross_ = false;      // the picture data are too large to draw; said once, at the load
    QString quelle_;            // the file the picture data came from, for that message
    struct Rand {
        bool bekannt = false;  // the surface shows fill colour from x > Right or y > Bottom on
        std::int32_t Right = 0, Bottom = 0;
        QSize flaeche;
    } rand_;
    bool paletteAktuell_ = false;  // PalImage shows the strip of the current data at paletteGroesse_
    QSize paletteGroesse_;
};

// "x.y": the factor with one decimal, rounded from its 18-significant-digit decimal
// form with halves away from zero; "." whatever the locale.
QString FaktorText(float f);
