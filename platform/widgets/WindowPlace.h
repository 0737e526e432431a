#pragma once
// A main window's place on the screen, remembered between runs; its size
// stays as its form sets it.
class QWidget;

// Moves `window` to the place remembered when the program last ended, if
// that place puts the window's title bar on one of the screens.
void RestoreWindowPlace(QWidget& window);

void SaveWindowPlace(const QWidget& window);
