#pragma once
// The grid as an accessible table for screen readers.
class QAccessibleTableModelChangeEvent;
class StringGrid;

namespace grid {
// Makes QAccessible build the table interface for every StringGrid.
void InstallAccessibility();
// Tells a screen reader that the table's rows changed. Every change of the
// rows (the row count, a row's or a cell's text, however the rows are made)
// must call this, so that no reader keeps showing rows that are gone. Calls
// within one turn of the event loop give one event: a reset when the shape
// changed (firstRow < 0), otherwise a data change over the rows touched.
void NotifyShapeChanged(StringGrid* grid, int firstRow = -1, int lastRow = -1);
// Also hands every such event to watcher (null: none), with or without a
// screen reader; Qt passes events on only while one listens, so this is how
// a test sees them.
using TableEventWatcher = void (*)(QAccessibleTableModelChangeEvent* event);
void WatchTableEvents(TableEventWatcher watcher);
// Tells a screen reader which cell has the focus.
void NotifyCurrentCell(StringGrid* grid, int col, int row);
}  // namespace grid
