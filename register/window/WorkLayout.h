#pragma once
// The register window's work layout, which a user turns on: an ordinary
// resizable window whose grid fills the free space, the controls right of
// the grid kept at the right edge and those below it at the bottom edge, a
// menu bar above and a status bar below, and columns the user sizes. Off,
// the window is its form's again: the same size, the same places and
// widths, no bars. Whether it is on, the window's size and maximised state
// in it and its column widths are remembered between runs.
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QMenuBar;
class QStatusBar;
class QWidget;
class StringGrid;

class WorkLayout : public QObject {
 public:
  // Takes the window's controls as they are placed now, as designed: `grid`
  // is the one that grows. The layout starts off.
  WorkLayout(QWidget* window, StringGrid* grid);

  // The bars, children of the window, shown only in the work layout.
  void SetBars(QMenuBar* menuBar, QStatusBar* statusBar);

  bool On() const { return on_; }
  // Turns the layout on or off, and remembers that.
  void SetOn(bool on);
  // As remembered, for a window about to be shown.
  void Restore();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The controls placed for the window's size now.
  void Place();
  void Apply(bool on);
  void RememberSize() const;

  struct Designed {
    QWidget* Control;
    QRect Place;
  };
  QWidget* window_;
  StringGrid* grid_;
  QMenuBar* menuBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QSize designedSize_;
  QRect designedGrid_;
  QString designedWidths_;
  Qt::ScrollBarPolicy designedScrollBar_;
  std::vector<Designed> designed_;
  bool on_ = false;
};
