#include "viewer/TForm1.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/FarbTexte.h"
#include "leser/BildDekodieren.h"
#include "leser/QuelleLeser.h"
#include "platform/AppShell.h"
#include "platform/DateiAblage.h"
#include "platform/EingabeTaste.h"
#include "platform/FensterSchrift.h"
#include "platform/ListenAnsicht.h"
#include "platform/PalettenStreifen.h"
#include "platform/StatusLeiste.h"
#include "platform/TImage.h"

namespace {
constexpr int kGruppeBreite = 117;  // GroupBox1
constexpr int kPanelHoehe = 126;    // Panel1
constexpr int kPalBoxHoehe = 85;
constexpr int kStaBarHoehe = 30;
constexpr TColor clWeiss = 0x00FFFFFF;
constexpr TColor clGrau = 0x00808080;

// A control that fills a group box below its caption.
void InGruppeFuellen(QWidget* w, const QWidget* gruppe) {
    w->setGeometry(2, 15, std::max(0, gruppe->width() - 4), std::max(0, gruppe->height() - 17));
}

// Halves to the even neighbour; kept far from the 32-bit ends so the margin edge + 1 cannot overflow.
std::int32_t Runden(double v) {
    constexpr double grenze = double(1 << 30);
    return std::int32_t(std::nearbyint(std::clamp(v, -grenze, grenze)));
}

QString Farbe(TColor c) {
    return QString::fromStdString(FarbText(c));
}
}  // namespace

QString FaktorText(float f) {
    // The 18 significant digits of the factor, then one decimal with halves away from zero.
    char text[40];
    std::snprintf(text, sizeof text, "%.17e", double(std::fabs(f)));
    std::uint64_t ziffern = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') ziffern = ziffern * 10 + std::uint64_t(*p - '0');
    const int exponent = std::atoi(p + 1);
    // value * 10 = ziffern * 10^(exponent - 16)
    const int stellen = exponent - 16;
    QString zehntel;
    if (stellen >= 0) {
        zehntel = QString::number(ziffern) + QString(stellen, '0');
    } else if (stellen < -18) {
        zehntel = "0";
    } else {
        std::uint64_t teiler = 1;
        for (int i = 0; i < -stellen; ++i) teiler *= 10;
        const std::uint64_t rest = ziffern % teiler;
        zehntel = QString::number(ziffern / teiler + (rest >= teiler - rest ? 1 : 0));
    }
    zehntel = zehntel.rightJustified(2, '0');
    zehntel.insert(zehntel.size() - 1, '.');
    // A factor that rounds to zero shows no sign.
    return (f < 0 && zehntel != "0.0" ? "-" : "") + zehntel;
}

void PxLiBoModell::AnzahlSetzen(int anzahl) {
    beginResetModel();
    anzahl_ = anzahl;
    endResetModel();
}

int PxLiBoModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : anzahl_;
}

QVariant PxLiBoModell::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    ++anfragen_;
    QString text;
    TApplication::Abgesichert([&] { form_.PxLiBoData(form_.PxLiBo, index.row(), text); });
    return text;
}

TForm1::TForm1(DateiDialoge& dialoge, QWidget* parent) : QWidget(parent), dialoge_(dialoge), modell_(*this) {
    setWindowTitle("Bild aus C-Quelle darstellen");
    setFont(FensterSchrift(12));
    AblageAnnehmen(this, [this](const QString& pfad) { QuelleOeffnen(pfad); });
    EingabeDruecktKnoepfe(this);

    TheImage = new TImage(this);
    GroupBox1 = new QGroupBox("Pixels (X,Y)", this);
    PxLiBo = new ListenAnsicht(GroupBox1);
    PxLiBo->setUniformItemSizes(true);  // otherwise the view would ask every line for its size
    PxLiBo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PxLiBo->setModel(&modell_);
    PxLiBo->viewport()->installEventFilter(this);

    auto* rahmen = new QFrame(this);
    rahmen->setFrameStyle(QFrame::Panel | QFrame::Raised);
    rahmen->setLineWidth(1);
    Panel1 = rahmen;
    PalBox = new QGroupBox("Paletten- bzw. Farb-Einträge", Panel1);
    PalImage = new TImage(PalBox);
    LadeButton = new QPushButton("C Quelle laden", Panel1);
    LadeButton->setGeometry(7, 93, 91, 26);
    PixListButton = new QPushButton("Pixels auflisten", Panel1);
    PixListButton->setGeometry(111, 93, 91, 26);
    PixListButton->setEnabled(false);
    StretchCheck = new QCheckBox("Bild Stretch", Panel1);
    StretchCheck->setGeometry(228, 98, 85, 20);
    StretchCheck->setChecked(false);

    StaBar = new StatusLeiste(80, 80, this);

    setTabOrder(LadeButton, PixListButton);
    setTabOrder(PixListButton, StretchCheck);
    setTabOrder(StretchCheck, PxLiBo);

    connect(LadeButton, &QPushButton::clicked, this, Gesichert([this] { LadeButtonClick(LadeButton); }));
    connect(PixListButton, &QPushButton::clicked, this,
            Gesichert([this] { PixListButtonClick(PixListButton); }));
    connect(TheImage, &TImage::MouseDown, this,
            Gesichert([this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                TheImageMouseDown(TheImage, b, s, x, y);
            }));
    connect(TheImage, &TImage::MouseMove, this,
            Gesichert([this](Qt::MouseButtons b, Qt::KeyboardModifiers s, int x, int y) {
                TheImageMouseMove(TheImage, b, s, x, y);
            }));
    connect(TheImage, &TImage::MouseUp, this,
            Gesichert([this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                TheImageMouseUp(TheImage, b, s, x, y);
            }));
    connect(PalImage, &TImage::MouseDown, this,
            Gesichert([this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                PalImageMouseDown(PalImage, b, s, x, y);
            }));
    connect(PxLiBo, &ListenAnsicht::ZeileGewaehlt, this,
            Gesichert([this](int zeile) { ZeileMelden(zeile); }));

    SchriftWeitergeben(this);
    resize(920, 680);
    Ausrichten();
    TApplication::Abgesichert([this] { FormCreate(this); });
}

TForm1::~TForm1() {
    PxLiBo->setModel(nullptr);  // the model is a member and goes before the view
}

QString TForm1::PanelText(int i) const {
    return StaBar->Text(i);
}

void TForm1::PanelSetzen(int i, const QString& text) {
    StaBar->Setzen(i, text);
}

void TForm1::Ausrichten() {
    const int w = width(), h = height();
    StaBar->setGeometry(0, h - kStaBarHoehe, w, kStaBarHoehe);
    Panel1->setGeometry(0, h - kStaBarHoehe - kPanelHoehe, w, kPanelHoehe);
    const int oben = std::max(0, h - kStaBarHoehe - kPanelHoehe);
    GroupBox1->setGeometry(w - kGruppeBreite, 0, kGruppeBreite, oben);
    TheImage->setGeometry(0, 0, std::max(0, w - kGruppeBreite), oben);
    PalBox->setGeometry(1, 1, std::max(0, w - 2), kPalBoxHoehe);  // inside Panel1's bevel
    InGruppeFuellen(PalImage, PalBox);
    InGruppeFuellen(PxLiBo, GroupBox1);
    LadeButton->move(7, Panel1->height() - 33);  // anchored to the bottom edge
}

void TForm1::resizeEvent(QResizeEvent*) {
    TApplication::Abgesichert([this] {
        Ausrichten();
        FormResize(this);
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PxLiBo->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(event);
        const QPoint pt = m->position().toPoint();
        TApplication::Abgesichert(
            [&] { PxLiBoMouseDown(PxLiBo, m->button(), m->modifiers(), pt.x(), pt.y()); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormCreate(QObject*) {
    // BildBmp is a member: it lives as long as the window.
    MausRunter.X = -1;
}

void TForm1::FormResize(QObject*) {
    // The surfaces follow their controls, so draw again at the new size, from a clean area as the
    // drawing after a load does: the area a larger window showed keeps nothing of it.
    if (!gezeichnet_) return;
    if (rand_.flaeche != TheImage->size()) FlaecheLeeren();
    BildZeichnen();
}

void TForm1::LadeButtonClick(QObject*) {
    DialogOptionen optionen;
    optionen.Filter = "C Dateien (*.c)|*.c|alles (*.*)|*.*";
    const std::optional<QString> pfad = dialoge_.Oeffnen(this, optionen);
    if (pfad) QuelleOeffnen(*pfad);
}

void TForm1::QuelleOeffnen(const QString& pfad) {
    Daten.FarbTabelle.fill(clGrau);
    bildAktuell_ = paletteAktuell_ = false;  // the picture data change from here on
    fuellFarbe_ = clRandFarbe;
    FlaecheLeeren();
    PanelSetzen(2, QString::fromStdString(QuelleLesen(QFile::encodeName(pfad).toStdString(), Daten).Text));
    PixListButton->setEnabled(true);
    PanelSetzen(0, QString("%1 x %2").arg(Daten.dX).arg(Daten.dY));
    PanelSetzen(1, QString("%1 Colors").arg(Daten.FarbAnzahl));
    TitelSetzen(this, pfad);
    quelle_ = pfad;
    ZielRect = TRect{0, 0, Daten.dX, Daten.dY};
    BildFaktor = 1.0f;
    UrSize = TPoint{Daten.dX, Daten.dY};
    BildZeichnen();
}

void TForm1::BildZeichnen() {
    gezeichnet_ = true;
    std::string zuGross;
    if (!bildAktuell_) {
        // Any other failure (no memory) leaves the picture to be decoded at the next drawing.
        zuGross_ = false;
        try {
            BildDekodieren(Daten, BildDekoder, BildBmp);
        } catch (const BildZuGross& e) {
            zuGross_ = true;
            zuGross = "\"" + quelle_.toStdString() + "\": " + e.what();
        }
        bildAktuell_ = true;
    }
    // A picture too large to draw leaves the area to the margin colour; margins and strip still follow.
    if (!zuGross_) {
        if (StretchCheck->isChecked())
            TheImage->StretchDraw(ZielRect.Flaeche(), BildBmp);
        else
            TheImage->CopyRect(ZielRect.Flaeche(), BildBmp, QRect(0, 0, Daten.dX, Daten.dY));
    }
    RaenderFuellen();
    PaletteZeichnen();
    if (!zuGross.empty()) throw BildZuGross(zuGross);  // once, from the drawing after the load
}

void TForm1::FlaecheLeeren() {
    TheImage->FillRect(TheImage->ClientRect(), fuellFarbe_);
    rand_.bekannt = false;  // the next drawing fills the margins whole
}

void TForm1::RaenderFuellen() {
    // From one pixel further out than the picture's edge: that column and row keep what they showed.
    const QRect r = TheImage->ClientRect();
    const std::int32_t rechts = ZielRect.Right, unten = ZielRect.Bottom;
    if (rand_.bekannt && rand_.flaeche == r.size()) {
        // Only what the last fills left out: nothing when the picture grew.
        TheImage->FillRect(TRect{rechts + 1, 0, rand_.Right + 1, rand_.Bottom + 1}.Flaeche(), fuellFarbe_);
        TheImage->FillRect(TRect{0, unten + 1, rand_.Right + 1, rand_.Bottom + 1}.Flaeche(), fuellFarbe_);
    } else {
        TheImage->FillRect(TRect{rechts + 1, 0, r.width(), r.height()}.Flaeche(), fuellFarbe_);
        TheImage->FillRect(TRect{0, unten + 1, r.width(), r.height()}.Flaeche(), fuellFarbe_);
    }
    rand_ = Rand{true, rechts, unten, r.size()};
}

void TForm1::PaletteZeichnen() {
    if (paletteAktuell_ && paletteGroesse_ == PalImage->size()) return;  // nothing else draws on the strip
    paletteAktuell_ = true;
    paletteGroesse_ = PalImage->size();
    // The entry's first three bytes: red, green, blue.
    PalettenStreifenZeichnen(*PalImage, [this](int i) {
        return i >= Daten.Palettenlaenge ? clWeiss : ColorToTriple(Daten.FarbTabelle[std::size_t(i)]);
    });
}

QString TForm1::PalettenTeil(TColor c) const {
    for (std::size_t i = 0; i < Daten.FarbTabelle.size(); ++i)
        if (ColorToTriple(Daten.FarbTabelle[i]) == c) return QString::fromStdString(PaletteText(int(i)));
    return QString::fromStdString(PaletteText(kKeinEintrag));
}

void TForm1::TheImageMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    MausRunter = TPoint{X, Y};
    const TColor c = TheImage->Pixel(X, Y);
    PanelSetzen(2,
                QString("Pixel %1:%2 = [$%3] ").arg(X).arg(Y).arg(QString::number(c, 16).toUpper(), 8, '0') +
                    Farbe(c) + PalettenTeil(c));
}

void TForm1::TheImageMouseMove(QObject*, Qt::MouseButtons Buttons, Qt::KeyboardModifiers, int X, int Y) {
    if (MausRunter.X < 1 || MausRunter.Y < 1 || !(Buttons & Qt::LeftButton)) return;
    // Before a load, or with an empty picture, there is nothing to scale.
    if (UrSize.X == 0 || UrSize.Y == 0) return;
    const auto fx = float(static_cast<long double>(X) / UrSize.X);
    const auto fy = float(static_cast<long double>(Y) / UrSize.Y);
    const float f = fy > fx ? fy : fx;
    BildFaktor = f;
    ZielRect.Right = Runden(double(UrSize.X) * double(f));
    ZielRect.Bottom = Runden(double(UrSize.Y) * double(f));
    PanelSetzen(2, QString("Pixel %1:%2, Size: ").arg(X).arg(Y) + FaktorText(f));
    BildZeichnen();
}

void TForm1::TheImageMouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    MausRunter.X = -1;
    BildZeichnen();
}

void TForm1::PalImageMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    const TColor c = PalImage->Pixel(X, Y);
    PanelSetzen(2, PalettenTeil(c) + Farbe(c));
}

void TForm1::PixListButtonClick(QObject*) {
    PixListButton->setEnabled(false);
    modell_.AnzahlSetzen(0);
    const std::int32_t n = PixelListe.PixListAufbauen(Daten, BildDekoder);
    modell_.AnzahlSetzen(n);
    PxLiBo->AnDenAnfang();
    if (!PixelListe.Hinweis().empty()) PanelSetzen(2, QString::fromStdString(PixelListe.Hinweis()));
    PixListButton->setEnabled(true);
}

void TForm1::PxLiBoData(QObject*, int Index, QString& Data) {
    Data = QString::fromStdString(PixelListe.ZeilenText(Index));
}

void TForm1::PxLiBoMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    // A press below the last line (or on an empty list) finds no line: panel 2 stays as it is.
    const QModelIndex zeile = PxLiBo->indexAt(QPoint(X, Y));
    if (zeile.isValid()) ZeileMelden(zeile.row());
}

void TForm1::ZeileMelden(int zeile) {
    QString text;
    PxLiBoData(PxLiBo, zeile, text);
    PanelSetzen(2, "Item " + text);
}
