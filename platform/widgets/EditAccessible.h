#pragma once
// The edit boxes as a screen reader reads them. Qt 6.4's own line-edit
// interface reports a text-attribute run of no length at every offset, which
// makes Orca read a box's value without its last character (and a value of
// one character not at all), and it never returns from a word or sentence
// asked for at the end of the text. This one answers the text calls over
// QLineEdit's public API and is otherwise what a line edit is: an editable
// text with the box's name, value and states.

// Makes QAccessible build it for every QLineEdit (EditBox included) but a
// spin box's. Call once the application object exists: Qt's own factory,
// installed by QApplication, would otherwise come first.
void InstallEditAccessibility();
