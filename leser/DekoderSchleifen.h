// The decoder's steps and the loops that hand whole runs to a sink. They work on the free
// types of DekoderStand.h, so Dekoder builds on them and they know nothing of Dekoder.
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "leser/DekoderStand.h"

// A sink that may write up to kReserve pixels beyond a run offers LaufMitReserve(i, m), one
// call for any run, single pixels too; the decoder uses it while that many pixels are still
// to come. KurzerLaufMitReserve(i, m) is the same for runs of at most kKurz pixels, which one
// store covers.
template <class Senke>
concept SchreibtMitReserve = requires(Senke s) {
    { Senke::kReserve } -> std::convertible_to<int>;
    { Senke::kKurz } -> std::convertible_to<int>;
    s.LaufMitReserve(std::uint8_t(0), 1);
    s.KurzerLaufMitReserve(std::uint8_t(0), 1);
};

namespace dekoderschleifen {

// The steps work on any state with the decoder's fields: the decoder itself, or a DekoderZustand.
inline std::uint32_t Byte(const DekoderParameter& p, std::size_t pos) {
    return pos < p.bytes ? (p.worte[pos >> 1] >> ((pos & 1) * 8)) & 0xFF : 0;
}

// The bits a pass from the reset keeps in BitSpeicher after `lesePos` bytes, `bitZahl` of them left.
inline std::uint32_t UebrigeBits(const DekoderParameter& p, std::size_t lesePos, std::int32_t bitZahl) {
    return bitZahl == 0 ? 0 : Byte(p, lesePos - 1) >> (8 - bitZahl);
}

// The state stands at bit s of the stream as a pass from the reset stands there.
template <class Z>
void BitStellen(Z& z, const DekoderParameter& p, std::uint64_t s) {
    z.LesePos = std::size_t((s + 7) >> 3);
    z.BitZahl = std::int32_t(8 * std::uint64_t(z.LesePos) - s);
    z.BitSpeicher = UebrigeBits(p, z.LesePos, z.BitZahl);
}

template <class Z>
std::uint8_t CodeLesen(Z& z, const DekoderParameter& p) {
    if (p.b > 8 || p.b < 0) return 0;
    if (z.BitZahl < p.b) {
        z.BitSpeicher |= Byte(p, z.LesePos) << z.BitZahl;
        ++z.LesePos;
        z.BitZahl += 8;
    }
    const auto code = std::uint8_t(z.BitSpeicher & 0xFF & p.maske);
    z.BitSpeicher >>= p.b;
    z.BitZahl -= p.b;
    return code;
}

template <class Z>
TColor NaechsteFarbe(Z& z, const DekoderParameter& p) {
    if (z.RestLauf >= p.k) {
        --z.RestLauf;
        return p.tabelle[std::uint8_t(z.LetzterIndex)];
    }
    const std::int32_t c = CodeLesen(z, p);
    if (c > p.k) {
        z.RestLauf = c - 1;
        return p.tabelle[std::uint8_t(z.LetzterIndex)];
    }
    z.LetzterIndex = c;
    return p.tabelle[std::size_t(c)];
}

template <class Senke>
[[gnu::noinline]] bool LaeufeMitReserveSchreiben(const std::uint8_t* bytes, std::size_t zahl,
                                                 std::uint64_t maske, std::int32_t b,
                                                 const std::uint32_t* art, std::uint64_t& bits, int offen,
                                                 std::int32_t& letzterIndex, Senke& aussen, int& fertig);

// Pixels of the fast path, codes read by their bit position from eight-byte windows of
// the stream, until n pixels are done or the window would pass the stored words.
// Returns the pixels delivered; the state is left as the bytewise reading has it.
template <class Senke>
int FensterweiseAusgeben(DekoderZustand& z, const DekoderParameter& p, int n, Senke& senke) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.worte);  // the stream in memory order
    const std::int32_t k = p.k, b = p.b;
    const std::uint64_t maske = p.maske;
    // Bits taken so far; between codes the bytewise reading keeps the bits from here up to
    // the next byte boundary in BitSpeicher and has read every byte before that boundary.
    std::uint64_t s = 8 * std::uint64_t(z.LesePos) - std::uint64_t(z.BitZahl);
    int i = 0;
    if (z.RestLauf >= k) {
        // The rest of a run left by the call before: RestLauf counts down to K - 1.
        const auto m = int(std::min<std::int64_t>(std::int64_t(z.RestLauf) - k + 1, n));
        senke.Viele(std::uint8_t(z.LetzterIndex), m);
        z.RestLauf -= m;
        i = m;
    }
    std::int32_t letzter = z.LetzterIndex, rest = z.RestLauf;
    if (b == 8 && maske == 0xFF && (s & 7) == 0) {
        // Whole-byte codes: literals straight from the stream while no run code comes.
        std::size_t pos = std::size_t(s >> 3);
        const std::size_t bis = std::min<std::size_t>(p.bytes, pos + std::size_t(n - i));
        while (pos < bis && bytes[pos] <= k) senke.Eins(bytes[pos++]);
        if (pos > std::size_t(s >> 3)) letzter = bytes[pos - 1];
        i += int(pos - std::size_t(s >> 3));
        s = 8 * std::uint64_t(pos);
    }
    if constexpr (SchreibtMitReserve<Senke>) {
        if (LaeufeMitReserveSchreiben(bytes, p.bytes, maske, b, p.art, s, n - i, letzter, senke, i))
            rest = k - 1;
    }
    while (i < n && (s >> 3) + 8 <= p.bytes) {
        std::uint64_t fenster;
        std::memcpy(&fenster, bytes + (s >> 3), 8);
        const auto c = std::int32_t((fenster >> (s & 7)) & maske);
        s += std::uint64_t(b);
        if (c > k) {
            // A run code: c - K + 1 pixels of the index before it; RestLauf ends at K - 1.
            const int m = c - k + 1;
            if (m > n - i) [[unlikely]] {
                // A run cut by the end of this call: the rest follows in the next.
                senke.Viele(std::uint8_t(letzter), n - i);
                rest = c - (n - i);
                i = n;
                break;
            }
            senke.Viele(std::uint8_t(letzter), m);
            rest = k - 1;
            i += m;
        } else {
            letzter = c;
            senke.Eins(std::uint8_t(c));
            ++i;
        }
    }
    z.LetzterIndex = letzter;
    z.RestLauf = rest;
    BitStellen(z, p, s);
    return i;
}

// Codes while far enough from the end of the call for the sink to write beyond a run:
// each code is taken as a run, one pixel for a literal, without a branch on the kind of
// code, which in a photo follows no pattern. A function of its own, so that its few
// values stay in registers. Adds the pixels delivered to `fertig`; true when a run code
// was taken.
template <class Senke>
[[gnu::noinline]] bool LaeufeMitReserveSchreiben(const std::uint8_t* bytes, std::size_t zahl,
                                                 std::uint64_t maske, std::int32_t b,
                                                 const std::uint32_t* art, std::uint64_t& bits, int offen,
                                                 std::int32_t& letzterIndex, Senke& aussen, int& fertig) {
    if (zahl < 8) return false;
    // The window of eight bytes at bit s stays within the stream while s is below this.
    const std::uint64_t grenze = 8 * std::uint64_t(zahl - 7);
    // After its shift a window holds at least 57 bits of the stream; a code gives at most
    // the pixels of the largest code the mask lets through, so while this many are still to
    // come, a whole window's codes fit.
    const int proFenster = std::min(57 / b, 8),
              sicher = proFenster * int(art[maske] & 0xFFFF) + Senke::kReserve;
    Senke senke = aussen;
    const std::uint64_t anfang = bits;
    std::uint64_t s = bits;
    std::int32_t letzter = letzterIndex;
    int rest = offen;  // pixels still to come in this call
    // `kurz`: every code's pixels fit in one store of the sink.
    const auto nehmen = [&](std::uint32_t c, std::uint32_t a, auto kurz) {
        letzter = a & kDekoderLaufBit ? letzter : std::int32_t(c);
        const int m = int(a & 0xFFFF);
        if constexpr (kurz())
            senke.KurzerLaufMitReserve(std::uint8_t(letzter), m);
        else
            senke.LaufMitReserve(std::uint8_t(letzter), m);
        rest -= m;
    };
    // A fixed number of codes per window, so the compiler unrolls them: 8 for up to 7 bits.
    const auto fensterweiseNehmen = [&](auto codes, auto kurz) {
        while (s < grenze && rest >= sicher) {
            std::uint64_t w;
            std::memcpy(&w, bytes + (s >> 3), 8);
            w >>= s & 7;
            for (int q = 0; q < codes(); ++q, w >>= b) {
                const auto c = std::uint32_t(w & maske);
                nehmen(c, art[c], kurz);
            }
            s += std::uint64_t(codes()) * std::uint64_t(b);
        }
    };
    using Ja = std::true_type;
    using Nein = std::false_type;
    const bool kurz = int(art[maske] & 0xFFFF) <= Senke::kKurz;
    if (proFenster == 8 && kurz)
        fensterweiseNehmen(std::integral_constant<int, 8>{}, Ja{});
    else if (proFenster == 8)
        fensterweiseNehmen(std::integral_constant<int, 8>{}, Nein{});
    else
        fensterweiseNehmen([proFenster] { return proFenster; }, Nein{});
    // Near the end: each code only when its pixels and the reserve fit.
    for (bool weiter = true; weiter && s < grenze;) {
        std::uint64_t fenster;
        std::memcpy(&fenster, bytes + (s >> 3), 8);
        fenster >>= s & 7;
        for (int q = 0; q < proFenster; ++q, fenster >>= b) {
            const auto c = std::uint32_t(fenster & maske);
            if (int(art[c] & 0xFFFF) + Senke::kReserve > rest) {
                weiter = false;  // the code is left to the exact loop
                break;
            }
            nehmen(c, art[c], Nein{});
            s += std::uint64_t(b);
        }
    }
    fertig += offen - rest;
    bits = s;
    letzterIndex = letzter;
    aussen = senke;
    // A literal gives one pixel, a run code more: a run was taken when there are more pixels than codes.
    return std::uint64_t(offen - rest) > (s - anfang) / std::uint64_t(b);
}

// Pixels of the bytewise reading, whole runs at once.
template <class Senke>
void ByteweiseAusgeben(DekoderZustand& z, const DekoderParameter& p, int n, Senke& senke) {
    const std::int32_t k = p.k, b = p.b;
    int i = 0;
    while (i < n) {
        if (z.RestLauf >= k) {
            const auto m = int(std::min<std::int64_t>(std::int64_t(z.RestLauf) - k + 1, n - i));
            senke.Viele(std::uint8_t(z.LetzterIndex), m);
            z.RestLauf -= m;
            i += m;
            continue;
        }
        if (z.BitZahl < b) {
            z.BitSpeicher |= Byte(p, z.LesePos) << z.BitZahl;
            ++z.LesePos;
            z.BitZahl += 8;
        }
        const auto c = std::int32_t(z.BitSpeicher & p.maske);
        z.BitSpeicher >>= b;
        z.BitZahl -= b;
        if (c > k) {
            z.RestLauf = c;
            continue;
        }
        z.LetzterIndex = c;
        senke.Eins(std::uint8_t(c));
        ++i;
    }
}

// The next n pixels handed to `senke`, as Dekoder::Ausgeben describes; the fast paths where
// p.art is set.
template <class Senke>
void Ausgeben(DekoderZustand& z, const DekoderParameter& p, int n, Senke& senke) {
    if (p.art) {
        int fertig = 0;
        // The window reads the words as little-endian bytes, and it needs the state a pass
        // from the reset has: BitSpeicher holds just the bits left of the last byte read,
        // and the mask takes no bit beyond the code.
        if constexpr (std::endian::native == std::endian::little)
            if (z.BitZahl <= 7 && std::uint64_t(z.BitZahl) <= 8 * std::uint64_t(z.LesePos) &&
                (p.maske >> p.b) == 0 && z.BitSpeicher == UebrigeBits(p, z.LesePos, z.BitZahl))
                fertig = FensterweiseAusgeben(z, p, n, senke);
        ByteweiseAusgeben(z, p, n - fertig, senke);
    } else {
        for (int i = 0; i < n; ++i) {
            NaechsteFarbe(z, p);
            senke.Eins(std::uint8_t(z.LetzterIndex));
        }
    }
}

}  // namespace dekoderschleifen
