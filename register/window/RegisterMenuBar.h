#pragma once
// The work layout's menu bar, made from the window's table of commands:
// each menu lists the commands of its groups.
class CommandTable;
class QMenuBar;
class QWidget;

// A child of `window`, hidden until the work layout shows it. F10 and Alt
// alone open it, as in other desktop programs.
QMenuBar* MakeRegisterMenuBar(QWidget* window, const CommandTable& table);
