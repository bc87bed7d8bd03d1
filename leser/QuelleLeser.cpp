#include "leser/QuelleLeser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/Ansi.h"
#include "common/PixelGrenze.h"
#include "leser/FarbSammler.h"
#include "leser/ZeilenMuster.h"
#include "leser/ZeilenQuelle.h"

namespace {

void LeeresBild(BildDaten& d) {
    d.FormatID = d.hollow = d.dX = d.dY = d.Palettenlaenge = 0;
    d.CodeBits = d.CodeMaske = d.FarbAnzahl = 0;
    d.FarbTabelle.fill(0);
    d.WorteGelesen = d.WorteImArray = 0;
}

class Leser {
  public:
    Leser(ZeilenQuelle& quelle, const std::string& name) : q_(quelle), name_(name) {}

    LeseErgebnis Lesen(BildDaten& d) {
        // An empty file, a picture or other binary file picked by mistake, and text without an array
        // are each said as such, never read as a picture of what a stray "{" happens to be followed by.
        // An input without an end is looked through no further than kVorArrayGrenze.
        q_.GrenzeSetzen(kVorArrayGrenze);
        const char* keinBild = nullptr;
        if (q_.Eof())
            keinBild = "die Datei ist leer";
        else if (const bool gefunden = ArrayFinden(); nullBytes_)
            keinBild = "die Datei ist kein Text";
        else if (!gefunden && q_.GrenzeErreicht()) {
            LeeresBild(d);
            return {LeseArt::ZuLang, "Datei \"" + name_ + "\" ist keine C-Bildquelle: in ihren ersten " +
                                         std::to_string(kVorArrayGrenze >> 20) + " MiB steht kein Array"};
        } else if (!gefunden)
            keinBild =
                klammerIrgendwo_ ? "keine \"{\" nach \"[] =\" in der Datei" : "keine \"{\" in der Datei";
        if (keinBild) {
            LeeresBild(d);
            return {LeseArt::KeinArray, std::string("keine C-Bildquelle gefunden: ") + keinBild};
        }
        // A "{" that ends its line: the header starts on the next line.
        if (z_.RestLeer()) InhaltsZeileHolen();
        d.FormatSetzen(z_.ZahlHolen());
        InhaltsZeileHolen();
        d.hollow = z_.ZahlHolen();
        InhaltsZeileHolen();
        d.dX = z_.ZahlHolen();
        InhaltsZeileHolen();
        d.dY = z_.ZahlHolen();
        d.FarbTabelle.fill(0);

        std::string notiz;
        LeseArt art = LeseArt::Gelesen;
        auto notieren = [&notiz](const std::string& s) { notiz += (notiz.empty() ? "" : "; ") + s; };
        if (d.FormatID != 0) {
            if (d.CodeBits > 8)
                notieren("Codebreite " + std::to_string(d.CodeBits) + " wird nicht unterstützt");
            InhaltsZeileHolen();  // "/* Palettenanfang */", not examined
            InhaltsZeileHolen();
            const std::uint16_t laenge = z_.ZahlHolen();
            d.Palettenlaenge = std::min<std::uint16_t>(laenge, 256);
            if (laenge > 256) {
                art = LeseArt::ZuVielePalettenEintraege;
                notieren("Palettenlaenge " + std::to_string(laenge) + " auf 256 gekürzt");
            }
            // All palette lines are passed, only the first 256 kept.
            for (int i = 0; i < laenge; ++i) {
                if (q_.Eof()) {
                    // Past the end every line is empty and gives the word 0, which the table
                    // holds already: the rest are counted, not read one by one.
                    zeilen_ += laenge - i;
                    z_.Laenge = z_.Pos = 0;
                    break;
                }
                InhaltsZeileHolen();
                const std::uint16_t w = z_.ZahlHolen();
                if (i < 256) d.FarbTabelle[std::size_t(i)] = ColorWordToColor(w);
            }
            InhaltsZeileHolen();
            if (z_.Sicht().find("Palettenende") == std::string_view::npos)
                return {LeseArt::KeinPalettenende, "es fehlt Palettenende: " + ZeileBeschreiben()};
        }

        // Refused before any data word is stored: the store grows with the words read, but a
        // picture beyond the limit is not drawn or listed anyway.
        if (!InPixelGrenze(d.dX, d.dY)) {
            d.WorteGelesen = d.WorteImArray = 0;
            if (d.FormatID == 0) d.Palettenlaenge = 0, d.FarbAnzahl = 0;
            return {LeseArt::ZuGross, PixelGrenzeText(name_, d.dX, d.dY)};
        }
        // However a file is laid out, it takes no more than this for the words its picture can need.
        const std::int64_t grenze = q_.Gelesen() + kVorArrayGrenze + kBytesJeWort * (d.PixelZahl() + 1);
        q_.GrenzeSetzen(grenze);
        const bool endeOhneKlammer = DatenLesen(d);
        if (d.FormatID == 0) d.FarbAnzahl = d.Palettenlaenge;
        if (q_.GrenzeErreicht() && endeOhneKlammer)
            return {LeseArt::ZuLang, "Datei \"" + name_ +
                                         "\" ist länger, als eine C-Quelle eines Bildes von " +
                                         std::to_string(d.dX) + " x " + std::to_string(d.dY) +
                                         " Pixeln sein kann (" + std::to_string(grenze) + " Bytes)"};
        if (!z_.KlammerGesehen && endeOhneKlammer) {
            // The brace may lie in the part of a line that is not read.
            if (langeZeile_ > 0)
                return {LeseArt::KeineEndeklammer,
                        "es fehlt die Endeklammer: Zeile " + std::to_string(langeZeile_) + " ist zu lang (" +
                            std::to_string(langeLaenge_) + " Zeichen, gelesen werden die ersten " +
                            std::to_string(LeseZeile::kMaxLaenge) + ")"};
            return {LeseArt::KeineEndeklammer, "es fehlt die Endeklammer: " + ZeileBeschreiben()};
        }
        std::string text = "gelesene Zeilen: " + std::to_string(zeilen_) +
                           " Palette: " + std::to_string(d.Palettenlaenge) + " Einträge";
        if (!notiz.empty()) text += " (" + notiz + ")";
        return {art, text};
    }

  private:
    void ZeileHolen(MarkenSuche* suche = nullptr) {
        q_.Holen(z_, suche);
        ++zeilen_;
        if (z_.Verworfen > 0 && langeZeile_ == 0)
            langeZeile_ = zeilen_, langeLaenge_ = z_.Laenge + z_.Verworfen;
    }
    // Blank lines hold nothing the writer would put there; they are passed over.
    void InhaltsZeileHolen() {
        ZeileHolen();
        while (z_.RestLeer() && !q_.Eof()) ZeileHolen();
    }
    std::string ZeileBeschreiben() const {
        return "Zeile " + std::to_string(zeilen_) + " lautet :" + AnsiZuUtf8(z_.Sicht());
    }

    bool ArrayFinden() {
        MarkenSuche suche;
        for (;;) {
            ZeileHolen(&suche);
            const std::string_view s = z_.Sicht();
            if (s.find('{') != std::string_view::npos) klammerIrgendwo_ = true;
            // C source text holds no NUL byte; a picture file (BMP, icon, JPEG, PNG) has some in its first
            // bytes, in the line of a stray "{" or before it.
            if (s.find('\0') != std::string_view::npos) nullBytes_ = true;
            const std::size_t f = s.find('{', std::size_t(suche.SucheAb(z_.Laenge)));
            if (f != std::string_view::npos) {
                z_.Pos = std::int32_t(f) + 1;
                return true;
            }
            if (q_.Eof()) return false;
        }
    }

    // The data words up to the word limit; true when the file ended before it.
    bool DatenLesen(BildDaten& d) {
        DatenAnfangen(d);
        bool amEnde = false;
        while (!Voll()) {
            if (z_.NeueZeileNoetig()) {
                if (BlockZeilenLesen()) continue;
                if (!InhaltsZeileFuerDaten()) {
                    amEnde = true;
                    break;
                }
            }
            // A line not yet touched, in the writer's shape: all its numbers at once.
            if (z_.Pos == 0 && ZeileSpeichern(z_.Text, z_.Laenge)) {
                z_.Pos = z_.Laenge;
                continue;
            }
            if (!WortLesen()) break;
        }
        d.WorteGelesen = gespeichert_;
        d.WorteImArray = arrayWorte_ >= 0 ? arrayWorte_ : gespeichert_ - leere_;
        if (plain_) d.Palettenlaenge = std::uint16_t(sammler_.Zahl());
        return amEnde;
    }

    void DatenAnfangen(BildDaten& d) {
        d_ = &d;
        z_.Laenge = z_.Pos = 0;
        z_.KlammerGesehen = false;
        grenze_ = 2 * d.PixelZahl();
        gespeichert_ = 0;
        leere_ = 0;
        arrayWorte_ = -1;
        plain_ = d.FormatID == 0;
    }
    // The loop stores while twice the words stored are at most the limit, a count of bytes:
    // the P + 1 words of a plain picture with the 0 before "};", and more than any palette-coded
    // stream of P pixels needs.
    bool Voll() const { return 2 * std::int64_t(gespeichert_) > grenze_; }

    // Room in the store for the words before `bis`. It grows with the words read, at least
    // doubling, and never beyond the word limit, so a header alone allocates nothing.
    void Platz(std::int64_t bis) {
        std::vector<std::uint16_t>& p = d_->WortPuffer;
        const auto jetzt = std::int64_t(p.size());
        if (jetzt >= bis) return;
        const std::int64_t hoechstens = grenze_ / 2 + 1;
        p.resize(std::size_t(std::min(std::max({bis, 2 * jetzt, std::int64_t(4096)}), hoechstens)));
    }

    // The colours of the words stored from `von` to `bis`.
    void Sammeln(std::int32_t von, std::int32_t bis) {
        if (plain_) sammler_.Sammeln(d_->WortPuffer.data() + von, bis - von, d_->FarbTabelle.data());
    }

    // A whole line's numbers, when the line is in the writer's shape and they all fit below
    // the word limit.
    bool ZeileSpeichern(const char* text, std::int32_t laenge) {
        std::uint16_t worte[kMaxZeilenWorte];
        const int m = SchreiberZeile(text, laenge, worte);
        if (m == 0 || 2 * (std::int64_t(gespeichert_) + m - 1) > grenze_) return false;
        Platz(std::int64_t(gespeichert_) + m);
        std::copy(worte, worte + m, d_->WortPuffer.begin() + gespeichert_);
        Sammeln(gespeichert_, gespeichert_ + m);
        gespeichert_ += m;
        return true;
    }

    // Lines in the writer's shape straight from the read block, without copying each: many
    // at a time while they have the layout of the line before them, else one by one. The
    // last of them becomes the current line, as if read one by one. False when the block
    // starts with no such line.
    bool BlockZeilenLesen() {
        std::string_view roh, zuletzt;
        while (!Voll()) {
            if (const std::size_t n = MusterZeilenLesen()) {
                const std::string_view block = q_.Block();
                const std::size_t l = muster_.Laenge();
                const std::int32_t bis = gespeichert_ + std::int32_t(n) * muster_.Worte();
                Sammeln(gespeichert_, bis);
                gespeichert_ = bis;
                zeilen_ += std::int32_t(n);
                zuletzt = block.substr((n - 1) * l, l - muster_.EndeLaenge());
                q_.Vor(n * l);
                continue;
            }
            if (!q_.RoheZeile(roh) || !ZeileSpeichern(roh.data(), std::int32_t(roh.size()))) break;
            zuletzt = roh;
            q_.Weiter();
            ++zeilen_;
            muster_.Lernen(roh.data(), std::size_t(q_.Block().data() - roh.data()));
        }
        if (zuletzt.empty()) return false;
        z_.Setzen(zuletzt);
        z_.Pos = z_.Laenge;
        return true;
    }

    // The next line that holds anything; false at the end of the file or when only blank
    // lines are left.
    bool InhaltsZeileFuerDaten() {
        if (q_.Eof()) return false;
        InhaltsZeileHolen();
        return !z_.RestLeer();
    }

    // One number of the current line. False when the parser stands on a character it cannot
    // pass: every further word up to the limit is 0, which the words beyond those stored read
    // as (the writer's palette-coded files end this way, at " /* ende */ ").
    bool WortLesen() {
        const std::int32_t vorher = z_.Pos;
        const bool zahl = ZahlFolgt();
        const std::uint16_t w = lesezeile::ZahlAusZeile(z_);
        Platz(std::int64_t(gespeichert_) + 1);
        d_->WortPuffer[std::size_t(gespeichert_++)] = w;
        if (!zahl) ++leere_;
        if (z_.KlammerGesehen && arrayWorte_ < 0) arrayWorte_ = gespeichert_ - leere_;
        if (z_.Pos == vorher && !z_.NeueZeileNoetig()) return false;
        Sammeln(gespeichert_ - 1, gespeichert_);
        return true;
    }
    // Whether a number character comes next, after blanks: the word is one of the array's.
    bool ZahlFolgt() const {
        std::int32_t p = z_.Pos;
        while (p < z_.Laenge && lesezeile::KlasseVon(z_.Text[p]) == lesezeile::kLeer) ++p;
        if (p >= z_.Laenge) return false;
        const std::uint8_t k = lesezeile::KlasseVon(z_.Text[p]);
        return k == lesezeile::kZiffer || k == lesezeile::kHexBuchstabe || k == lesezeile::kX;
    }

    // Lines of the learnt layout at the read position that fit below the word limit; their
    // words are stored from the words stored so far on.
    std::size_t MusterZeilenLesen() {
        const std::int64_t m = muster_.Worte();
        // Line k (from 0) fits when its last word, gespeichert + k m + m - 1, is at most grenze / 2.
        const std::int64_t frei = grenze_ / 2 - gespeichert_ - (m - 1);
        if (m == 0 || frei < 0) return 0;
        const std::string_view block = q_.Block();
        // No more lines than the block holds, so the store grows only with what was read.
        const auto zeilen = std::min<std::size_t>(std::size_t(frei / m + 1), block.size() / muster_.Laenge());
        if (zeilen == 0) return 0;
        Platz(gespeichert_ + std::int64_t(zeilen) * m);
        return muster_.Lesen(block.data(), block.data() + block.size(), zeilen,
                             d_->WortPuffer.data() + gespeichert_,
                             d_->WortPuffer.data() + d_->WortPuffer.size());
    }

    ZeilenQuelle& q_;
    const std::string& name_;  // for messages: the file's path
    ZeilenMuster muster_;
    // The data words' reading.
    BildDaten* d_ = nullptr;
    std::int64_t grenze_ = 0;  // the word limit, in bytes
    std::int32_t gespeichert_ = 0;
    std::int32_t leere_ = 0;        // of them, 0s stored for a place without a number
    std::int32_t arrayWorte_ = -1;  // the array's words up to its closing brace, once seen
    bool plain_ = false;
    FarbSammler sammler_;
    LeseZeile z_;
    std::int32_t zeilen_ = 0;
    bool klammerIrgendwo_ = false;
    std::int32_t langeZeile_ = 0;  // the first line longer than is kept, and its length
    std::int64_t langeLaenge_ = 0;
    bool nullBytes_ = false;  // in a line read while looking for the array
};

}  // namespace

LeseErgebnis QuelleLesen(const std::string& pfad, BildDaten& daten) {
    ZeilenQuelle quelle(pfad);
    LeseErgebnis ergebnis = Leser(quelle, pfad).Lesen(daten);
    quelle.Schliessen();
    return ergebnis;
}

LeseErgebnis QuelleAusSpeicherLesen(std::string_view inhalt, BildDaten& daten, const std::string& name) {
    ZeilenQuelle quelle(inhalt);
    return Leser(quelle, name).Lesen(daten);
}
