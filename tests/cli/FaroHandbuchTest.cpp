// faro(1) and faro's help say the same: the page built from docs/faro.1.scd names the commands of
// faro --help, and for each command the options of its help.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "tests/cli/FaroLauf.h"

namespace {

using Optionen = std::set<std::string>;

// The options named in `kopf` ("-o, --output DATEI" or roff's "\fB-o\fR, \fB--output\fR \fIDATEI\fR").
Optionen OptionenIn(const std::string& kopf, const std::regex& muster) {
    Optionen o;
    for (std::sregex_iterator i(kopf.begin(), kopf.end(), muster), e; i != e; ++i) o.insert((*i)[1]);
    return o;
}

// The options of a help text: its lines "  -o, --output DATEI    text", up to the text. Every command
// takes -h, --help, which not every help lists.
Optionen HilfeOptionen(const std::string& hilfe) {
    static const std::regex option("(--?[A-Za-z][-A-Za-z]*)");
    Optionen o;
    for (const auto& zeile : ZeilenVon(hilfe))
        if (zeile.rfind("  -", 0) == 0) o.merge(OptionenIn(zeile.substr(2, zeile.find("  ", 2) - 2), option));
    return o;
}

// The page's option items by section: "" for the general options, else the command of ".SS faro X".
std::map<std::string, Optionen> HandbuchOptionen(const std::string& seite) {
    static const std::regex option("\\\\fB(--?[A-Za-z][-A-Za-z]*)\\\\fR");
    std::map<std::string, Optionen> abschnitte;
    std::string abschnitt;
    bool allgemein = false;
    for (const auto& zeile : ZeilenVon(seite)) {
        if (zeile.rfind(".SH ", 0) == 0) {
            allgemein = zeile == ".SH ALLGEMEINE OPTIONEN";
            abschnitt = allgemein ? "" : "-";
            if (allgemein) abschnitte[""];
        } else if (zeile.rfind(".SS faro ", 0) == 0) {
            abschnitt = zeile.substr(9, zeile.find(' ', 9) - 9);
            abschnitte[abschnitt];
        } else if (zeile.rfind("\\fB-", 0) == 0 && abschnitt != "-") {
            abschnitte[abschnitt].merge(OptionenIn(zeile, option));
        }
    }
    return abschnitte;
}

TEST(FaroHandbuch, ListsTheCommandsAndOptionsOfTheHelp) {
    const auto handbuch = HandbuchOptionen(DateiLesen(FARO_MANPAGE));
    const std::string hilfe = FaroLaufen({"--help"}).Aus;
    // The commands are the lines of the help's block "Befehle:".
    std::set<std::string> befehle;
    bool imBlock = false;
    for (const auto& zeile : ZeilenVon(hilfe)) {
        if (zeile == "Befehle:") {
            imBlock = true;
        } else if (imBlock && zeile.empty()) {
            break;
        } else if (imBlock) {
            befehle.insert(zeile.substr(2, zeile.find(' ', 2) - 2));
        }
    }
    ASSERT_FALSE(befehle.empty()) << hilfe;
    std::set<std::string> imHandbuch;
    for (const auto& [name, optionen] : handbuch)
        if (!name.empty()) imHandbuch.insert(name);
    EXPECT_EQ(imHandbuch, befehle);

    ASSERT_TRUE(handbuch.count(""));
    EXPECT_EQ(handbuch.at(""), HilfeOptionen(hilfe));
    for (const auto& befehl : befehle) {
        Optionen optionen = HilfeOptionen(FaroLaufen({befehl, "--help"}).Aus);
        optionen.erase("-h");
        optionen.erase("--help");
        EXPECT_EQ(handbuch.count(befehl) ? handbuch.at(befehl) : Optionen{}, optionen) << befehl;
    }
}

}  // namespace
