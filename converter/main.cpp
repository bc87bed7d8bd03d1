// Farolin: the converter's entry. No command-line arguments are read.
#include "AppShell.h"
#include "DateiDialoge.h"
#include "MainUnit.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.StilSetzen("Cyan Dusk");  // on failure the error box says so and the standard look stays
    QtDateiDialoge dialoge;
    TMainForm MainForm(dialoge);
    MainForm.show();
    return app.exec();
}
