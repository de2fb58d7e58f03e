// The parts a control draws itself: what a table's cells read and where they lie.
#include "AccessibleParts_p.h"

namespace accessible {

// Only the name has text; other kinds of text, and a cell no longer valid, give an empty string. A
// negative row is the header.
QString CellPart::text(QAccessible::Text t) const {
  if (t != QAccessible::Name || !isValid()) return {};
  const TAccessibleTable& d = static_cast<PictureInterface*>(table_)->Data();
  if (row_ < 0) return Q(d.Headers[static_cast<size_t>(column_)]);
  const auto& row = d.Rows[static_cast<size_t>(row_)];
  // A row may hold fewer cells than there are headers; a missing one reads as empty.
  return static_cast<size_t>(column_) < row.size() ? Q(row[static_cast<size_t>(column_)]) : QString();
}

QRect CellPart::rect() const {
  const TAccessibleTable& d = static_cast<PictureInterface*>(table_)->Data();
  const auto c = static_cast<size_t>(column_), r = static_cast<size_t>(row_ + 1);
  // Row 2 has r = 3 and lies between RowEdges[2] and RowEdges[3]; a cell without both of its edges
  // gets an empty rectangle.
  if (c + 1 >= d.ColumnEdges.size() || (row_ >= 0 && r >= d.RowEdges.size()) || d.RowEdges.empty()) return {};
  const int top = row_ < 0 ? d.HeaderTop : d.RowEdges[r - 1];
  const int bottom = row_ < 0 ? d.RowEdges[0] : d.RowEdges[r];
  return ToScreen(owner_, Rect(d.ColumnEdges[c], top, d.ColumnEdges[c + 1], bottom));
}

QList<QAccessibleInterface*> CellPart::columnHeaderCells() const {
  if (row_ < 0) return {};
  return {static_cast<PictureInterface*>(table_)->Header(column_)};
}

}  // namespace accessible
