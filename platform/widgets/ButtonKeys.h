#pragma once
// Enter on a focused button presses it, as Space does. Qt presses a button on
// Enter only when it is a dialog's default button, and no button of these
// windows is a default one, so Enter in an edit box still presses nothing.
class QWidget;

// For every push button under window that exists at the call.
void PressButtonsWithEnter(QWidget* window);
