#pragma once
// Ties a running program to its desktop entry: the id by which the window
// manager and the Wayland compositor match its windows to the entry, and the
// program's own icon, carried as a Qt resource so that the windows show it
// whether or not the program is installed.
#include <QIcon>
#include <QString>

// The icon drawn from an SVG file or resource at the sizes that desktops ask
// for, from 16 to 256 px; null when the file is missing or not an SVG image.
QIcon IconFromSvg(const QString& path);

// Sets the desktop file name to `id` and makes ":/icons/<id>.svg" the icon of
// every window. Call once the application object exists.
void SetDesktopIdentity(const QString& id);
