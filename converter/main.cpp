// Farolin: the converter's entry. No command-line arguments are read.
#include "common/SichereDatei.h"
#include "converter/MainUnit.h"
#include "platform/AppShell.h"
#include "platform/DateiDialoge.h"

int main(int, char** argv) {
    int argc = 1;  // only the program's name: not even Qt's own options are read
    TApplication app(argc, argv);
    app.Ausweisen("farolin");               // the desktop entry and the icon of every window
    SichereDatei::BeiSignalenAufraeumen();  // a save cut short by a logout leaves nothing
    app.StilSetzen("Cyan Dusk");            // on failure the error box says so and the standard look stays
    QtDateiDialoge dialoge;
    TMainForm MainForm(dialoge);
    MainForm.show();
    return app.exec();
}
