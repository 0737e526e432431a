#pragma once
// The real message boxes behind ShowMessageBox: modal, centred on the
// screen, one "OK" button; titled "Information" or "Warning" by kind, and
// the error box titled with the application title.
#include <QString>

void InstallMessageDialogs(const QString& applicationTitle);
