// The calculation table of a system of n equations: SchemeLayout{n}.Columns() by Rows() texts, a
// cell named (column, row). Row 0 and column 0 hold headings. Nothing ever clears it: a cell keeps
// its text until a later solve writes that cell again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solver/scheme_layout.h"

namespace solver {

// The window's table, of three equations: 8 columns (0 to 7) by 13 rows (0 to 12).
inline constexpr int kColumns = SchemeLayout{3}.Columns();
inline constexpr int kRows = SchemeLayout{3}.Rows();

class Table {
 public:
  // A table of n equations (three by default) with every cell empty.
  Table() : Table(3) {}
  explicit Table(int n) : layout_{n}, cells_(static_cast<std::size_t>(layout_.Cells())) {}

  const SchemeLayout& Layout() const { return layout_; }
  int Columns() const { return layout_.Columns(); }
  int Rows() const { return layout_.Rows(); }

  const std::string& Cell(int column, int row) const { return cells_[Index(column, row)]; }
  // Assigns in place: a cell keeps its buffer from one solve to the next.
  void SetCell(int column, int row, std::string_view text) { cells_[Index(column, row)].assign(text); }
  // The cell's string itself, for a writer that builds the text in place.
  std::string& CellText(int column, int row) { return cells_[Index(column, row)]; }
  std::string& CellText(std::size_t index) { return cells_[index]; }

  // Where v(column,row) and the cell's text stand in row-major order: r · columns + c.
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(layout_.Columns()) +
           static_cast<std::size_t>(column);
  }

 private:
  SchemeLayout layout_;
  std::vector<std::string> cells_;
};

}  // namespace solver
