#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "ProgramSettings.h"

void RestoreWindowPlace(QWidget& window) {
  const std::optional<QPoint> position = ProgramSettings().WindowPosition();
  if (!position) return;
  // A screen unplugged or rearranged since would leave the window out of
  // reach: the middle of its top edge, where it is taken to be dragged, must
  // be on a screen.
  const QPoint grip = *position + QPoint(window.width() / 2, 0);
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (std::none_of(screens.begin(), screens.end(),
                   [&](QScreen* screen) { return screen->availableGeometry().contains(grip); }))
    return;
  window.move(*position);
}

void SaveWindowPlace(const QWidget& window) {
  // A maximised window stands in the screen's corner, which is not where it
  // goes back to: the place it had before is kept.
  if (window.isMaximized() || window.isFullScreen()) return;
  ProgramSettings().SetWindowPosition(window.pos());
}
