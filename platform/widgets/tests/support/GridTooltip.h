#pragma once
// What a grid shows as its tooltip when the pointer rests on a cell.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "StringGrid.h"

// The tooltip shown at the centre of a cell in view; empty for none.
inline QString GridTooltipAt(StringGrid& grid, int col, int row) {
  QToolTip::hideText();
  QApplication::processEvents();
  const QPoint at = grid.viewport()->mapTo(&grid, grid.CellRect(col, row).center());
  QHelpEvent help(QEvent::ToolTip, at, grid.mapToGlobal(at));
  const bool taken = QApplication::sendEvent(&grid, &help);
  return taken && help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
}
