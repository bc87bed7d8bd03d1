/*
 * Learns the byte layout of one line of four-digit hexadecimal numbers and then reads the lines
 * after it that have the same layout, several numbers at a time with vector instructions. Lernen
 * parses the sample line with SchreiberZeile and turns the digit positions into a plan: which
 * bytes must match and how to gather the digits. Lesen hands that plan to the AVX2 or the SSSE3
 * routine, whichever the processor and the chosen instruction set allow. Both stop at the first
 * line that deviates and return the number of lines read, so the text from there on is left to the
 * caller. Lesen reads nothing until Lernen has succeeded.
 */
#include "leser/ZeilenMuster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "common/Vektorbefehle.h"

namespace {
// The value of two hexadecimal digits, indexed by the two characters as a little-endian
// 16-bit number; above 255 when either is no digit.
const std::uint16_t* ZiffernPaare() {
    static const std::unique_ptr<std::uint16_t[]> tabelle = [] {
        const auto wert = [](std::uint32_t c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                          : 16u;
        };
        auto t = std::make_unique<std::uint16_t[]>(65536);
        for (std::uint32_t i = 0; i < 65536; ++i) {
            // The first character sits in the low byte but is the high digit: "1F" has the index
            // 0x4631 and gives 1 << 4 | 15 = 0x1F.
            const std::uint32_t a = wert(i & 0xFF), b = wert(i >> 8);
            t[i] = a < 16 && b < 16 ? std::uint16_t(a << 4 | b) : std::uint16_t(0x100);
        }
        return t;
    }();
    return tabelle.get();
}

inline std::uint16_t Zeichenpaar(const std::uint8_t* p) {
    std::uint16_t v;
    // memcpy because the pair may start at an odd address.
    std::memcpy(&v, p, 2);
    if constexpr (std::endian::native == std::endian::big) v = std::uint16_t(v << 8 | v >> 8);
    return v;
}

#if FARO_X86_LAUFZEITWAHL
// Reads up to `maxZeilen` lines of `laenge` bytes and returns how many matched the plan.
// `zielEnde` does not limit the lines, it just picks the way of storing, so `maxZeilen` times
// `worte` words must fit from `ziel`. The target attribute compiles SSSE3 code into a build for
// older processors; the caller has to ask Ssse3() first.
__attribute__((target("ssse3"))) std::size_t LinienLesen(const ZeilenMuster::Plan& plan, std::size_t laenge,
                                                         int worte, const char* p, const char* ende,
                                                         std::size_t maxZeilen, std::uint16_t* ziel,
                                                         const std::uint16_t* zielEnde) {
    const auto laden = [](const std::uint8_t* m) {
        // An aligned load: the plan's tables must lie on 16-byte boundaries.
        return _mm_load_si128(reinterpret_cast<const __m128i*>(m));
    };
    const __m128i null = _mm_set1_epi8('0'), a = _mm_set1_epi8('a'), klein = _mm_set1_epi8(0x20),
                  neun = _mm_set1_epi8(9), fuenf = _mm_set1_epi8(5), zehn = _mm_set1_epi8(10),
                  stellen = _mm_set1_epi16(0x0110);  // 16 for the first digit of a pair, 1 for the second
    // One store takes two groups, eight words. Five numbers make two groups and one store; nine
    // make three groups and two stores, the second half filled by the zero group set below.
    const int bloecke = plan.bloecke, gruppen = plan.gruppen, speicher = (gruppen + 1) / 2;
    std::size_t n = 0;
    // Whole blocks are loaded, so a line needs its length rounded up to 16 in the buffer. A last
    // line too close to `ende` is not read here even if it is complete.
    while (n < maxZeilen && std::size_t(ende - p) >= std::size_t(bloecke) * 16) {
        // Each block is loaded where it is used, straight into a register.
        const auto block = [p](int k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        };
        // Collects every deviation of the line, in fixed bytes and digits alike, so that one test
        // at the end decides.
        __m128i falsch = _mm_setzero_si128();
        for (int k = 0; k < bloecke; ++k) {
            const __m128i gleich = _mm_cmpeq_epi8(_mm_or_si128(block(k), laden(plan.oder + 16 * k)),
                                                  laden(plan.erwartet + 16 * k));
            // `fest` is zero at the digits and behind the line's end, so differences there do not
            // count.
            falsch = _mm_or_si128(falsch, _mm_andnot_si128(gleich, laden(plan.fest + 16 * k)));
        }
        // Per group of four numbers: their 16 digits, checked, as values, then as pairs.
        __m128i paare[ZeilenMuster::Plan::kGruppen + 1];
        for (int g = 0; g < gruppen; ++g) {
            const int erster = plan.ersterBlock[g];
            // A shuffle index with its high bit set gives a zero byte. Each block thus adds just
            // its own digits, and OR puts the group together.
            __m128i z = _mm_shuffle_epi8(block(erster), laden(plan.mischen[g][0]));
            for (int i = 1; i < plan.blockZahl[g]; ++i)
                z = _mm_or_si128(z, _mm_shuffle_epi8(block(erster + i), laden(plan.mischen[g][i])));
            const __m128i d = _mm_sub_epi8(z, null);
            // Unsigned d <= 9, written as min(d, 9) == d. Characters below '0' wrap to large
            // values and fail too: '/' becomes 255.
            const __m128i dezimal = _mm_cmpeq_epi8(_mm_min_epu8(d, neun), d);
            // Setting 0x20 makes capitals small: 'C' becomes 'c', h is 2, and the value below is 2
            // + 10 = 12.
            const __m128i h = _mm_sub_epi8(_mm_or_si128(z, klein), a);
            const __m128i hex = _mm_cmpeq_epi8(_mm_min_epu8(h, fuenf), h);
            // `ziffer` marks the positions that a number fills. In a last group with fewer than
            // four numbers the others hold zero bytes, which are no digits and must not reject the
            // line.
            falsch =
                _mm_or_si128(falsch, _mm_andnot_si128(_mm_or_si128(dezimal, hex), laden(plan.ziffer[g])));
            const __m128i wert =
                _mm_or_si128(_mm_and_si128(dezimal, d), _mm_andnot_si128(dezimal, _mm_add_epi8(h, zehn)));
            // Multiplies and adds neighbours: the digits 1 and 15 give 1 * 16 + 15 = 31.
            paare[g] = _mm_maddubs_epi16(wert, stellen);
        }
        // Leaves before anything is stored, so a deviating line changes neither the target nor the
        // count.
        if (_mm_movemask_epi8(falsch) != 0) break;
        paare[gruppen] = _mm_setzero_si128();
        // Eight words per store: the pairs as bytes, high pair first in each word.
        alignas(16) std::uint16_t rest[8 * ((ZeilenMuster::Plan::kGruppen + 1) / 2)];
        // A direct store writes full sets of eight words, more than the line may have: with five
        // numbers, three words of no meaning follow. The next line overwrites them, and after the
        // last one they stay behind the words that count. Near `zielEnde` the detour over `rest`
        // copies exactly `worte` words.
        std::uint16_t* aus = zielEnde - ziel >= 8 * speicher ? ziel : rest;
        for (int s = 0; s < speicher; ++s) {
            const __m128i x = _mm_packus_epi16(paare[2 * s], paare[2 * s + 1]);
            // Swaps the bytes of each word: 0x1234 is packed as the bytes 12 34, which a
            // little-endian load takes for 0x3412.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(aus + 8 * s),
                             _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8)));
        }
        if (aus == rest) std::memcpy(ziel, rest, sizeof(std::uint16_t) * std::size_t(worte));
        ziel += worte;
        p += laenge;
        ++n;
    }
    return n;
}

__attribute__((target("avx2"), always_inline)) inline __m256i Laden32(const std::uint8_t* m) {
    // Needs 32-byte alignment of the plan's tables, twice what the SSSE3 routine asks for.
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
}

// The same with 32-byte vectors: the line checked 32 bytes at a time, the digits of two
// groups gathered at once, one in each half (a half gathers only from its own 16 bytes).
__attribute__((target("avx2"))) std::size_t LinienLesenAvx2(const ZeilenMuster::Plan& plan,
                                                            std::size_t laenge, int worte, const char* p,
                                                            const char* ende, std::size_t maxZeilen,
                                                            std::uint16_t* ziel,
                                                            const std::uint16_t* zielEnde) {
    const __m256i null = _mm256_set1_epi8('0'), a = _mm256_set1_epi8('a'), klein = _mm256_set1_epi8(0x20),
                  neun = _mm256_set1_epi8(9), fuenf = _mm256_set1_epi8(5), zehn = _mm256_set1_epi8(10),
                  stellen = _mm256_set1_epi16(0x0110);
    // Here `paare` counts pairs of groups, not pairs of digits.
    const int bloecke32 = (plan.bloecke + 1) / 2, paare = (plan.gruppen + 1) / 2;
    std::size_t n = 0;
    // Rounded up to 32 bytes: a line of 40 bytes needs 64 in the buffer, where the SSSE3 routine
    // is content with 48.
    while (n < maxZeilen && std::size_t(ende - p) >= std::size_t(bloecke32) * 32) {
        const auto block16 = [p](int k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        };
        __m256i falsch = _mm256_setzero_si256();
        for (int k = 0; k < bloecke32; ++k) {
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
            const __m256i gleich = _mm256_cmpeq_epi8(_mm256_or_si256(b, Laden32(plan.oder + 32 * k)),
                                                     Laden32(plan.erwartet + 32 * k));
            falsch = _mm256_or_si256(falsch, _mm256_andnot_si256(gleich, Laden32(plan.fest + 32 * k)));
        }
        __m128i woerter[ZeilenMuster::Plan::kPaare];
        for (int q = 0; q < paare; ++q) {
            const ZeilenMuster::Plan::Paar& pp = plan.paar[q];
            __m256i z = _mm256_setzero_si256();
            // Always three steps, without a branch on the block count; for unused ones the shuffle
            // yields zeros.
            for (int i = 0; i < 3; ++i)
                z = _mm256_or_si256(z, _mm256_shuffle_epi8(_mm256_set_m128i(block16(pp.quelle[1][i]),
                                                                            block16(pp.quelle[0][i])),
                                                           Laden32(pp.mischen[i])));
            const __m256i d = _mm256_sub_epi8(z, null);
            const __m256i dezimal = _mm256_cmpeq_epi8(_mm256_min_epu8(d, neun), d);
            const __m256i h = _mm256_sub_epi8(_mm256_or_si256(z, klein), a);
            const __m256i hex = _mm256_cmpeq_epi8(_mm256_min_epu8(h, fuenf), h);
            falsch = _mm256_or_si256(falsch,
                                     _mm256_andnot_si256(_mm256_or_si256(dezimal, hex), Laden32(pp.ziffer)));
            const __m256i wert = _mm256_or_si256(_mm256_and_si256(dezimal, d),
                                                 _mm256_andnot_si256(dezimal, _mm256_add_epi8(h, zehn)));
            // Each half's eight pairs as bytes, high pair first in each word, both halves' words together.
            __m256i x = _mm256_packus_epi16(_mm256_maddubs_epi16(wert, stellen), _mm256_setzero_si256());
            x = _mm256_or_si256(_mm256_slli_epi16(x, 8), _mm256_srli_epi16(x, 8));
            // Packing works within each half, so the words stand in quarters 0 and 2. The selector
            // 0b1000 moves these two next to each other into the low half.
            woerter[q] = _mm256_castsi256_si128(_mm256_permute4x64_epi64(x, 0b1000));
        }
        // testz is true when no bit is set, that is, when nothing deviated.
        if (!_mm256_testz_si256(falsch, falsch)) break;
        alignas(16) std::uint16_t rest[8 * ZeilenMuster::Plan::kPaare];
        std::uint16_t* aus = zielEnde - ziel >= 8 * paare ? ziel : rest;
        // Written out, so that each is one vector store.
        static_assert(ZeilenMuster::Plan::kPaare == 3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(aus), woerter[0]);
        if (paare > 1) _mm_storeu_si128(reinterpret_cast<__m128i*>(aus + 8), woerter[1]);
        if (paare > 2) _mm_storeu_si128(reinterpret_cast<__m128i*>(aus + 16), woerter[2]);
        if (aus == rest) std::memcpy(ziel, rest, sizeof(std::uint16_t) * std::size_t(worte));
        ziel += worte;
        p += laenge;
        ++n;
    }
    return n;
}

// The processor is asked once and the answer kept, since Lesen asks at each call.
bool Ssse3() {
    static const bool da = __builtin_cpu_supports("ssse3");
    return da;
}
bool Avx2() {
    static const bool da = __builtin_cpu_supports("avx2");
    return da;
}
#endif
}  // namespace

// Parses a line given without its line end and returns the number of words, or 0 if anything but
// "0x" with four digits, commas and spaces occurs. A comma after the last number is allowed, a
// space before a comma is not: "0x1234, 0xABCD," gives 2. On 0, `worte` may already be partly
// written. `stellen` may be null; otherwise it receives the column of each number's first digit.
int SchreiberZeile(const char* text, std::int32_t laenge, std::uint16_t (&worte)[kMaxZeilenWorte],
                   std::uint8_t* stellen) {
    static const std::uint16_t* const paare = ZiffernPaare();
    const auto* t = reinterpret_cast<const std::uint8_t*>(text);
    std::int32_t p = 0;
    while (p < laenge && t[p] == ' ') ++p;
    int m = 0;
    while (p < laenge) {
        // "0x" or "0X", then two pairs of digits.
        if (p + 6 > laenge || (Zeichenpaar(t + p) | 0x2000) != ('0' | 'x' << 8)) return 0;
        const std::uint32_t hoch = paare[Zeichenpaar(t + p + 2)], tief = paare[Zeichenpaar(t + p + 4)];
        // A pair that is not two digits has the table value 0x100, so one comparison checks all
        // four characters.
        if ((hoch | tief) > 0xFF) return 0;
        if (stellen) stellen[m] = std::uint8_t(p + 2);
        worte[m++] = std::uint16_t(hoch << 8 | tief);
        p += 6;
        if (p == laenge) break;
        if (t[p] != ',') return 0;
        ++p;
        while (p < laenge && t[p] == ' ') ++p;
    }
    return m;
}

// Takes the line, with its line end, as the pattern for Lesen. On false no pattern is in force,
// not even an earlier one, because the word count is cleared first and set again at the very end.
bool ZeilenMuster::Lernen(const char* text, std::size_t n) {
    worte_ = 0;
    laenge_ = 0;
    if (n < 2 || n > kMaxLaenge || text[n - 1] != '\n') return false;
    // The line end is not parsed but belongs to the fixed bytes, so lines ending in "\r\n" and
    // "\n" do not match each other.
    const std::size_t ende = text[n - 2] == '\r' ? n - 2 : n - 1;
    std::uint16_t werte[kMaxZeilenWorte];
    std::uint8_t stelle[kMaxZeilenWorte];  // where each number's digits start
    const int worte = SchreiberZeile(text, std::int32_t(ende), werte, stelle);
    if (worte == 0 || worte > kMaxWorte) return false;
    // Every byte but the digits is fixed; the "x" before them may also be an "X".
    Plan& t = plan_;
    // A fresh plan, because the steps below mark bytes without clearing the marks of a line learnt
    // before.
    t = Plan{};
    std::memcpy(t.erwartet, text, n);
    std::memset(t.fest, 0xFF, n);
    for (int j = 0; j < worte; ++j) {
        std::memset(t.fest + stelle[j], 0, 4);
        std::memset(t.erwartet + stelle[j], 0, 4);
        t.erwartet[stelle[j] - 1] = 'x';
        // Lesen ORs this into the text before comparing, which turns 'X' (0x58) into 'x' (0x78).
        t.oder[stelle[j] - 1] = 0x20;
    }

    t.bloecke = int((n + 15) / 16);
    t.gruppen = (worte + 3) / 4;
    for (int g = 0; g < t.gruppen; ++g) {
        const int letzte = std::min(worte, 4 * g + 4) - 1;
        // First and last block holding digits of the group. Numbers 8 bytes apart after four
        // spaces have digits from columns 6, 14, 22 and 30; the last digit is in column 33, so the
        // group spans blocks 0 to 2.
        const int von = stelle[4 * g] / 16, bis = (stelle[letzte] + 3) / 16;
        // A group gathers from at most three blocks; a line with wider gaps is left to the
        // general parser.
        if (bis - von >= 3) return false;
        std::memset(t.mischen[g], 0x80, sizeof t.mischen[g]);
        for (int j = 4 * g; j <= letzte; ++j)
            for (int i = 0; i < 4; ++i) {
                const int quelle = stelle[j] + i, ziel = 4 * (j - 4 * g) + i;
                // For the number at column 22, third in its group, the first digit comes from byte
                // 6 of block 1 and goes to position 8.
                t.mischen[g][quelle / 16 - von][ziel] = std::uint8_t(quelle % 16);
                t.ziffer[g][ziel] = 0xFF;
            }
        t.ersterBlock[g] = von;
        t.blockZahl[g] = bis - von + 1;
    }
    // Two groups per 32-byte gathering: group 2q in the low half, 2q + 1 in the high half;
    // unused steps gather nothing from a block of the line.
    for (int q = 0; q < (t.gruppen + 1) / 2; ++q) {
        Plan::Paar& pp = t.paar[q];
        std::memset(pp.mischen, 0x80, sizeof pp.mischen);
        for (int h = 0; h < 2; ++h) {
            const int g = 2 * q + h;
            for (int i = 0; i < 3; ++i) {
                const bool genutzt = g < t.gruppen && i < t.blockZahl[g];
                pp.quelle[h][i] = genutzt ? t.ersterBlock[g] + i : 0;
                if (genutzt) std::memcpy(pp.mischen[i] + 16 * h, t.mischen[g][i], 16);
            }
            if (g < t.gruppen) std::memcpy(pp.ziffer + 16 * h, t.ziffer[g], 16);
        }
    }
    worte_ = worte;
    laenge_ = n;
    endeLaenge_ = n - ende;
    return true;
}

// Returns the number of lines read from `p`, each as long as the learnt one. 0 means that no
// pattern is in force, the first line deviates or is too near `ende`, or the processor lacks the
// instructions.
std::size_t ZeilenMuster::Lesen(const char* p, const char* ende, std::size_t maxZeilen, std::uint16_t* ziel,
                                const std::uint16_t* zielEnde) const {
#if FARO_X86_LAUFZEITWAHL
    if (worte_ > 0 && satz_ == Befehlssatz::Beste && Avx2())
        return LinienLesenAvx2(plan_, laenge_, worte_, p, ende, maxZeilen, ziel, zielEnde);
    // Also taken when `satz_` rules out AVX2 on a processor that has it.
    if (worte_ > 0 && Ssse3()) return LinienLesen(plan_, laenge_, worte_, p, ende, maxZeilen, ziel, zielEnde);
#else
    (void)p, (void)ende, (void)maxZeilen, (void)ziel, (void)zielEnde;
#endif
    return 0;
}
