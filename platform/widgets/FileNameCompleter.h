#pragma once
// Completes file names in an edit box as the user types, from the file
// system: a name with a folder or without one (then in the current folder).
class QLineEdit;

void CompleteFileNames(QLineEdit* edit);
