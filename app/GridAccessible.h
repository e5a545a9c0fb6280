// What a screen reader sees of TStringGrid: a table of 13 rows × 8 columns, named by its window,
// whose 104 children are its cells counted row by row. The heading row and column are ordinary
// children, so that cellAt(row, column) is cell (column, row) of the grid for every row and
// column, and child i is the cell with TStringGrid::CellIndex i.
//
//   cell name       exactly the cell's text: "свободные", "-10,2800", "" for a cell never written
//   cell description  the cell's hint: how the solve obtained it ("" for headings and empty cells)
//   cell state      read-only; an ordinary cell is selectable, the current cell is the selected
//                   one, and focused while the grid has the focus
//   table state     that of the grid widget; table and cells are invisible while it is hidden
//
// Qt asks CreateGridAccessible for the grid's interface and keeps it until the grid is destroyed.
// A cell's interface is made when it is first asked for and registered with Qt, so each cell
// keeps one identity (one path on the accessibility bus) for the life of the grid.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// The factory for QAccessible::installFactory: an interface for a TStringGrid, nothing otherwise.
QAccessibleInterface* CreateGridAccessible(const QString& className, QObject* object);
