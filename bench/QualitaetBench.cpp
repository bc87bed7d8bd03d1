// Picture quality of the reduction on real pictures from Debian packages, beside pngquant and
// Pillow's quantizers on the very same pixels: PSNR against the original as the display shows
// the result (every palette colour, ours and the peers', taken as its colour word), for the exact
// mode, --refine and --refine --dither; the blurred PSNR and the size of "compressed" with and
// without dithering; and the time of --refine on a 13-megapixel photo beside pngquant's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "bilddatei/BildDatei.h"
#include "bilddatei/PngSpeichern.h"
#include "common/Skalieren.h"
#include "reduktion/ReduceTile.h"
#include "reduktion/WahlReduktion.h"
#include "schreiber/CQuellSchreiber.h"
#include "tests/hilfe/EchteBilder.h"
#include "tests/hilfe/Psnr.h"
#include "tests/hilfe/TempOrdner.h"
#include "wandlung/Wandlung.h"

namespace {

// Scores the colour reduction on real pictures and prints the figures as tables. A picture is
// loaded, shrunk to fit, saved as PNG and read back; the reduction, pngquant and Pillow then all
// start from that file's pixels. The scores of one picture at one colour count form one Zeile, and
// the rows are gathered per colour count because the main loop goes picture by picture while the
// tables are printed per count. A peer that is missing or fails leaves its key out of the row
// instead of stopping the run. A separate last part times whole processes on one large photo. The
// counts here are repeated as text in Pillow's command line, so the two must be changed together.
const int kFarben[] = {16, 48, 240};

Bitmap Laden(const std::string& pfad) {
    Bitmap b;
    BildAufBitmap(BildDateiLesen(pfad), b);  // composited on white, as faro sees it
    return b;
}

// A Gaussian blur with sigma 1 (radius 3, edges clamped), in floating point, as the eye averages
// neighbouring pixels.
std::vector<float> Weichgezeichnet(const Bitmap& b) {
    // Holds the weights for offsets -3 to 3, stored at index offset + 3.
    float kern[7];
    float summe = 0;
    for (int i = -3; i <= 3; ++i) summe += kern[i + 3] = std::exp(-0.5f * float(i * i));
    // Dividing by the sum, about 2.506, makes the weights add up to 1, so a flat area keeps its
    // value; the centre weight ends near 0.399.
    for (float& k : kern) k /= summe;
    const int w = b.Width(), h = b.Height();
    // The blur runs along the rows into zwischen and then down the columns into aus, which takes 7
    // + 7 products per value instead of 49 and gives the same result, because a Gaussian is
    // separable.
    std::vector<float> zwischen(std::size_t(3 * w * h)), aus(zwischen.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                // Offsets beyond the edge read the border pixel: at x = 0 the four offsets -3 to 0
                // all take column 0.
                float s = 0;
                for (int i = -3; i <= 3; ++i)
                    s += kern[i + 3] * b.ScanLine(y)[3 * std::clamp(x + i, 0, w - 1) + k];
                zwischen[std::size_t(3 * (y * w + x) + k)] = s;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                float s = 0;
                for (int i = -3; i <= 3; ++i)
                    s += kern[i + 3] * zwischen[std::size_t(3 * (std::clamp(y + i, 0, h - 1) * w + x) + k)];
                aus[std::size_t(3 * (y * w + x) + k)] = s;
            }
    return aus;
}

// PSNR over the blurred channel values, which stay floats and are not rounded back to bytes. Both
// pictures must have the same size, since wb is read with the indices of wa. A mean squared error
// of 65.025 gives 10 * log10(65025 / 65.025) = 30 dB; equal pictures give a zero error and so
// infinity.
double WeichPsnr(const Bitmap& a, const Bitmap& b) {
    const std::vector<float> wa = Weichgezeichnet(a), wb = Weichgezeichnet(b);
    double summe = 0;
    for (std::size_t i = 0; i < wa.size(); ++i) summe += double(wa[i] - wb[i]) * double(wa[i] - wb[i]);
    return 10 * std::log10(255.0 * 255.0 / (summe / double(wa.size())));
}

// The reduced picture (8-bit, with its palette) and the conversion step that made it.
struct Reduziert {
    Bitmap Bild;
    // Kept beside the picture because CompressedGroesse saves through the same step that did the
    // reduction.
    Wandlung Schritt;
};

// The reduction changes r.Bild in place, so the caller can go on comparing against its original.
// An empty wahl gives the figures filed under "exact".
Reduziert Reduzieren(const Bitmap& original, int k, BildWahl wahl) {
    Reduziert r{original, {}};
    r.Schritt.Reduzieren(r.Bild, k, {}, CFormat::Compressed, wahl);
    return r;
}

// The first python with Pillow, or empty.
std::string PythonMitPillow() {
    // The fixed path is tried before whatever python3 the PATH names; the exit status of the
    // import decides.
    for (const char* py : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(py) + " -c 'import PIL' >/dev/null 2>&1").c_str()) == 0) return py;
    return {};
}

// Pillow's four quantizers without dithering, each result written as OUT_<method>_<k>.png.
const char* kPillowSkript = R"(import sys
from PIL import Image, features
bild = Image.open(sys.argv[1]).convert("RGB")
arten = {"mediancut": Image.Quantize.MEDIANCUT, "maxcoverage": Image.Quantize.MAXCOVERAGE,
         "fastoctree": Image.Quantize.FASTOCTREE}
if features.check("libimagequant"):
    arten["libimagequant"] = Image.Quantize.LIBIMAGEQUANT
for k in map(int, sys.argv[3:]):
    for name, art in arten.items():
        bild.quantize(k, method=art, dither=Image.Dither.NONE).convert("RGB").save(f"{sys.argv[2]}_{name}_{k}.png")
)";
// These names must equal the keys in the script, because they are part of the file names main
// looks for. libimagequant may have no file, as the script adds it only where Pillow was built
// with it.
const char* kPillowArten[] = {"mediancut", "maxcoverage", "fastoctree", "libimagequant"};

// One picture at one colour count. A key absent from Wert means there is no figure, and the table
// shows "-".
struct Zeile {
    std::string Name, Art;
    std::map<std::string, double> Wert;  // "exact", "refine", "pngquant", Pillow's ...
};

void Tabelle(const std::vector<Zeile>& zeilen, int k) {
    // The headings double as the keys looked up in Wert, so a value stored under another name
    // would not be printed.
    const std::vector<std::string> spalten = {"exact",     "refine",      "pngquant",   "pngquant8",
                                              "mediancut", "maxcoverage", "fastoctree", "libimagequant"};
    std::printf(
        "\nPSNR (dB) at %d colours, as the display shows it (pngquant8: pngquant's own 8-bit colours, not "
        "as colour words, for comparison only)\n%-16s %-8s",
        k, "picture", "kind");
    for (const auto& s : spalten) std::printf(" %13s", s.c_str());
    std::printf(" %15s\n", "refine-pngquant");
    // The start value lies far above a real difference in dB, so the first picture with a pngquant
    // figure replaces it.
    double summe = 0, schlechteste = 1e9;
    int n = 0;
    std::string schlechtesteName;
    for (const Zeile& z : zeilen) {
        std::printf("%-16s %-8s", z.Name.c_str(), z.Art.c_str());
        for (const auto& s : spalten) {
            const auto it = z.Wert.find(s);
            if (it == z.Wert.end())
                std::printf(" %13s", "-");
            else
                std::printf(" %13.2f", it->second);
        }
        if (z.Wert.count("pngquant")) {
            // at() throws on a missing key, so a row with "pngquant" must also have "refine"; main
            // fills "refine" first and unconditionally.
            const double d = z.Wert.at("refine") - z.Wert.at("pngquant");
            std::printf(" %15.2f", d);
            summe += d, ++n;
            if (d < schlechteste) schlechteste = d, schlechtesteName = z.Name;
        }
        std::printf("\n");
    }
    // Without a pngquant figure n stays 0, and the summary with its division is left out.
    // Differences of +0.4 and -1.2 give an average of -0.4 and a worst of -1.2, which meets both
    // targets.
    if (n > 0)
        std::printf(
            "refine - pngquant at %d colours: average %+.2f dB, worst %+.2f dB (%s); targets: average "
            ">= -0.5 (%s), worst >= -2 (%s)\n",
            k, summe / n, schlechteste, schlechtesteName.c_str(), summe / n >= -0.5 ? "met" : "missed",
            schlechteste >= -2 ? "met" : "missed");
    std::fflush(stdout);
}

// Saves the picture as C source and returns the ByteSumme the save reports, or -1 if nothing was
// written. Calls share one file name in the temporary folder.
int CompressedGroesse(const TempOrdner& ordner, const Reduziert& r) {
    CQuellSchreiber schreiber;
    const SpeicherErgebnis e = r.Schritt.CSpeichern(schreiber, ordner.Pfad("groesse.c"), r.Bild,
                                                    CFormat::Compressed, kStartHollow, "bild");
    return e.Geschrieben ? e.ByteSumme : -1;
}

}  // namespace

int main() {
    const TempOrdner ordner;
    const std::string python = PythonMitPillow();
    const bool mitPngquant = KommandoVorhanden("pngquant");
    if (python.empty()) std::printf("Pillow not found: its quantizers are skipped\n");
    if (!mitPngquant) std::printf("pngquant not found: its figures are skipped\n");
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before python reads it.
    std::ofstream(ordner.Pfad("pillow.py")) << kPillowSkript;

    std::map<int, std::vector<Zeile>> tabellen;
    std::printf(
        "dithering at 16 colours, photos: PSNR of the picture blurred with sigma 1 and the size of "
        "\"compressed\"\n%-16s %14s %14s %14s %14s %8s\n",
        "picture", "refine blur", "+dither blur", "refine bytes", "+dither bytes", "growth");
    for (const EchtesBild& e : EchteBilder()) {
        // Declared outside the try block because the picture is used after it; an unreadable one
        // is reported and skipped, and the run goes on.
        Bitmap voll;
        try {
            voll = Laden(e.Pfad);
        } catch (const std::exception& f) {
            std::printf("%s: not readable (%s), skipped\n", e.Name, f.what());
            continue;
        }
        // At most 1280 x 800, so that pngquant's slowest mode stays within the bench's time.
        const auto [b, h] = EinpassGroesse(voll.Width(), voll.Height(), 1280, 800, false);
        // A picture whose width the fit leaves alone is used as it is, without averaging.
        const Bitmap original = b == voll.Width() ? voll : FlaecheSkalieren(voll, b, h);
        const std::string png = ordner.Pfad(std::string(e.Name) + ".png");
        PngSpeichern(original, png);
        const Bitmap gelesen = Laden(png);  // the very pixels the peers read
        // One python process writes the results for all three counts. Its exit status is not
        // looked at; further down, the presence of an output file decides whether there is a
        // figure.
        if (!python.empty())
            std::system((python + " " + ordner.Pfad("pillow.py") + " " + png + " " + ordner.Pfad(e.Name) +
                         " 16 48 240 >/dev/null 2>&1")
                            .c_str());
        for (int k : kFarben) {
            Zeile z{e.Name, e.Art, {}};
            // The first flag asks for refinement, the second for dithering.
            const BildWahl fein{true, false};
            z.Wert["exact"] = Psnr(gelesen, Angezeigt(Reduzieren(gelesen, k, {}).Bild));
            const Reduziert verfeinert = Reduzieren(gelesen, k, fein);
            z.Wert["refine"] = Psnr(gelesen, Angezeigt(verfeinert.Bild));
            if (mitPngquant) {
                // The name is used again for each picture and count, hence --force, without which
                // pngquant refuses to overwrite. Reading the file only after exit status 0 keeps
                // an earlier result from being scored as this one.
                const std::string aus = ordner.Pfad("pq.png");
                if (std::system(("pngquant --nofs --speed 1 --force --output " + aus + " " +
                                 std::to_string(k) + " " + png + " >/dev/null 2>&1")
                                    .c_str()) == 0) {
                    const Bitmap pq = Laden(aus);
                    z.Wert["pngquant"] = Psnr(gelesen, Angezeigt(pq));
                    z.Wert["pngquant8"] =
                        Psnr(gelesen, pq);  // beside: its own 8-bit colours, as a PNG shows them
                }
            }
            for (const char* art : kPillowArten) {
                const std::string aus =
                    ordner.Pfad(std::string(e.Name) + "_" + art + "_" + std::to_string(k) + ".png");
                // Opening the file is the test for whether Pillow made this result.
                if (std::ifstream(aus)) z.Wert[art] = Psnr(gelesen, Angezeigt(Laden(aus)));
            }
            tabellen[k].push_back(z);
            // Dithering is tried at the smallest count and on photos only. A size going from 60000
            // to 90000 bytes prints as 1.50x.
            if (k == 16 && std::string(e.Art) == "photo") {
                const BildWahl gestreut{true, true};
                const Reduziert d = Reduzieren(gelesen, k, gestreut);
                const int ohne = CompressedGroesse(ordner, verfeinert), mit = CompressedGroesse(ordner, d);
                std::printf("%-16s %14.2f %14.2f %14d %14d %7.2fx\n", e.Name,
                            WeichPsnr(gelesen, Angezeigt(verfeinert.Bild)),
                            WeichPsnr(gelesen, Angezeigt(d.Bild)), ohne, mit, double(mit) / ohne);
                std::fflush(stdout);
            }
        }
    }
    for (int k : kFarben) Tabelle(tabellen[k], k);

    // --refine on a 13-megapixel photo PNG as whole processes, beside pngquant on the same file.
    {
        const std::string png = ordner.Pfad("foto13.png");
        PngSpeichern(FotoMosaik(), png);
        std::vector<double> unsere, exakt, peer;
        const std::string faro = std::string("'") + FARO_PROGRAMM + "' convert " + png +
                                 " --colors 48 --bmp " + ordner.Pfad("aus.bmp");
        // The commands take turns within a round, so a slow spell of the machine touches them
        // alike; with one run per call, the median is taken here over three rounds.
        for (int i = 0; i < 3; ++i) {
            unsere.push_back(KommandoSekunden(faro + " --refine", 1));
            exakt.push_back(KommandoSekunden(faro, 1));
            if (mitPngquant)
                peer.push_back(KommandoSekunden(
                    "pngquant --nofs --speed 1 --force --output " + ordner.Pfad("pq.png") + " 48 " + png, 1));
        }
        // -1 stands for "no figure", which the check before the target line relies on. With 0.8 s
        // against 10 s the ratio is 0.08 and the target is met.
        const double pq = mitPngquant ? Median(peer) : -1;
        std::printf("\n");
        VergleichAusgeben("faro convert --refine 4416x2944 PNG, 48 colours", Median(unsere),
                          "pngquant --nofs --speed 1 48", pq);
        VergleichAusgeben("faro convert (exact) 4416x2944 PNG, 48 colours", Median(exakt),
                          "pngquant --nofs --speed 1 48", pq);
        if (pq > 0 && Median(unsere) > 0)
            std::printf("target: --refine at most 0.10 of pngquant's time (%s)\n",
                        Median(unsere) / pq <= 0.1 ? "met" : "missed");
    }
    return 0;
}
