// Farolin's window: loads a picture, reduces its colours, shows the loaded or
// the reduced picture with its palette strip, inspects pixels and palette
// entries, picks the hollow colour and saves a BMP or C source.
//
// The design's short names:
//   Ur...     the original, loaded picture: UrBmp, Urname its path
//   Arb...    the working copy a conversion reduces (Arbeit, work): ArbBmp
//   Ziel...   the converted picture, the target: ZielBmp
//   Bsel      which picture the picture area shows (Bild select; its values kBsel...)
//   Fa...     the free colour count (Farben): FaEd its edit, FaUD its up-down spinner
//   Colo...   the colour count presets (ColoRadio), Cf... the C format (CfRadio)
//   Pal...    the palette: PalBox, PalImage (the strip)
//   StaBar    the status bar; ImgName the C name of the array
//   IDHollow  the hollow colour's colour word; KonversionsBits the count of the last conversion
//   Kinds: ...Button, ...Radio (radio group), ...Ed (edit), ...UD (up-down), ...Box and GroupBox
//   (group box), ...Image (drawing surface), Panel1 (the control panel)
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "bilddatei/BildDatei.h"
#include "common/Bitmap.h"
#include "platform/DateiDialoge.h"
#include "platform/StatusLeiste.h"
#include "platform/TImage.h"
#include "platform/TRadioGroup.h"
#include "platform/TUpDown.h"
#include "schreiber/CQuellSchreiber.h"
#include "wandlung/Wandlung.h"

class QGroupBox;

// A panel showing a caption centred on a colour; the text is black or white, whichever reads better.
class TFarbPanel : public QLabel {
  public:
    TFarbPanel(const QString& caption, TColor color, QWidget* parent);
    TColor Color() const { return color_; }
    void SetColor(TColor c);

  private:
    TColor color_ = 0;
};

// The values of Bsel: what the picture area shows.
constexpr std::int32_t kBselNichts = 0;     // nothing loaded: the button face only
constexpr std::int32_t kBselOriginal = 1;   // the loaded picture
constexpr std::int32_t kBselGewandelt = 3;  // the converted picture

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    explicit TMainForm(DateiDialoge& dialoge, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The controls, from top to bottom and in tab order on Panel1.
    TImage* TheImage;
    QGroupBox* PalBox;
    TImage* PalImage;
    QWidget* Panel1;
    StatusLeiste* StaBar;
    QPushButton* LadeButton;
    QPushButton* BMPButton;
    TRadioGroup* CfRadio;
    QPushButton* SpeicherButton;
    TRadioGroup* ColoRadio;
    TRadioGroup* WasRadio;
    QLineEdit* FaEd;
    TUpDown* FaUD;
    QPushButton* WandelButton;
    QGroupBox* GroupBox1;
    QLineEdit* ImgName;
    TRadioGroup* HollowGroup;
    TFarbPanel* LeereFarbe;

    // The three dialogs' settings; CSaveDialog's file name is preset by each load.
    DialogOptionen BildOpenDialog;
    DialogOptionen BmpSaveDialog;
    DialogOptionen CSaveDialog;

    // The texts of the status bar's three panels.
    QString Panel(int i) const { return StaBar->Text(i); }

    // Window state.
    QString Urname;
    Bitmap UrBmp;
    Bitmap ArbBmp;
    Bitmap ZielBmp;
    std::int32_t Bsel = kBselNichts;
    std::uint16_t IDHollow = kStartHollow;
    bool istKonvertiert = false;
    std::int32_t KonversionsBits = 0;
    // Palette buffer: 256 entries red, green, blue, 0, filled from the conversion step's palette.
    std::array<std::uint8_t, Farbpalette::kPufferBytes> Palette{};
    // The conversion step: the last reduction's palette and colour count.
    Wandlung Wandel;

    // Event handlers, bound to the controls under the application's exception guard.
    void FormCreate();
    void FormResize();
    void LadeButtonClick();
    void TheImageMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int X, int Y);
    void WandelButtonClick();
    void FaEdChange();
    void WasRadioClick();
    void TheImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void PalImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void BMPButtonClick();
    void SpeicherButtonClick();
    // The load button's work with the file already chosen.
    void BildOeffnen(const QString& pfad);
    // A file dropped onto the window: loaded as by the load button when the load would read it, else
    // only the refusal shows.
    void BildAblegen(const QString& pfad);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

  private:
    void BildOeffnen(const QString& pfad, std::optional<Bild> gelesen);
    // `gelesen`: the file's picture when read already (a drop reads it before anything changes).
    void BildLaden(const QString& pfad, std::optional<Bild> gelesen);
    void AblehnungZeigen(const QString& pfad);
    void BildZeigen();
    void Konvertieren();
    void PalettenStreifen(int n);
    void BselNachWasRadio();
    void PanelSetzen(int i, const QString& text) { StaBar->Setzen(i, text); }
    void Anordnen();
    void MindestGroesseSetzen();

    DateiDialoge& dialoge_;
    std::unique_ptr<CQuellSchreiber> schreiber_;
};
