#include "converter/MainUnit.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QResizeEvent>
#include <cmath>
#include <optional>

#include "bilddatei/BildDatei.h"
#include "bilddatei/BmpSpeichern.h"
#include "common/FarbTexte.h"
#include "converter/Auswahl.h"
#include "platform/AppShell.h"
#include "platform/DateiAblage.h"
#include "platform/EingabeTaste.h"
#include "platform/FensterSchrift.h"
#include "platform/PalettenStreifen.h"
#include "wandlung/CBezeichner.h"
#include "wandlung/CName.h"

namespace {
// Outer size limit of the window, and the frame assumed until the window system tells its own.
constexpr QSize kMindestAussen(842, 660);
// Subtracted from the outer limit, this gives a first minimum client area of 834 x 629.
constexpr QSize kAngenommenerRahmen(8, 31);
constexpr QSize kEntwurf(834, 705);  // the client area as designed

constexpr int kStaBarHoehe = 23, kPanel1Hoehe = 84, kPalBoxHoehe = 72;

QString Zahl(long long n) {
    return QString::number(n);
}

// The kind the load reads by the file's extension, compared exactly: upper case and others are refused.
std::optional<BildArt> LadeArt(const std::string& pfad) {
    const std::string endung = DateiEndung(pfad);
    if (endung == ".ico") return BildArt::Ikone;
    if (endung == ".bmp") return BildArt::Bmp;
    if (endung == ".jpg" || endung == ".jpeg") return BildArt::Jpeg;
    return std::nullopt;
}

// Relative luminance after WCAG, for choosing a readable text colour.
double Leuchtdichte(TColor c) {
    auto kanal = [](unsigned v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c & 0xFF) + 0.7152 * kanal((c >> 8) & 0xFF) + 0.0722 * kanal((c >> 16) & 0xFF);
}
}  // namespace

TFarbPanel::TFarbPanel(const QString& caption, TColor color, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    SetColor(color);
}

void TFarbPanel::SetColor(TColor c) {
    color_ = c & 0x00FFFFFF;
    const double l = Leuchtdichte(color_);
    // Both sides are contrast ratios, black text on the left and white on the right, and the
    // higher one wins. Magenta has l = 0.285, so black gives 6.7 and white 3.1, and the text is
    // black.
    const bool schwarz = (l + 0.05) / 0.05 >= 1.05 / (l + 0.05);
    // TColor has red in its lowest byte while the style sheet wants red first; the padding to two
    // digits keeps a value such as 5 as "05".
    setStyleSheet(QString("background-color: #%1%2%3; color: %4; border: 1px solid #262e39;")
                      .arg(color_ & 0xFF, 2, 16, QChar('0'))
                      .arg((color_ >> 8) & 0xFF, 2, 16, QChar('0'))
                      .arg((color_ >> 16) & 0xFF, 2, 16, QChar('0'))
                      .arg(schwarz ? "#000000" : "#ffffff"));
}

TMainForm::TMainForm(DateiDialoge& dialoge, QWidget* parent)
    : QWidget(parent), dialoge_(dialoge), schreiber_(std::make_unique<CQuellSchreiber>()) {
    setWindowTitle("Bilder reduzieren und zu C-Quellen machen");
    setFont(FensterSchrift(10));
    AblageAnnehmen(this, [this](const QString& pfad) { BildAblegen(pfad); });
    EingabeDruecktKnoepfe(this);
    setBackgroundRole(QPalette::Button);  // the form is button-face coloured
    setAutoFillBackground(true);

    TheImage = new TImage(this);
    PalBox = new QGroupBox("Paletten-Einträge", this);
    PalImage = new TImage(PalBox);
    Panel1 = new QWidget(this);
    StaBar = new StatusLeiste(360, 100, this);

    LadeButton = new QPushButton("Bild laden", Panel1);
    LadeButton->setGeometry(6, 6, 91, 25);
    BMPButton = new QPushButton("als BMP speichern", Panel1);
    BMPButton->setGeometry(6, 36, 91, 25);
    BMPButton->setStyleSheet("padding-left: 1px; padding-right: 1px;");  // the longest caption needs the room
    CfRadio = new TRadioGroup("C Format", {"plain 16 Bit", "compressed", "plain 8"}, 1, Panel1);
    CfRadio->setGeometry(102, 6, 85, 73);
    CfRadio->SetItemIndex(1);
    SpeicherButton = new QPushButton("C speichern", Panel1);
    SpeicherButton->setGeometry(312, 12, 91, 25);
    ColoRadio = new TRadioGroup("Anzahl Farben", {"frei", "48", "112", "240"}, 4, Panel1);
    ColoRadio->setGeometry(408, 9, 160, 34);
    ColoRadio->SetItemIndex(1);
    WasRadio = new TRadioGroup("was anzeigen", {"Original", "Gewandelt"}, 2, Panel1);
    WasRadio->setGeometry(408, 48, 160, 31);
    WasRadio->SetItemIndex(0);
    FaEd = new QLineEdit("3", Panel1);
    FaEd->setGeometry(574, 15, 59, 24);
    FaEd->setFont(FensterSchrift(13));
    FaUD = new TUpDown(FaEd, 3, 255, 3, Panel1);  // binds before FaEdChange, so the count is current
    FaUD->setGeometry(635, 12, 14, 24);
    WandelButton = new QPushButton("Umwandeln", Panel1);
    WandelButton->setGeometry(574, 42, 75, 37);
    GroupBox1 = new QGroupBox("C name", Panel1);
    GroupBox1->setGeometry(312, 41, 91, 37);
    ImgName = new QLineEdit("img", GroupBox1);
    ImgName->setGeometry(6, 13, 79, 20);
    HollowGroup = new TRadioGroup("leere Farbe", {"mit Maus wählen", "keine"}, 1, Panel1);
    HollowGroup->setGeometry(192, 6, 115, 49);
    HollowGroup->SetItemIndex(0);
    LeereFarbe = new TFarbPanel("Farbe fehlt noch", 0xFF00FF, Panel1);
    LeereFarbe->setGeometry(192, 56, 115, 22);

    // Tab order; within a radio group only the selected item is a tab stop.
    std::vector<QWidget*> reihe{LadeButton, BMPButton};
    auto gruppe = [&reihe](TRadioGroup* g) {
        for (int i = 0; i < g->Count(); ++i) reihe.push_back(g->Item(i));
    };
    gruppe(CfRadio);
    reihe.push_back(SpeicherButton);
    gruppe(ColoRadio);
    gruppe(WasRadio);
    reihe.insert(reihe.end(), {FaEd, WandelButton, ImgName});
    gruppe(HollowGroup);
    for (std::size_t i = 1; i < reihe.size(); ++i) setTabOrder(reihe[i - 1], reihe[i]);

    SchriftWeitergeben(this);

    BildOpenDialog.Filter = "Bilder (*.bmp;*.jpg;*.jpeg;*.ico)|*.bmp;*.jpg;*.jpeg;*.ico|alles (*.*)|*.*";
    BmpSaveDialog.Filter = "Bitmap (*.BMP)|*.BMP|alles (*.*)|*.*";
    // Lower case, so that a saved picture loads again: the load takes extensions in lower case only.
    BmpSaveDialog.DefaultExt = "bmp";
    BmpSaveDialog.OverwritePrompt = true;
    CSaveDialog.Filter = "C Dateien (*.c)|*.c|alles (*.*)|*.*";
    CSaveDialog.DefaultExt = "c";
    CSaveDialog.OverwritePrompt = true;
    CSaveDialog.ShowHidden = true;

    connect(LadeButton, &QPushButton::clicked, this, Gesichert([this] { LadeButtonClick(); }));
    connect(BMPButton, &QPushButton::clicked, this, Gesichert([this] { BMPButtonClick(); }));
    connect(SpeicherButton, &QPushButton::clicked, this, Gesichert([this] { SpeicherButtonClick(); }));
    connect(ColoRadio, &TRadioGroup::Click, this, Gesichert([this] { FaEdChange(); }));
    connect(WasRadio, &TRadioGroup::Click, this, Gesichert([this] { WasRadioClick(); }));
    connect(FaEd, &QLineEdit::textChanged, this, Gesichert([this] { FaEdChange(); }));
    connect(WandelButton, &QPushButton::clicked, this, Gesichert([this] { WandelButtonClick(); }));
    connect(TheImage, &TImage::MouseDown, this,
            Gesichert([this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                TheImageMouseDown(b, s, x, y);
            }));
    connect(TheImage, &TImage::MouseMove, this,
            Gesichert([this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
                TheImageMouseMove(b, s, x, y);
            }));
    connect(PalImage, &TImage::MouseDown, this,
            Gesichert([this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                PalImageMouseDown(b, s, x, y);
            }));

    setMinimumSize(kMindestAussen - kAngenommenerRahmen);
    resize(kEntwurf);
    Anordnen();
    TApplication::Abgesichert([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
    UrBmp = Bitmap();
    ZielBmp = Bitmap();
    ArbBmp = Bitmap();
    PanelSetzen(0, "kein Bild geladen");
    Urname.clear();
    istKonvertiert = false;
    IDHollow = kStartHollow;
}

// Stacks the parts from the bottom up. At the design height of 705 the status bar starts at 682,
// the control panel at 598 and the palette box at 526, and the picture takes the 526 rows above.
void TMainForm::Anordnen() {
    const int w = width(), h = height();
    StaBar->setGeometry(0, h - kStaBarHoehe, w, kStaBarHoehe);
    Panel1->setGeometry(0, h - kStaBarHoehe - kPanel1Hoehe, w, kPanel1Hoehe);
    const int palOben = h - kStaBarHoehe - kPanel1Hoehe - kPalBoxHoehe;
    PalBox->setGeometry(0, palOben, w, kPalBoxHoehe);
    PalImage->setGeometry(2, 14, w - 4, kPalBoxHoehe - 16);
    TheImage->setGeometry(0, 0, w, std::max(0, palOben));
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Anordnen();
    TApplication::Abgesichert([this] { FormResize(); });
}

// The limit is on the outer size: once the window system reports the frame, it replaces the assumed one.
// A frame thinner than assumed never pushes the client area above its design size.
void TMainForm::MindestGroesseSetzen() {
    if (!isWindow()) return;
    const QSize rahmen = frameGeometry().size() - geometry().size();
    // Until the frame is known both geometries are equal and the difference is 0, so the assumed
    // minimum stays. A frame of 2 x 40 gives 840 x 620, which boundedTo cuts to 834 x 620.
    if (rahmen.width() > 0 && rahmen.height() > 0)
        setMinimumSize((kMindestAussen - rahmen).boundedTo(kEntwurf));
}

void TMainForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    MindestGroesseSetzen();
}

// The frame may become known only after the window is shown, so a move is used as another chance
// to read it.
void TMainForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    MindestGroesseSetzen();
}

void TMainForm::FormResize() {
    BildZeigen();
}

void TMainForm::LadeButtonClick() {
    const std::optional<QString> pfad = dialoge_.Oeffnen(this, BildOpenDialog);
    if (pfad) BildOeffnen(*pfad);
}

void TMainForm::BildOeffnen(const QString& pfad) {
    BildOeffnen(pfad, std::nullopt);
}

// A drop is taken only when the load would read the file: a refused or unreadable one leaves the picture,
// the C name and the preset file name, which would otherwise propose to save the old picture over it.
void TMainForm::BildAblegen(const QString& pfad) {
    const std::optional<BildArt> art = LadeArt(pfad.toStdString());
    if (!art) {
        AblehnungZeigen(pfad);
        return;
    }
    BildOeffnen(pfad, BildLesen(pfad.toStdString(), *art));  // a failed read goes to the error box
}

void TMainForm::BildOeffnen(const QString& pfad, std::optional<Bild> gelesen) {
    istKonvertiert = false;
    Bsel = kBselNichts;
    SpeicherButton->setEnabled(false);
    KonversionsBits = 0;
    BildLaden(pfad, std::move(gelesen));
    TitelSetzen(this, pfad);
    const QString cName = QString::fromStdString(CNameAusPfad(pfad.toStdString()));
    ImgName->setText(cName);
    CSaveDialog.FileName = cName + ".c";
    // Both saves propose the picture's folder and its C name, the BMP save as the C save does.
    BmpSaveDialog.FileName = cName + ".bmp";
    CSaveDialog.InitialDir = BmpSaveDialog.InitialDir = QFileInfo(pfad).absolutePath();
}

void TMainForm::BildLaden(const QString& pfad, std::optional<Bild> gelesen) {
    Urname = pfad;
    const std::string p = pfad.toStdString();
    const std::optional<BildArt> art = LadeArt(p);
    if (art)
        BildAufBitmap(gelesen ? std::move(*gelesen) : BildLesen(p, *art), UrBmp);  // a failed read ends here

    PanelSetzen(0, "Bild: " + pfad + " " + Zahl(UrBmp.Width()) + "x" + Zahl(UrBmp.Height()));
    ArbBmp.Assign(UrBmp);
    ZielBmp.SetSize(UrBmp.Width(), UrBmp.Height());
    Bsel = kBselOriginal;
    BildZeigen();  // clears the whole picture area first
    if (!art) AblehnungZeigen(pfad);
}

void TMainForm::AblehnungZeigen(const QString& pfad) {
    // On a white box, so that it reads over a dark picture too.
    TheImage->TextAufGrund(10, 30, "\"" + pfad + "\" kann ich noch nicht laden.", 0x00FFFFFF);
}

void TMainForm::BildZeigen() {
    // Clears the former picture first, since a smaller new one would leave its edges visible; with
    // kBselNichts the area stays empty.
    TheImage->FillRect(TheImage->ClientRect(), clBtnFace);
    if (Bsel == kBselOriginal)
        TheImage->Draw(0, 0, UrBmp);
    else if (Bsel == kBselGewandelt)
        TheImage->Draw(0, 0, ZielBmp);
}

void TMainForm::TheImageMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int X, int Y) {
    PanelSetzen(1, Zahl(X) + ":" + Zahl(Y));
}

void TMainForm::WandelButtonClick() {
    // Colour count changes come through here too, and before a picture is named they must do
    // nothing.
    if (Urname.isEmpty()) return;
    // Disabling the focused button would move the focus on; it comes back with the button.
    const bool hatteFokus = WandelButton->hasFocus();
    WandelButton->setEnabled(false);
    Konvertieren();
    // Set only after Konvertieren has returned: from here on the mouse pick and the C save read
    // ZielBmp and Palette.
    istKonvertiert = true;
    // Konvertieren drew by the earlier selection, so coming from "Original" the test on Bsel below
    // finds out whether the converted picture still has to be drawn.
    WasRadio->SetItemIndex(1);
    WandelButton->setEnabled(true);
    if (hatteFokus) WandelButton->setFocus();
    // With "Gewandelt" already shown, Konvertieren has just drawn the converted picture: drawing
    // it again would change no pixel and cost a keystroke's worth of time.
    if (Bsel != kBselGewandelt) {
        Bsel = kBselGewandelt;
        BildZeigen();
    }
    SpeicherButton->setEnabled(true);
}

void TMainForm::FaEdChange() {
    WandelButtonClick();
}

void TMainForm::Konvertieren() {
    ArbBmp.Assign(UrBmp);  // every conversion starts again from the loaded picture
    const int n = FarbZahl(ColoRadio->ItemIndex(), FaUD->Position());
    KonversionsBits = n;
    Palette.fill(0);  // cleared first, as before a reduction that runs out of memory
    const int count = Wandel.Reduzieren(ArbBmp, n);
    Wandel.Palette().InPuffer(Palette.data());
    ZielBmp.Assign(ArbBmp);
    PanelSetzen(1, " Colors= " + Zahl(count));
    BselNachWasRadio();
    PalettenStreifen(n);
}

// Entries from n on are white.
void TMainForm::PalettenStreifen(int n) {
    PalettenStreifenZeichnen(*PalImage, [this, n](int i) {
        return i >= n ? TColor(0xFFFFFF) : TripleToColor(Palette.data() + 4 * i);
    });
}

void TMainForm::BselNachWasRadio() {
    Bsel = WasRadio->ItemIndex() == 1 ? kBselGewandelt : kBselOriginal;
    BildZeigen();
}

void TMainForm::WasRadioClick() {
    BselNachWasRadio();
}

void TMainForm::TheImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    if (!istKonvertiert) return;
    const TColor c = ZielBmp.Pixel(X, Y);  // the converted picture, also while "Original" is shown
    const HollowWahl wahl = Wandel.Picken(c);
    // Only "mit Maus wählen" takes the colour; one in no entry leaves the hollow colour as it was.
    if (HollowGroup->ItemIndex() == 0 && wahl.Wort) {
        IDHollow = *wahl.Wort;
        LeereFarbe->SetColor(c);
        LeereFarbe->setText("HOLLOW = " + Zahl(wahl.Eintrag));
    }
    PanelSetzen(2, "Pixel " + Zahl(X) + ":" + Zahl(Y) + " = " + QString::fromStdString(FarbText(c)) +
                       QString::fromStdString(PaletteText(wahl.Eintrag)));
}

void TMainForm::PalImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    const TColor c = PalImage->Pixel(X, Y);
    PanelSetzen(1, QString::fromStdString(PaletteText(Wandel.Palette().Suchen(c)) + FarbText(c)));
}

void TMainForm::BMPButtonClick() {
    // Before a conversion of the loaded picture ZielBmp holds an older one, or nothing: as "C speichern".
    if (!istKonvertiert) {
        PanelSetzen(1, "nichts gespeichert: erst umwandeln");
        return;
    }
    // A conversion of nothing (no picture was ever read) would give a file that no load takes.
    if (ZielBmp.Width() == 0 || ZielBmp.Height() == 0) {
        PanelSetzen(1, "nichts gespeichert: kein Bild geladen");
        return;
    }
    const std::optional<QString> pfad = dialoge_.Speichern(this, BmpSaveDialog);
    if (!pfad) return;
    // The proposal lies beside the loaded picture: a BMP named as its C name would be replaced by its
    // own reduction. As faro refuses an output over its input, so does this save.
    const QString geladen = QFileInfo(Urname).canonicalFilePath();
    if (!geladen.isEmpty() && QFileInfo(*pfad).canonicalFilePath() == geladen) {
        PanelSetzen(1, "nichts gespeichert: \"" + *pfad + "\" ist das geladene Bild");
        return;
    }
    BmpSpeichern(ZielBmp, pfad->toStdString());
    PanelSetzen(1, "gespeichert: " + *pfad + " (" + Zahl(ZielBmp.Width()) + "x" + Zahl(ZielBmp.Height()) +
                       ", " + Zahl(int(ZielBmp.Format())) + " Bit)");
}

void TMainForm::SpeicherButtonClick() {
    // Before a conversion there is nothing to save: saying so beats an empty dialog round.
    if (!istKonvertiert) {
        PanelSetzen(1, "nichts gespeichert: erst umwandeln");
        return;
    }
    // A name that is no C identifier would write C that does not compile: the name stays to be edited.
    if (!IstCBezeichner(ImgName->text().toStdString())) {
        PanelSetzen(1, "nichts gespeichert: \"" + ImgName->text() + "\" " + kKeinCName);
        return;
    }
    const std::optional<QString> pfad = dialoge_.Speichern(this, CSaveDialog);
    if (!pfad) return;
    const std::optional<CFormat> format = CFormatAusItem(CfRadio->ItemIndex());
    if (!format) {
        PanelSetzen(1, "HEY.. falsches C Format!");
        return;
    }
    const SpeicherErgebnis e = Wandel.CSpeichern(*schreiber_, pfad->toStdString(), ZielBmp, *format,
                                                 HollowWortAusItem(HollowGroup->ItemIndex(), IDHollow),
                                                 ImgName->text().toStdString());
    if (!e.StatusText.empty()) PanelSetzen(1, QString::fromStdString(e.StatusText));
}
