#include "QuelleLeser.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "Ansi.h"
#include "ZeilenMuster.h"

namespace {

// The colours of a plain picture's words, in the order they first appear, up to 255; the
// word 0 always counts as known. A loop of its own over plain locals: it runs over every
// word until the 255th colour is found, a third of a photo or all of a picture with fewer.
class FarbSammler {
  public:
    FarbSammler() { bekannt_[0] = 1; }
    void Sammeln(const std::uint16_t* worte, std::int32_t n, TColor* tabelle) {
        std::int32_t zahl = zahl_;
        for (std::int32_t j = 0; j < n && zahl < 255; ++j) {
            const std::uint16_t w = worte[j];
            std::uint64_t& bits = bekannt_[w >> 6];
            const std::uint64_t bit = std::uint64_t(1) << (w & 63);
            if (!(bits & bit)) [[unlikely]] {
                bits |= bit;
                tabelle[zahl++] = ColorWordToColor(w);
            }
        }
        zahl_ = zahl;
    }
    std::int32_t Zahl() const { return zahl_; }

  private:
    std::uint64_t bekannt_[65536 / 64] = {};
    std::int32_t zahl_ = 0;
};

enum Klasse : std::uint8_t { kSonst, kLeer, kZiffer, kHexBuchstabe, kX, kTrenner };

constexpr std::array<std::uint8_t, 256> KlassenTabelle() {
    std::array<std::uint8_t, 256> t{};
    t[' '] = t['\t'] = kLeer;  // a tab counts as a space
    for (int c = '0'; c <= '9'; ++c) t[c] = kZiffer;
    for (int c = 'A'; c <= 'F'; ++c) t[c] = t[c + 32] = kHexBuchstabe;
    t['X'] = t['x'] = kX;
    t[','] = t['}'] = kTrenner;
    return t;
}
constexpr auto kKlasse = KlassenTabelle();

// The value of a number character: 0 to 15 for the digits and A to F, kWertX for X.
constexpr std::uint8_t kWertX = 16, kKeinWert = 255;
constexpr std::array<std::uint8_t, 256> ZiffernWerte() {
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t) v = kKeinWert;
    for (int c = '0'; c <= '9'; ++c) t[c] = std::uint8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) t[c] = t[c + 32] = std::uint8_t(c - 'A' + 10);
    t['X'] = t['x'] = kWertX;
    return t;
}
constexpr auto kZiffernWert = ZiffernWerte();

inline std::uint8_t KlasseVon(char c) {
    return kKlasse[std::uint8_t(c)];
}

// The data words that fit: 1,048,576 words are 2,097,152 bytes, and the loop takes one more.
constexpr std::int64_t kWortGrenze = 2097152;

// Looks for the end of the array declaration, "]" then blanks then "=", in one line; the
// array's "{" is the first one after the last such marker. A C name may hold "{".
struct MarkenSuche {
    int zustand = 0;  // 1: after "]" and blanks
    std::int32_t behalten = 0;
    std::int32_t nachMarke = -1;  // index in the kept line after the last marker
    bool imRest = false;          // the last marker lies in the part of the line beyond 255 characters

    void Beginnen() { *this = MarkenSuche{}; }
    bool Schritt(char c) {
        if (c == ']') {
            zustand = 1;
        } else if (zustand == 1 && c == '=') {
            zustand = 0;
            return true;
        } else if (!(zustand == 1 && KlasseVon(c) == kLeer)) {
            zustand = 0;
        }
        return false;
    }
    void Behalten(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++behalten)
            if (Schritt(p[i])) nachMarke = behalten + 1, imRest = false;
    }
    void Verworfen(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != '\r' && Schritt(p[i])) imRest = true;
    }
    std::int32_t SucheAb(std::int32_t laenge) const { return imRest ? laenge : std::max(nachMarke, 0); }
};

// Lines of a file read in large blocks, or of bytes in memory.
class ZeilenQuelle {
  public:
    explicit ZeilenQuelle(std::string_view speicher) : p_(speicher.data()), e_(p_ + speicher.size()) {}
    explicit ZeilenQuelle(const std::string& pfad) : pfad_(pfad) {
        do fd_ = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) Fehler("kann nicht geöffnet werden");
        block_.resize(1 << 18);
    }
    ~ZeilenQuelle() {
        if (fd_ >= 0) close(fd_);
    }
    ZeilenQuelle(const ZeilenQuelle&) = delete;
    ZeilenQuelle& operator=(const ZeilenQuelle&) = delete;

    void Schliessen() {
        if (fd_ < 0) return;
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0 && errno != EINTR) Fehler("kann nicht geschlossen werden");
    }

    bool Eof() { return p_ == e_ && !Nachfuellen(); }

    // The next line as it lies in the block, without its line end, when it is whole there and
    // short enough to be kept whole; nothing is taken until Weiter(). A CR inside the line is
    // left in it (such a line is not in the writer's shape and is then read by Holen).
    bool RoheZeile(std::string_view& zeile) {
        if (p_ == e_ && !Nachfuellen()) return false;
        const char* lf = static_cast<const char*>(std::memchr(p_, '\n', std::size_t(e_ - p_)));
        if (!lf) return false;
        const char* ende = lf > p_ && lf[-1] == '\r' ? lf - 1 : lf;
        if (ende - p_ > LeseZeile::kMaxLaenge) return false;
        zeile = std::string_view(p_, std::size_t(ende - p_));
        naechste_ = lf + 1;
        return true;
    }
    void Weiter() { p_ = naechste_; }
    // What is left of the read block, and taking n bytes of it.
    std::string_view Block() const { return {p_, std::size_t(e_ - p_)}; }
    void Vor(std::size_t n) { p_ += n; }

    // The next line into z: up to LF, without CR, the first 255 characters kept and the
    // rest skipped; empty at the end of the file.
    void Holen(LeseZeile& z, MarkenSuche* suche) {
        z.Laenge = 0;
        z.Pos = 0;
        if (suche) suche->Beginnen();
        if (!suche && p_ != e_) {
            // The usual line: whole in the block, short, no CR but the one before its LF.
            const char* lf = static_cast<const char*>(std::memchr(p_, '\n', std::size_t(e_ - p_)));
            if (lf) {
                const char* ende = lf > p_ && lf[-1] == '\r' ? lf - 1 : lf;
                const auto n = std::size_t(ende - p_);
                if (n <= std::size_t(LeseZeile::kMaxLaenge) && !std::memchr(p_, '\r', n)) {
                    std::memcpy(z.Text, p_, n);
                    z.Laenge = std::int32_t(n);
                    p_ = lf + 1;
                    return;
                }
            }
        }
        for (;;) {
            if (p_ == e_ && !Nachfuellen()) return;
            const char* lf = static_cast<const char*>(std::memchr(p_, '\n', std::size_t(e_ - p_)));
            const char* stop = lf ? lf : e_;
            while (p_ < stop && z.Laenge < LeseZeile::kMaxLaenge) {
                std::size_t k = std::min<std::size_t>(std::size_t(stop - p_),
                                                      std::size_t(LeseZeile::kMaxLaenge - z.Laenge));
                char* ziel = z.Text + z.Laenge;
                std::memcpy(ziel, p_, k);
                p_ += k;
                if (std::memchr(ziel, '\r', k)) k = std::size_t(std::remove(ziel, ziel + k, '\r') - ziel);
                if (suche) suche->Behalten(ziel, k);
                z.Laenge += std::int32_t(k);
            }
            if (suche) suche->Verworfen(p_, std::size_t(stop - p_));
            p_ = stop;
            if (lf) {
                ++p_;
                return;
            }
        }
    }

  private:
    bool Nachfuellen() {
        if (fd_ < 0 || amEnde_) return false;
        ssize_t n;
        do n = read(fd_, block_.data(), block_.size());
        while (n < 0 && errno == EINTR);
        if (n < 0) Fehler("kann nicht gelesen werden");
        if (n == 0) {
            amEnde_ = true;
            return false;
        }
        p_ = block_.data();
        e_ = p_ + n;
        return true;
    }
    [[noreturn]] void Fehler(const char* was) {
        throw DateiFehler("Datei \"" + pfad_ + "\" " + was + ": " + std::strerror(errno));
    }

    const char* p_ = nullptr;
    const char* e_ = nullptr;
    const char* naechste_ = nullptr;
    int fd_ = -1;
    bool amEnde_ = false;
    std::vector<char> block_;
    std::string pfad_;
};

void LeeresBild(BildDaten& d) {
    d.FormatID = d.hollow = d.dX = d.dY = d.Palettenlaenge = 0;
    d.CodeBits = d.CodeMaske = d.FarbAnzahl = 0;
    d.FarbTabelle.fill(0);
    d.WorteGelesen = 0;
}

// The body of LeseZeile::ZahlHolen, inlined into the data loop.
[[gnu::always_inline]] inline std::uint16_t ZahlAusZeile(LeseZeile& zeile) {
    std::int32_t pos = zeile.Pos;
    const std::int32_t laenge = zeile.Laenge;
    while (pos < laenge && KlasseVon(zeile.Text[pos]) == kLeer) ++pos;
    // The token's value is built as it is collected: an X restarts it as hexadecimal,
    // a decimal token counts only its leading digits. Kept free of branches on the
    // digit kind, as hexadecimal digits come in any order.
    bool hex = false, dezimalZuEnde = false;
    std::uint32_t hexWert = 0, dezWert = 0;
    // The writer's own form, "0x" and four digits, in one step.
    if (pos + 6 <= laenge && zeile.Text[pos] == '0' &&
        kZiffernWert[std::uint8_t(zeile.Text[pos + 1])] == kWertX) {
        const auto* z = reinterpret_cast<const std::uint8_t*>(zeile.Text + pos + 2);
        const std::uint32_t a = kZiffernWert[z[0]], b = kZiffernWert[z[1]], c = kZiffernWert[z[2]],
                            d = kZiffernWert[z[3]];
        if ((a | b | c | d) < 16 &&
            (pos + 6 == laenge || kZiffernWert[std::uint8_t(zeile.Text[pos + 6])] > kWertX)) {
            hex = true;
            hexWert = a << 12 | b << 8 | c << 4 | d;
            pos += 6;
        }
    }
    for (; pos < laenge; ++pos) {
        const std::uint8_t v = kZiffernWert[std::uint8_t(zeile.Text[pos])];
        if (v > kWertX) break;
        if (v == kWertX) {
            hex = true;
            hexWert = 0;
            continue;
        }
        hexWert = hexWert * 16 + v;
        dezimalZuEnde |= v >= 10;
        dezWert = dezimalZuEnde ? dezWert : dezWert * 10 + v;
    }
    std::int32_t p = pos;
    while (p < laenge && KlasseVon(zeile.Text[p]) == kLeer) ++p;
    if (p < laenge && KlasseVon(zeile.Text[p]) == kTrenner) {
        if (zeile.Text[p] == '}') zeile.KlammerGesehen = true;
        pos = p + 1;
    }
    zeile.Pos = pos;
    return std::uint16_t(hex ? hexWert : dezWert);
}

class Leser {
  public:
    explicit Leser(ZeilenQuelle& quelle) : q_(quelle) {}

    std::string Lesen(BildDaten& d) {
        if (!ArrayFinden()) {
            LeeresBild(d);
            return klammerIrgendwo_ ? "kein Array gefunden: keine \"{\" nach \"[] =\" in der Datei"
                                    : "kein Array gefunden: keine \"{\" in der Datei";
        }
        // A "{" that ends its line: the header starts on the next line.
        if (z_.RestLeer()) InhaltsZeileHolen();
        d.FormatID = z_.ZahlHolen();
        d.CodeBits = d.FormatID >> 8;
        d.FarbAnzahl = d.FormatID & 255;
        // 2^CodeBits - 1 in 32 bits; widths above 8 are refused later, but the value stays defined.
        d.CodeMaske =
            d.CodeBits >= 32 ? -1 : std::int32_t(std::uint32_t((std::uint64_t(1) << d.CodeBits) - 1));
        InhaltsZeileHolen();
        d.hollow = z_.ZahlHolen();
        InhaltsZeileHolen();
        d.dX = z_.ZahlHolen();
        InhaltsZeileHolen();
        d.dY = z_.ZahlHolen();
        d.FarbTabelle.fill(0);

        std::string notiz;
        auto notieren = [&notiz](const std::string& s) { notiz += (notiz.empty() ? "" : "; ") + s; };
        if (d.FormatID != 0) {
            if (d.CodeBits > 8)
                notieren("Codebreite " + std::to_string(d.CodeBits) + " wird nicht unterstützt");
            InhaltsZeileHolen();  // "/* Palettenanfang */", not examined
            InhaltsZeileHolen();
            const std::uint16_t laenge = z_.ZahlHolen();
            d.Palettenlaenge = std::min<std::uint16_t>(laenge, 256);
            if (laenge > 256) notieren("Palettenlaenge " + std::to_string(laenge) + " auf 256 gekürzt");
            // All palette lines are passed, only the first 256 kept.
            for (int i = 0; i < laenge; ++i) {
                InhaltsZeileHolen();
                const std::uint16_t w = z_.ZahlHolen();
                if (i < 256) d.FarbTabelle[std::size_t(i)] = ColorWordToColor(w);
            }
            InhaltsZeileHolen();
            if (z_.Sicht().find("Palettenende") == std::string_view::npos)
                return "es fehlt Palettenende: " + ZeileBeschreiben();
        }

        const bool endeOhneKlammer = DatenLesen(d);
        if (d.FormatID == 0) d.FarbAnzahl = d.Palettenlaenge;
        if (!z_.KlammerGesehen) {
            if (endeOhneKlammer) return "es fehlt die Endeklammer: " + ZeileBeschreiben();
            if (2 * d.PixelZahl() > kWortGrenze)
                notieren("Bild zu groß: nur die ersten " + std::to_string(d.WorteGelesen) +
                         " Wörter gelesen");
        }
        std::string text = "gelesene Zeilen: " + std::to_string(zeilen_) +
                           " Palette: " + std::to_string(d.Palettenlaenge) + " Einträge";
        if (!notiz.empty()) text += " (" + notiz + ")";
        return text;
    }

  private:
    void ZeileHolen(MarkenSuche* suche = nullptr) {
        q_.Holen(z_, suche);
        ++zeilen_;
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
        z_.Laenge = z_.Pos = 0;
        z_.KlammerGesehen = false;
        const std::int64_t grenze = std::min(2 * d.PixelZahl(), kWortGrenze);
        std::int32_t gespeichert = 0;
        const bool plain = d.FormatID == 0;
        FarbSammler sammler;
        // The colours of the words stored from `von` to `bis`.
        const auto gespeicherteSammeln = [&](std::int32_t von, std::int32_t bis) {
            if (plain) sammler.Sammeln(d.WortPuffer.data() + von, bis - von, d.FarbTabelle.data());
        };
        // A whole line's numbers, when they all fit below the word limit.
        std::uint16_t worte[kMaxZeilenWorte];
        const auto zeileSpeichern = [&](const char* text, std::int32_t laenge) {
            const int m = SchreiberZeile(text, laenge, worte);
            if (m == 0 || 2 * (std::int64_t(gespeichert) + m - 1) > grenze) return false;
            std::copy(worte, worte + m, d.WortPuffer.begin() + gespeichert);
            gespeicherteSammeln(gespeichert, gespeichert + m);
            gespeichert += m;
            return true;
        };
        bool amEnde = false;
        while (2 * std::int64_t(gespeichert) <= grenze) {
            if (z_.NeueZeileNoetig()) {
                // Lines in the writer's shape straight from the read block, without copying each;
                // the last of them becomes the current line, as if read one by one.
                std::string_view roh, zuletzt;
                while (2 * std::int64_t(gespeichert) <= grenze) {
                    if (const std::size_t n = MusterZeilenLesen(d, gespeichert, grenze)) {
                        // Lines of the layout of the line before them, many at a time.
                        const std::string_view block = q_.Block();
                        const std::size_t l = muster_.Laenge();
                        const std::int32_t bis = gespeichert + std::int32_t(n) * muster_.Worte();
                        gespeicherteSammeln(gespeichert, bis);
                        gespeichert = bis;
                        zeilen_ += std::int32_t(n);
                        zuletzt = block.substr((n - 1) * l, l - muster_.EndeLaenge());
                        q_.Vor(n * l);
                        continue;
                    }
                    if (!q_.RoheZeile(roh) || !zeileSpeichern(roh.data(), std::int32_t(roh.size()))) break;
                    zuletzt = roh;
                    q_.Weiter();
                    ++zeilen_;
                    muster_.Lernen(roh.data(), std::size_t(q_.Block().data() - roh.data()));
                }
                if (!zuletzt.empty()) {
                    z_.Setzen(zuletzt);
                    z_.Pos = z_.Laenge;
                    continue;
                }
                if (q_.Eof()) {
                    amEnde = true;
                    break;
                }
                InhaltsZeileHolen();
                if (z_.RestLeer()) {
                    amEnde = true;
                    break;
                }
            }
            if (z_.Pos == 0 && zeileSpeichern(z_.Text, z_.Laenge)) {
                // A line not yet touched, in the writer's shape: all its numbers at once.
                z_.Pos = z_.Laenge;
                continue;
            }
            const std::int32_t vorher = z_.Pos;
            const std::uint16_t w = ZahlAusZeile(z_);
            d.WortPuffer[std::size_t(gespeichert++)] = w;
            if (z_.Pos == vorher && !z_.NeueZeileNoetig()) {
                // The parser stands on a character it cannot pass: every further word up to the
                // limit is 0 (the writer's palette-coded files end this way, at " /* ende */ ").
                const auto bis = std::int32_t(grenze / 2 + 1);
                std::fill(d.WortPuffer.begin() + gespeichert, d.WortPuffer.begin() + bis, std::uint16_t(0));
                gespeichert = bis;
                break;
            }
            gespeicherteSammeln(gespeichert - 1, gespeichert);
        }
        d.WorteGelesen = gespeichert;
        if (plain) d.Palettenlaenge = std::uint16_t(sammler.Zahl());
        return amEnde;
    }

    // Lines of the learnt layout at the read position that fit below the word limit; their
    // words are stored from word `gespeichert` on.
    std::size_t MusterZeilenLesen(BildDaten& d, std::int32_t gespeichert, std::int64_t grenze) {
        const std::int64_t m = muster_.Worte();
        // Line k (from 0) fits when its last word, gespeichert + k m + m - 1, is at most grenze / 2.
        const std::int64_t frei = grenze / 2 - gespeichert - (m - 1);
        if (m == 0 || frei < 0) return 0;
        const std::string_view block = q_.Block();
        return muster_.Lesen(block.data(), block.data() + block.size(), std::size_t(frei / m + 1),
                             d.WortPuffer.data() + gespeichert, d.WortPuffer.data() + d.WortPuffer.size());
    }

    ZeilenQuelle& q_;
    ZeilenMuster muster_;
    LeseZeile z_;
    std::int32_t zeilen_ = 0;
    bool klammerIrgendwo_ = false;
};

}  // namespace

void LeseZeile::Setzen(std::string_view zeile) {
    Laenge = std::int32_t(std::min<std::size_t>(zeile.size(), kMaxLaenge));
    std::memcpy(Text, zeile.data(), std::size_t(Laenge));
    Pos = 0;
}

std::uint16_t LeseZeile::ZahlHolen() {
    return ZahlAusZeile(*this);
}

bool LeseZeile::RestLeer() const {
    for (std::int32_t p = Pos; p < Laenge; ++p)
        if (KlasseVon(Text[p]) != kLeer) return false;
    return true;
}

bool LeseZeile::NeueZeileNoetig() const {
    if (Pos >= Laenge - 1) {
        if (Pos >= Laenge) return true;
        const std::uint8_t k = KlasseVon(Text[Pos]);
        return k != kZiffer && k != kHexBuchstabe && k != kX;
    }
    return RestLeer();
}

std::string QuelleLesen(const std::string& pfad, BildDaten& daten) {
    ZeilenQuelle quelle(pfad);
    std::string text = Leser(quelle).Lesen(daten);
    quelle.Schliessen();
    return text;
}

std::string QuelleAusSpeicherLesen(std::string_view inhalt, BildDaten& daten) {
    ZeilenQuelle quelle(inhalt);
    return Leser(quelle).Lesen(daten);
}
