// Real pictures from Debian packages that scripts/install-deps brings (wallpapers, art, logos,
// icons), for the quality benchmark and the tests that compare reductions on real content.
#pragma once

#include <string>
#include <vector>

#include "common/Bitmap.h"

struct EchtesBild {
    const char* Name;
    const char* Art;  // "photo", "flat", "gradient", "icon"
    std::string Pfad;
};

inline std::vector<EchtesBild> EchteBilder() {
    const std::string w = "/usr/share/wallpapers/";
    return {
        {"by-the-water", "photo", w + "BytheWater/contents/images/2560x1600.jpg"},
        {"colorful-cups", "photo", w + "ColorfulCups/contents/images/2560x1600.jpg"},
        {"fallen-leaf", "photo", w + "FallenLeaf/contents/images/2560x1600.jpg"},
        {"path", "photo", w + "Path/contents/images/2560x1600.jpg"},
        {"evening-glow", "photo", w + "EveningGlow/contents/images/2560x1600.jpg"},
        {"summer-1am", "gradient", w + "summer_1am/contents/images/2560x1600.jpg"},
        {"darkest-hour", "gradient", w + "DarkestHour/contents/images/2560x1600.jpg"},
        {"canopee", "flat", w + "Canopee/contents/images/3840x2160.png"},
        {"flying-konqui", "flat", w + "FlyingKonqui/contents/images/2560x1600.png"},
        {"city", "flat", "/usr/share/backgrounds/city.png"},
        {"debian-emblem", "icon", "/usr/share/icons/desktop-base/256x256/emblems/emblem-debian.png"},
        {"tango-browser", "icon", "/usr/share/icons/Tango/32x32/apps/internet-web-browser.png"},
    };
}

// A 13-megapixel photo (4416 x 2944): the middles of the first four photos, two by two.
Bitmap FotoMosaik();
// A 24-megapixel flat painting (6000 x 3956): the flat art "city" enlarged by repeating pixels,
// so its large areas stay one colour each.
Bitmap FlachesGemaelde();
