#pragma once
// What a screen reader hears around a move of the focus. Orca handles the
// bus's events one by one, well after they were sent, and asks the control's
// state as it is then: an edit box's caret or selection reported before its
// focus is taken for a silent focus move (its label and role are never said,
// its value twice), and a focus that only passes through a control on its
// way elsewhere is read or not depending on how busy Orca is. So an edit box
// reports its caret and selection only while it holds a reported focus, and
// around a message box the focus is reported where it settles.

class QDialog;
class QWidget;

// Installs the filter of accessibility events. Call once the application
// object exists.
void InstallFocusReports();

// From a message box's closing until the command that showed it has finished,
// the bus hears only where the focus ends up. The window system gives the
// focus back to the command's window on its own time, before or after the
// command goes on; the command itself may move the focus further.
void HoldFocusReports();
// Ends the hold once the events now queued, the rest of the command among
// them, have run.
void ReleaseFocusReportsLater();
// Ends the hold now (a new box is about to show).
void ReleaseFocusReports();

// Whether the bus now hears only where the focus ends up.
bool FocusReportsHeld();

// Runs a modal dialog as a message box runs: a hold still on ends as it
// shows, and from its closing until the window it came from has the focus
// back (AwaitFocusBack) and the events then queued have run, the bus hears
// only where the focus ends up. Returns what exec() returned.
int ExecWithFocusReports(QDialog& dialog);
// The same for a dialog that shows and closes while its command goes on
// (a progress dialog): before it shows, and once it has closed.
void FocusReportsBeforeShow();
void FocusReportsAfterClose(QWidget* window);

// Waits until `window` (or, when it is no longer shown, the window it
// belongs to) is the active window again after a dialog closed: the window
// system gives the focus back on its own time, and what the command does
// next then happens in the same order every time. Without a window
// manager, where the program gives itself the focus, no longer than a
// round trip to the display; otherwise a second at most.
void AwaitFocusBack(QWidget* window);
