// Item-model roles shared by the grids, printing and export.
#pragma once
#include <Qt>

namespace qmx {

// Header-data role (horizontal) a grid model answers `true` for columns that hold numbers, so
// that export and printing treat them as numbers even when the values arrive as text.
constexpr int NumericColumnRole = Qt::UserRole + 0x4E31;
// Header-data role (horizontal): the heading a column shares with its neighbours in print
// (GridColumn::group); empty or invalid for none.
constexpr int ColumnGroupRole = Qt::UserRole + 0x4E32;

} // namespace qmx
