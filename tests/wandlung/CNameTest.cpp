/*
 * Checks how a path becomes a picture name and how its extension is found. The two functions cut
 * at different dots: the name ends at the first one after its first character, the extension
 * starts at the last.
 */
#include <gtest/gtest.h>

#include "wandlung/CName.h"

namespace {

TEST(CName, CNameFromThePath) {
    struct Fall {
        const char* pfad;
        const char* name;
    };
    // Umlauts and ß are spelled out, while é, blanks and hyphens pass unchanged, so a result need
    // not be a C identifier.
    const Fall faelle[] = {
        {"/bilder/Stra\u00DFe 2.bmp", "Strasse 2"},
        {"/bilder/B\u00E4ume.\u00DCbersicht.jpg", "Baeume"},
        {"/bilder/.bild.bmp", ".bild.bmp"},  // a leading dot keeps the whole name
        {"/bilder/foto.JPG", "foto"},
        {"/bilder/ohnepunkt", "ohnepunkt"},
        {"/ordner.mit.punkt/x-1_\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9.ico",
         "x-1_AeOeUeaeoeuess\u00E9"},
        {"rel.bmp", "rel"},
        {"/a/b..c", "b"},
        {"/a/.", "."},
    };
    for (const Fall& f : faelle) EXPECT_EQ(CNameAusPfad(f.pfad), f.name) << f.pfad;
}

TEST(CName, ExtensionOfTheFileNameOnly) {
    EXPECT_EQ(DateiEndung("/a.b/bild.bmp"), ".bmp");
    EXPECT_EQ(DateiEndung("/a/bild.tar.JPEG"), ".JPEG");
    EXPECT_EQ(DateiEndung("/a.b/ohne"), "");
    EXPECT_EQ(DateiEndung("/a/.bild.bmp"), ".bmp");
    EXPECT_EQ(DateiEndung("/a/name."), ".");
}

}  // namespace
