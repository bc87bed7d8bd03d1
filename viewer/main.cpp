// Farolook: shows a C image source as a picture.
#include "AppShell.h"
#include "DateiDialoge.h"
#include "TForm1.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.StilSetzen("Cyan Night");
    QtDateiDialoge dialoge;
    TForm1 Form1(dialoge);
    Form1.show();
    return app.exec();
}
