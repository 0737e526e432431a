#pragma once
// The grid as an accessible table for screen readers.
class StringGrid;

namespace grid {
// Makes QAccessible build the table interface for every StringGrid.
void InstallAccessibility();
// Cells cached by the table interface go stale when the grid changes shape.
void NotifyShapeChanged(StringGrid* grid);
// Tells a screen reader which cell has the focus.
void NotifyCurrentCell(StringGrid* grid, int col, int row);
}  // namespace grid
