// The font the windows are laid out for. The programs carry it in their resources (taken from a
// Debian font package at build time), so captions fit their controls whatever fonts a machine has.
#pragma once

#include <QFont>
#include <QString>

// Registers the carried font with the application; true when it could be read.
bool SchriftEinbinden();

// The carried font at a pixel size; before SchriftEinbinden, or when it failed, the system's sans.
QFont FensterSchrift(int pixel);

// Gives every control below `fenster` the window's font as its own: under a style sheet the controls
// inside group boxes would take the application's font instead. Controls with a font of their own keep it.
void SchriftWeitergeben(QWidget* fenster);
