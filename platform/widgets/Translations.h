#pragma once
// Qt's own texts (the edit boxes' context menu, standard dialogs) in Russian,
// the language of both programs, whatever the system's locale.
class QCoreApplication;

// Loads Qt's Russian translation from Qt's translations folder into the
// application. False when it is not installed; the texts then stay English.
bool InstallQtTranslation(QCoreApplication& app);
