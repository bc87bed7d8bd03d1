// Enter and Return press the focused button of a window, as Space does: the programs come from a
// platform where they do, while Qt leaves them to the default button of a dialog.
#pragma once

class QWidget;

// Every button, check box and radio button of `fenster` takes Enter and Return (also the keypad's
// Enter) as a click. A key held down clicks once.
void EingabeDruecktKnoepfe(QWidget* fenster);
