#include "reduktion/ReduceTile.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "common/Meldung.h"
#include "common/Vektorbefehle.h"
#include "reduktion/Nebenlaeufig.h"

namespace {

constexpr int kSeite = ColorHistogram::kSeite;

// Inclusive cell bounds of a box per axis, for code that treats the three axes alike.
struct Grenzen {
    int lo[3];
    int hi[3];
};

Grenzen GrenzenVon(const ColorBox& box) {
    return {{box.BlueMin, box.GreenMin, box.RedMin}, {box.BlueMax, box.GreenMax, box.RedMax}};
}

void GrenzenSetzen(ColorBox& box, const Grenzen& g) {
    box.BlueMin = g.lo[kBlau], box.BlueMax = g.hi[kBlau];
    box.GreenMin = g.lo[kGruen], box.GreenMax = g.hi[kGruen];
    box.RedMin = g.lo[kRot], box.RedMax = g.hi[kRot];
}

// Calls fn(b, g, r, counter) for every cell inside the bounds; stops early when fn returns true.
template <typename Fn>
bool ZellenDurchlaufen(const ColorHistogram& h, const Grenzen& g, Fn&& fn) {
    for (int b = g.lo[kBlau]; b <= g.hi[kBlau]; ++b) {
        const std::uint16_t* ebene = h.Ebene(b);
        for (int gr = g.lo[kGruen]; gr <= g.hi[kGruen]; ++gr) {
            const std::uint16_t* zeile = ebene + gr * kSeite;
            for (int r = g.lo[kRot]; r <= g.hi[kRot]; ++r)
                if (fn(b, gr, r, zeile[r])) return true;
        }
    }
    return false;
}

bool ScheibeBelegt(const ColorHistogram& h, Grenzen g, int achse, int wert) {
    g.lo[achse] = g.hi[achse] = wert;
    return ZellenDurchlaufen(h, g, [](int, int, int, std::uint16_t k) { return k != 0; });
}

std::int32_t Ausdehnung(const Grenzen& g, int achse, const KanalGewichte& gewichte) {
    return 4 * (g.hi[achse] - g.lo[achse]) * gewichte[achse];
}

}  // namespace

KanalGewichte KanalGewichteFuer(std::uint16_t colorCount) {
    if (colorCount < 32) return {1, 1, 1};
    return {1, 3, 2};
}

ColorHistogram::ColorHistogram() {
    for (auto& ebene : ebenen_) ebene = std::make_unique<std::uint16_t[]>(kEbenenZellen);
}

void ColorHistogram::Leeren() {
    for (auto& ebene : ebenen_) std::fill_n(ebene.get(), kEbenenZellen, std::uint16_t(0));
}

namespace {

int ZelleVon(const std::uint8_t* p) {
    return (p[0] >> 2) << 12 | (p[1] >> 2) << 6 | p[2] >> 2;
}

constexpr int kGruppe = 16;  // pixels looked at together for a flat stretch

// Whether the 16 pixels at p are one colour: each byte equals the one a pixel further on. In flat
// areas whole groups are, and they are then counted or mapped as one; in a photo the test fails
// alike almost every time, so its branch costs nearly nothing there.
bool GruppeEinfarbig(const std::uint8_t* p) {
#if FARO_SSE2
    const auto gleich = [p](int i) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 3)));
    };
    // Bytes 0..44 against 3..47: three compares of 16 bytes, the last overlapping the second.
    return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(gleich(0), gleich(16)), gleich(29))) == 0xFFFF;
#else
    return std::memcmp(p, p + 3, 3 * kGruppe - 3) == 0;
#endif
}

void Sattaddieren(std::uint16_t& zaehler, std::uint32_t n) {
    zaehler = std::uint16_t(std::min<std::uint32_t>(zaehler + n, 0xFFFF));  // non-zero always means occupied
}

}  // namespace

void ZeilenZaehlen(const std::uint8_t* const* sourceRows, int width, int von, int bis,
                   ColorHistogram& histogram) {
    std::uint16_t* ebenen[kSeite];
    for (int b = 0; b < kSeite; ++b) ebenen[b] = histogram.Ebene(b);
    const auto zaehler = [&](int zelle) -> std::uint16_t& { return ebenen[zelle >> 12][zelle & 0xFFF]; };
    for (int y = von; y < bis; ++y) {
        const std::uint8_t* p = sourceRows[y];
        int x = 0;
        // A flat group is added at once, where adding its pixels one by one would wait on one counter.
        for (; x + kGruppe <= width; x += kGruppe, p += 3 * kGruppe) {
            if (GruppeEinfarbig(p)) {
                Sattaddieren(zaehler(ZelleVon(p)), kGruppe);
                continue;
            }
            for (int k = 0; k < kGruppe; ++k) Sattaddieren(zaehler(ZelleVon(p + 3 * k)), 1);
        }
        for (; x < width; ++x, p += 3) Sattaddieren(zaehler(ZelleVon(p)), 1);
    }
}

int BelegteZellen(const ColorHistogram& histogram) {
    int belegt = 0;
    for (int b = 0; b < kSeite; ++b) {
        const std::uint16_t* ebene = histogram.Ebene(b);
        for (int i = 0; i < ColorHistogram::kEbenenZellen; ++i) belegt += ebene[i] != 0;
    }
    return belegt;
}

void SaettigendAddieren(ColorHistogram& ziel, const ColorHistogram& dazu) {
    for (int b = 0; b < kSeite; ++b) {
        std::uint16_t* z = ziel.Ebene(b);
        const std::uint16_t* d = dazu.Ebene(b);
        for (int i = 0; i < ColorHistogram::kEbenenZellen; ++i)
            z[i] = std::uint16_t(std::min<std::uint32_t>(std::uint32_t(z[i]) + d[i], 0xFFFF));
    }
}

int CountColors(const std::uint8_t* const* sourceRows, int width, int height, ColorHistogram& histogram) {
    histogram.Leeren();
    // Up to four stretches of rows at once, each but the first into counts of its own that are then
    // added with saturation: min(min(a, S) + min(b, S), S) = min(a + b, S), so the cells are those of
    // one pass, in whatever order the stretches end.
    std::mutex zusammen;
    const std::int64_t proTeil =
        std::max<std::int64_t>(std::int64_t(1) << 20, std::int64_t(width) * height / 4);
    NebeneinanderAusfuehren(height, std::max<std::int64_t>(1, proTeil / std::max(width, 1)),
                            [&](std::int64_t von, std::int64_t bis) {
                                if (von == 0) {  // the others add theirs when it is done
                                    const std::lock_guard<std::mutex> sperre(zusammen);
                                    ZeilenZaehlen(sourceRows, width, 0, int(bis), histogram);
                                    return;
                                }
                                ColorHistogram eigene;
                                ZeilenZaehlen(sourceRows, width, int(von), int(bis), eigene);
                                const std::lock_guard<std::mutex> sperre(zusammen);
                                SaettigendAddieren(histogram, eigene);
                            });
    return BelegteZellen(histogram);
}

void ShrinkBox(ColorBox& box, const ColorHistogram& histogram, const KanalGewichte& gewichte) {
    Grenzen g = GrenzenVon(box);
    // Blue, then green within the new blue range, then red within both.
    for (int achse : {kBlau, kGruen, kRot}) {
        if (g.hi[achse] <= g.lo[achse]) continue;
        for (int v = g.lo[achse]; v <= g.hi[achse]; ++v)
            if (ScheibeBelegt(histogram, g, achse, v)) {
                g.lo[achse] = v;
                break;
            }
        for (int v = g.hi[achse]; v >= g.lo[achse]; --v)
            if (ScheibeBelegt(histogram, g, achse, v)) {
                g.hi[achse] = v;
                break;
            }
    }
    GrenzenSetzen(box, g);
    box.Spread = 0;
    for (int achse : {kBlau, kGruen, kRot}) {
        const std::int32_t e = Ausdehnung(g, achse, gewichte);
        box.Spread += e * e;
    }
    std::int32_t belegt = 0;
    ZellenDurchlaufen(histogram, g, [&](int, int, int, std::uint16_t k) {
        belegt += k != 0;
        return false;
    });
    box.CellCount = belegt;
}

int BuildPalette(int count, const ColorHistogram& histogram, EbenenPalette& palette,
                 const KanalGewichte& gewichte) {
    count = std::clamp(count, 2, 256);
    std::vector<ColorBox> boxen(std::size_t(count), ColorBox{});
    boxen[0] = ColorBox{0, kSeite - 1, 0, kSeite - 1, 0, kSeite - 1, 0, 0};
    ShrinkBox(boxen[0], histogram, gewichte);
    int n = 1;
    while (n < count) {
        // First the box with the most occupied cells, from half the count on the widest one.
        const bool nachZellen = 2 * n <= count;
        int gewaehlt = -1;
        std::int32_t bester = 0;
        for (int i = 0; i < n; ++i) {
            if (boxen[i].Spread <= 0) continue;
            const std::int32_t wert = nachZellen ? boxen[i].CellCount : boxen[i].Spread;
            if (wert > bester) bester = wert, gewaehlt = i;
        }
        if (gewaehlt < 0) break;
        ColorBox& alt = boxen[gewaehlt];
        ColorBox& neu = boxen[n];
        Grenzen ga = GrenzenVon(alt);
        Grenzen gn = ga;
        // Equal extents prefer green, then red, then blue.
        const std::int32_t eB = Ausdehnung(ga, kBlau, gewichte), eG = Ausdehnung(ga, kGruen, gewichte),
                           eR = Ausdehnung(ga, kRot, gewichte);
        int achse = kGruen;
        if (eR > eG) achse = kRot;
        if (eB > std::max(eG, eR)) achse = kBlau;
        const int mid = (ga.lo[achse] + ga.hi[achse]) / 2;
        ga.hi[achse] = mid;
        gn.lo[achse] = mid + 1;
        GrenzenSetzen(alt, ga);
        GrenzenSetzen(neu, gn);
        ShrinkBox(alt, histogram, gewichte);
        ShrinkBox(neu, histogram, gewichte);
        ++n;
    }
    for (int i = 0; i < n; ++i) {
        const Grenzen g = GrenzenVon(boxen[i]);
        if (count >= 32) {
            // 64-bit sums: a box may hold far more than the 8.4 million pixels 32 bits can weigh.
            std::int64_t summe[3] = {0, 0, 0}, gesamt = 0;
            ZellenDurchlaufen(histogram, g, [&](int b, int gr, int r, std::uint16_t k) {
                if (k == 0) return false;
                gesamt += k;
                summe[kBlau] += std::int64_t(4 * b + 2) * k;
                summe[kGruen] += std::int64_t(4 * gr + 2) * k;
                summe[kRot] += std::int64_t(4 * r + 2) * k;
                return false;
            });
            // Only a box of an empty histogram has no counts.
            for (int achse = 0; achse < 3; ++achse)
                palette[achse][i] = std::uint8_t(gesamt ? (summe[achse] + gesamt / 2) / gesamt : 0);
        } else {
            for (int achse = 0; achse < 3; ++achse)
                palette[achse][i] = std::uint8_t(2 * (g.lo[achse] + g.hi[achse]));
        }
    }
    return n;
}

void InterleavePalette(const EbenenPalette& planes, std::uint8_t* palette) {
    for (int i = 0; i < 256; ++i)
        for (int achse = 0; achse < 3; ++achse) palette[3 * i + achse] = planes[achse][i];
}

void FillCacheBlock(ColorHistogram& cache, int cb, int cg, int cr, const std::uint8_t* palette,
                    int usedColors, const KanalGewichte& gewichte) {
    usedColors = std::clamp(usedColors, 0, 256);
    const int block[3] = {cb >> 3, cg >> 3, cr >> 3};
    int minc[3], maxc[3], mitte[3];
    for (int k = 0; k < 3; ++k) {
        minc[k] = 32 * block[k] + 2;  // centres of the block's first and last cells
        maxc[k] = minc[k] + 28;
        mitte[k] = (minc[k] + maxc[k]) / 2;
    }

    // Only entries whose least distance to the block beats the best greatest distance can be nearest.
    const auto quadrat = [](std::int32_t v) { return v * v; };
    std::int32_t wenigstens[256];
    std::int32_t limit = INT_MAX;
    for (int i = 0; i < usedColors; ++i) {
        std::int32_t nah = 0, fern = 0;
        for (int k = 0; k < 3; ++k) {
            const int x = palette[3 * i + k], w = gewichte[k];
            if (x < minc[k]) {
                nah += quadrat((x - minc[k]) * w);
                fern += quadrat((x - maxc[k]) * w);
            } else if (x > maxc[k]) {
                nah += quadrat((x - maxc[k]) * w);
                fern += quadrat((x - minc[k]) * w);
            } else {
                fern += quadrat((x <= mitte[k] ? x - maxc[k] : x - minc[k]) * w);
            }
        }
        wenigstens[i] = nah;
        limit = std::min(limit, fern);
    }

    // Cells ordered blue outermost, red innermost.
    std::int32_t besteDistanz[512];
    std::uint8_t besterEintrag[512];
    std::fill_n(besteDistanz, 512, INT_MAX);
    std::fill_n(besterEintrag, 512, std::uint8_t(0));
    const std::int32_t s[3] = {4 * gewichte[0], 4 * gewichte[1], 4 * gewichte[2]};
    for (int i = 0; i < usedColors; ++i) {
        if (wenigstens[i] > limit) continue;
        std::int32_t a[3], start[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = (minc[k] - palette[3 * i + k]) * gewichte[k];
            start[k] = 2 * a[k] * s[k] + s[k] * s[k];  // first step; each further one adds 2 s^2 more
        }
        std::int32_t dB = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        std::int32_t incB = start[0];
        int zelle = 0;
        for (int ib = 0; ib < 8; ++ib) {
            std::int32_t dG = dB, incG = start[1];
            for (int ig = 0; ig < 8; ++ig) {
                std::int32_t dR = dG, incR = start[2];
                for (int ir = 0; ir < 8; ++ir, ++zelle) {
                    if (dR < besteDistanz[zelle]) {
                        besteDistanz[zelle] = dR;
                        besterEintrag[zelle] = std::uint8_t(i);
                    }
                    dR += incR;
                    incR += 2 * s[2] * s[2];
                }
                dG += incG;
                incG += 2 * s[1] * s[1];
            }
            dB += incB;
            incB += 2 * s[0] * s[0];
        }
    }

    int zelle = 0;
    for (int ib = 0; ib < 8; ++ib)
        for (int ig = 0; ig < 8; ++ig) {
            std::uint16_t* zeile =
                cache.Ebene(8 * block[0] + ib) + (8 * block[1] + ig) * kSeite + 8 * block[2];
            for (int ir = 0; ir < 8; ++ir) zeile[ir] = std::uint16_t(besterEintrag[zelle++] + 1);
        }
}

namespace {

// Indices of row y from pixel `von` on, through the filled cache; the first pixel whose cell is not
// yet known, or the width when none is. A flat group takes its index once. Writing index x at byte x
// of the row never reaches a pixel not yet read, which starts at byte 3x.
int ZeileAbbilden(const ReductionJob& job, std::uint16_t* const* ebenen, std::size_t y, int von) {
    const int breite = job.Width;  // kept in a register despite the stores to the row
    const std::uint8_t* p = job.SourceRows[y] + 3 * von;
    std::uint8_t* ziel = job.IndexRows[y];
    const auto wertVon = [ebenen](const std::uint8_t* q) {
        return ebenen[q[0] >> 2][(q[1] >> 2) * kSeite + (q[2] >> 2)];
    };
    int x = von;
    for (; x + kGruppe <= breite; x += kGruppe, p += 3 * kGruppe) {
        if (GruppeEinfarbig(p)) {
            const std::uint16_t wert = wertVon(p);
            if (wert == 0) return x;
            std::memset(ziel + x, wert - 1, kGruppe);
            continue;
        }
        for (int k = 0; k < kGruppe; ++k) {
            const std::uint16_t wert = wertVon(p + 3 * k);
            if (wert == 0) return x + k;
            ziel[x + k] = std::uint8_t(wert - 1);
        }
    }
    for (; x < breite; ++x, p += 3) {
        const std::uint16_t wert = wertVon(p);
        if (wert == 0) return x;
        ziel[x] = std::uint8_t(wert - 1);
    }
    return breite;
}

}  // namespace

void MapNearest(const ReductionJob& job, ColorHistogram& cache, int usedColors,
                const KanalGewichte& gewichte) {
    // The blocks whose cells the counts show occupied are filled first, on every core (each block by
    // one thread); then rows are mapped on every core, reading the cache only. A pixel of a cell not
    // counted (a transparent one, left out of the counts) stops its row there; such rows go on
    // afterwards on this thread, filling blocks as they need them. Each cell's entry is the same
    // whoever fills its block.
    std::vector<int> bloecke;
    for (int block = 0; block < 512; ++block) {
        const int bb = block >> 6, bg = block >> 3 & 7, br = block & 7;
        bool belegt = false;
        for (int b = 8 * bb; b < 8 * bb + 8 && !belegt; ++b)
            for (int g = 8 * bg; g < 8 * bg + 8 && !belegt; ++g) {
                const std::uint16_t* z = cache.Ebene(b) + g * kSeite + 8 * br;
                belegt = std::any_of(z, z + 8, [](std::uint16_t k) { return k != 0; });
            }
        if (belegt) bloecke.push_back(block);
    }
    cache.Leeren();
    NebeneinanderAusfuehren(std::int64_t(bloecke.size()), 8, [&](std::int64_t von, std::int64_t bis) {
        for (auto i = std::size_t(von); i < std::size_t(bis); ++i) {
            const int block = bloecke[i];
            FillCacheBlock(cache, 8 * (block >> 6), 8 * (block >> 3 & 7), 8 * (block & 7), job.Palette,
                           usedColors, gewichte);
        }
    });

    std::uint16_t* ebenen[kSeite];
    for (int b = 0; b < kSeite; ++b) ebenen[b] = cache.Ebene(b);
    std::vector<int> halt(std::size_t(job.Height));
    NebeneinanderAusfuehren(job.Height, 64, [&](std::int64_t von, std::int64_t bis) {
        for (auto y = std::size_t(von); y < std::size_t(bis); ++y) halt[y] = ZeileAbbilden(job, ebenen, y, 0);
    });
    for (std::size_t y = 0; y < std::size_t(job.Height); ++y)
        for (int x = halt[y]; x < job.Width;) {
            const std::uint8_t* p = job.SourceRows[y] + 3 * x;
            FillCacheBlock(cache, p[0] >> 2, p[1] >> 2, p[2] >> 2, job.Palette, usedColors, gewichte);
            x = ZeileAbbilden(job, ebenen, y, x);
        }
}

void QuantizeJob(ReductionJob& job) {
    const auto histogram = std::make_unique<ColorHistogram>();
    CountColors(job.SourceRows, job.Width, job.Height, *histogram);
    QuantizeGezaehlt(job, *histogram);
}

void QuantizeGezaehlt(ReductionJob& job, ColorHistogram& histogram) {
    // Passed along rather than module-level, so two reductions never share them.
    const KanalGewichte gewichte = KanalGewichteFuer(job.ColorCount);
    EbenenPalette planes{};
    const int n = BuildPalette(job.ColorCount, histogram, planes, gewichte);
    InterleavePalette(planes, job.Palette);
    MapNearest(job, histogram, n, gewichte);
    job.UsedColors = n;
}

std::optional<Bitmap::Palette> CreatePalette(std::span<const std::uint8_t> logicalPalette) {
    if (logicalPalette.size() < 4) return std::nullopt;
    const int version = logicalPalette[0] | logicalPalette[1] << 8;
    const int anzahl = logicalPalette[2] | logicalPalette[3] << 8;
    if (version != 0x300 || anzahl < 1 || anzahl > 256 || logicalPalette.size() < std::size_t(4 + 4 * anzahl))
        return std::nullopt;
    Bitmap::Palette farben{};
    for (int i = 0; i < anzahl; ++i) farben[i] = TripleToColor(&logicalPalette[4 + 4 * i]);
    return farben;
}

// The 768-byte palette (blue, green, red) as entries of red, green, blue, 0.
void PaletteEintraege(const std::uint8_t* palette, std::uint8_t* eintraege) {
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* e = eintraege + 4 * i;
        e[0] = palette[3 * i + 2], e[1] = palette[3 * i + 1], e[2] = palette[3 * i], e[3] = 0;
    }
}

void SetHPAL(const std::uint8_t* palette, Bitmap& bitmap) {
    std::vector<std::uint8_t> logisch(4 + 4 * 256);
    logisch[0] = 0x00, logisch[1] = 0x03;  // version 0x300
    logisch[2] = 0x00, logisch[3] = 0x01;  // 256 entries
    PaletteEintraege(palette, &logisch[4]);
    if (const auto handle = CreatePalette(logisch))
        bitmap.SetColors(*handle);
    else
        ShowMessage("SetHPAL:Can not assign hpalette!");
}

bool ReduktionBeginnen(Bitmap* bitmap) {
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0 || bitmap->BitsPerPixel() <= 8) return false;
    bitmap->SetPixelFormat(PixelFormat::pf24bit);
    return true;
}

ReductionJob JobAnlegen(Bitmap& bitmap, std::uint16_t count, std::uint8_t* palette,
                        std::vector<std::uint8_t*>& zeilen) {
    ReductionJob job{};
    job.Width = bitmap.Width();
    job.Height = bitmap.Height();
    job.ColorCount = count;
    job.Palette = palette;
    zeilen.resize(std::size_t(job.Height));
    for (int y = 0; y < job.Height; ++y) zeilen[std::size_t(y)] = bitmap.ScanLine(y);
    // Each pixel's index goes to the start of its own row, where the mapping has read it already; the
    // rows then move together into the 8-bit bitmap, which needs no memory of its own.
    job.SourceRows = zeilen.data();
    job.IndexRows = zeilen.data();
    return job;
}

void ReduktionAbschliessen(Bitmap& bitmap, const std::uint8_t* palette, Farbpalette& aus) {
    bitmap.IndexZeilenUebernehmen();
    SetHPAL(palette, bitmap);
    aus.Farben = bitmap.Colors();  // the 768-byte palette's entries as colours
}

int ReduceBitmap(Bitmap* bitmap, int count, Farbpalette& palette, ColorHistogram* gezaehlt) {
    palette = Farbpalette{};
    if (!ReduktionBeginnen(bitmap)) return -1;
    std::uint8_t ebenen[768] = {};
    std::vector<std::uint8_t*> zeilen;
    ReductionJob job = JobAnlegen(*bitmap, std::uint16_t(count), ebenen, zeilen);
    if (gezaehlt)
        QuantizeGezaehlt(job, *gezaehlt);
    else
        QuantizeJob(job);
    ReduktionAbschliessen(*bitmap, ebenen, palette);
    palette.Anzahl = job.UsedColors;
    return job.UsedColors;
}

int ReduceBitmap(Bitmap* bitmap, int count, std::uint8_t* paletteBuffer) {
    // An absent buffer is refused too: there is nowhere to put the palette.
    if (!paletteBuffer) return -1;
    std::memset(paletteBuffer, 0, Farbpalette::kPufferBytes);  // also when an allocation fails
    Farbpalette palette;
    const int n = ReduceBitmap(bitmap, count, palette);
    palette.InPuffer(paletteBuffer);
    return n;
}
