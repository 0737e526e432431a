/*
 * Switches a window between its designed form and a resizable layout. The constructor records the
 * designed places, sizes and widths; Apply sets up either state, and Place computes each control's
 * position from the record, not from where it is now, so repeated resizes do not add up. SetBars
 * must come before Restore or SetOn, because Apply uses the bars. The on_ flag gates Place,
 * RememberSize and the saving of column widths, so it is set before Apply runs.
 */
#include "WorkLayout.h"

#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "ProgramSettings.h"
#include "StringGrid.h"

namespace {

// The work layout's first size, before the user gives it one.
constexpr QSize kFirstWorkSize(1000, 640);

// Remembered widths, if they are widths for this grid.
bool FitsGrid(const QString& widths, const StringGrid& grid) {
  // The text must hold one number per column, each within the limits; an empty or damaged setting
  // fails and the current widths stay.
  const QStringList parts = widths.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != grid.ColCount()) return false;
  return std::all_of(parts.begin(), parts.end(), [](const QString& part) {
    bool ok = false;
    const int width = part.toInt(&ok);
    return ok && width >= StringGrid::kMinUserColWidth && width <= 10000;
  });
}

}  // namespace

WorkLayout::WorkLayout(QWidget* window, StringGrid* grid)
    : QObject(window),
      window_(window),
      grid_(grid),
      designedSize_(window->size()),
      designedGrid_(grid->geometry()),
      designedWidths_(grid->ColWidthsText()),
      designedScrollBar_(grid->horizontalScrollBarPolicy()) {
  // Direct children are enough, as deeper ones move with their parents. Children that are windows
  // themselves, such as dialogs, have no place in the form.
  for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!control->isWindow()) designed_.push_back({control, control->geometry()});
  window->installEventFilter(this);
  connect(grid, &StringGrid::ColWidthsChanged, this, [this] {
    if (on_) ProgramSettings().SetWorkColWidths(grid_->ColWidthsText());
  });
}

void WorkLayout::SetBars(QMenuBar* menuBar, QStatusBar* statusBar) {
  menuBar_ = menuBar;
  statusBar_ = statusBar;
  menuBar_->hide();
  statusBar_->hide();
}

void WorkLayout::Restore() {
  if (ProgramSettings().WorkLayout() && !on_) {
    on_ = true;
    Apply(true);
  }
}

void WorkLayout::SetOn(bool on) {
  if (on == on_) return;
  // Must run while the layout is still on: RememberSize does nothing once it is off, and Apply
  // shrinks the window.
  if (!on) RememberSize();
  // Cleared before Apply, so putting back the designed widths does not overwrite the remembered
  // ones, and the final resize does not call Place.
  on_ = on;
  Apply(on);
  ProgramSettings().SetWorkLayout(on);
}

void WorkLayout::Apply(bool on) {
  if (on) {
    menuBar_->show();
    statusBar_->show();
    const int bars = menuBar_->sizeHint().height() + statusBar_->sizeHint().height();
    // Room for the designed form plus both bars, so the controls are not squeezed.
    window_->setMinimumSize(designedSize_ + QSize(0, bars));
    grid_->SetUserSizedCols(true);
    // Columns widened past the grid's width stay in reach.
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ProgramSettings settings;
    if (const QString widths = settings.WorkColWidths(); FitsGrid(widths, *grid_))
      grid_->SetColWidthsText(widths);
    QSize size = settings.WorkSize().value_or(kFirstWorkSize);
    if (const QScreen* screen = window_->screen())
      size = size.boundedTo(screen->availableGeometry().size());
    // The minimum is applied last, so it wins over a smaller screen.
    window_->resize(size.expandedTo(window_->minimumSize()));
    if (settings.WorkMaximized())
      window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    // Grown where it stands, but kept on its screen.
    if (const QScreen* screen = window_->screen(); screen && !window_->isMaximized()) {
      const QRect free = screen->availableGeometry();
      const QRect frame = window_->frameGeometry();
      QPoint corner = frame.topLeft();
      // QRect's right() is the last pixel inside, hence the + 1: with a free width of 1920 from 0,
      // a frame of 1000 may start at 920 at most. A frame too wide keeps its left edge on screen.
      corner.setX(std::max(free.left(), std::min(corner.x(), free.right() + 1 - frame.width())));
      corner.setY(std::max(free.top(), std::min(corner.y(), free.bottom() + 1 - frame.height())));
      if (corner != frame.topLeft()) window_->move(corner);
    }
    // Called directly, as a window already of this size gets no resize event.
    Place();
    return;
  }
  window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  menuBar_->hide();
  statusBar_->hide();
  grid_->SetUserSizedCols(false);
  grid_->SetColWidthsText(designedWidths_);
  grid_->setHorizontalScrollBarPolicy(designedScrollBar_);
  for (const Designed& control : designed_) control.Control->setGeometry(control.Place);
  window_->setMinimumSize(designedSize_);
  window_->resize(designedSize_);
}

void WorkLayout::Place() {
  if (!on_ || !menuBar_) return;
  const int width = window_->width();
  const int height = window_->height();
  const int top = menuBar_->sizeHint().height();
  const int bottom = statusBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width, top);
  statusBar_->setGeometry(0, height - bottom, width, bottom);
  const int dx = std::max(0, width - designedSize_.width());
  // The growth beyond the form, below zero never. A 600 x 400 form in a 1000 x 640 window with
  // bars of 20 each gives dx 400 and dy 200.
  const int dy = std::max(0, height - top - bottom - designedSize_.height());
  for (const Designed& control : designed_) {
    QRect place = control.Place.translated(0, top);
    if (control.Control == grid_)
      place.adjust(0, 0, dx, dy);
    else if (control.Place.left() > designedGrid_.right())
      place.translate(dx, 0);  // right of the grid: at the right edge
    else if (control.Place.top() > designedGrid_.bottom())
      place.translate(0, dy);  // below the grid: at the bottom edge
    else
      place.translate(dx / 2, 0);  // above the grid: over its middle
    control.Control->setGeometry(place);
  }
}

void WorkLayout::RememberSize() const {
  if (!on_) return;
  const bool maximized = window_->isMaximized();
  // A maximised window stores the size it would return to, not the screen's.
  const QSize size = maximized ? window_->normalGeometry().size() : window_->size();
  ProgramSettings settings;
  if (size.isValid())
    settings.SetWorkSize(size, maximized);
  else
    settings.SetWorkSize(settings.WorkSize().value_or(kFirstWorkSize), maximized);
}

bool WorkLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && on_) {
    if (event->type() == QEvent::Resize) Place();
    // Hiding the window, as closing it does, stores its size for the next run.
    if (event->type() == QEvent::Hide) RememberSize();
  }
  return QObject::eventFilter(watched, event);
}
