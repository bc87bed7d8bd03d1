// Farolook: shows a C image source as a picture. No command-line arguments are read.
#include "platform/AppShell.h"
#include "platform/DateiDialoge.h"
#include "viewer/TForm1.h"

int main(int, char** argv) {
    int argc = 1;  // only the program's name: not even Qt's own options are read
    TApplication app(argc, argv);
    app.Ausweisen("farolook");  // the desktop entry and the icon of every window
    app.StilSetzen("Cyan Night");
    QtDateiDialoge dialoge;
    TForm1 Form1(dialoge);
    Form1.show();
    return app.exec();
}
