// The layout of a data line as the writer makes them: spaces, then numbers "0x" and four
// hexadecimal digits, each followed by "," and spaces or by the line end. Learnt from one
// line, it reads the lines after it that have exactly the same layout many at a time. Every
// character of such a line is checked, so they give the words they give when read one by one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "leser/LeseZeile.h"

// The numbers of a data line in the writer's own shape, given without its line end: spaces,
// then numbers "0x" (or "0X") and four hexadecimal digits, each but the last followed by ","
// and spaces, the last by at most that. Gives their count, their values in `worte` and, where
// `stellen` is given, where each one's digits start; 0 for a line of any other shape, which
// the general parser reads the same way.
constexpr int kMaxZeilenWorte = LeseZeile::kMaxLaenge / 6 + 1;
int SchreiberZeile(const char* text, std::int32_t laenge, std::uint16_t (&worte)[kMaxZeilenWorte],
                   std::uint8_t* stellen = nullptr);

class ZeilenMuster {
  public:
    static constexpr std::size_t kMaxLaenge = 128;  // a line with its line end
    static constexpr int kMaxWorte = 18;            // "0x0000," 17 times, "0x0000" and LF

    // Learns the layout of the line `text` of n bytes, its line end ("\n" or "\r\n") included.
    // False, and nothing learnt, for a longer line, one of another shape, or one whose four
    // numbers of a group spread over more than three 16-byte blocks (wide gaps of spaces).
    bool Lernen(const char* text, std::size_t n);

    // Reads the lines from p on while they have the learnt layout and the 16- or 32-byte blocks
    // that cover them lie before `ende`, at most `maxZeilen` of them; their words go to `ziel`, Worte() per
    // line, which may be overwritten up to seven words further but not at or beyond `zielEnde`. Gives the
    // number of lines read: none before a layout is learnt, nor on machines without the vector instructions
    // it is written for.
    std::size_t Lesen(const char* p, const char* ende, std::size_t maxZeilen, std::uint16_t* ziel,
                      const std::uint16_t* zielEnde) const;

    int Worte() const { return worte_; }
    std::size_t Laenge() const { return laenge_; }          // with the line end
    std::size_t EndeLaenge() const { return endeLaenge_; }  // of the line end alone

    // The checking and the gathering of the digits, in blocks of 16 bytes of the line; the
    // digits of four numbers are gathered at a time.
    struct Plan {
        static constexpr int kBloecke = int(kMaxLaenge / 16), kGruppen = (kMaxWorte + 3) / 4;
        // Per byte: the byte expected where it is fixed, 0xFF where it is fixed (a digit is
        // not), 0x20 where an "x" may also be an "X".
        alignas(32) std::uint8_t erwartet[kMaxLaenge], fest[kMaxLaenge], oder[kMaxLaenge];
        // Per group: the first block its digits come from, how many blocks, and for each of
        // them the byte each digit is taken from (0x80: from another block or none).
        int ersterBlock[kGruppen], blockZahl[kGruppen];
        alignas(16) std::uint8_t mischen[kGruppen][3][16];
        alignas(16) std::uint8_t ziffer[kGruppen][16];  // 0xFF for the digits of a number
        int bloecke = 0, gruppen = 0;
        // The same for two groups at a time, one per 16 bytes of a 32-byte vector.
        static constexpr int kPaare = (kGruppen + 1) / 2;
        struct Paar {
            int quelle[2][3];  // per half and step: the block gathered from
            alignas(32) std::uint8_t mischen[3][32];
            alignas(32) std::uint8_t ziffer[32];
        } paar[kPaare];
    };

    // Which vector instructions Lesen uses: the best the machine has, or (for tests on
    // machines that have more) SSSE3 alone.
    enum class Befehlssatz { Beste, Ssse3 };
    void Befehle(Befehlssatz satz) { satz_ = satz; }

  private:
    Plan plan_{};
    Befehlssatz satz_ = Befehlssatz::Beste;
    int worte_ = 0;
    std::size_t laenge_ = 0, endeLaenge_ = 0;
};
