// The calculation table: 8 columns (0 to 7) by 13 rows (0 to 12) of texts, a cell named
// (column, row). Row 0 and column 0 hold headings. Nothing ever clears it: a cell keeps its text
// until a later solve writes that cell again.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace solver {

inline constexpr int kColumns = 8;
inline constexpr int kRows = 13;

class Table {
 public:
  const std::string& Cell(int column, int row) const { return cells_[Index(column, row)]; }
  // Assigns in place: a cell keeps its buffer from one solve to the next.
  void SetCell(int column, int row, std::string_view text) { cells_[Index(column, row)].assign(text); }
  // The cell's string itself, for a writer that builds the text in place.
  std::string& CellText(int column, int row) { return cells_[Index(column, row)]; }

 private:
  static std::size_t Index(int column, int row) { return static_cast<std::size_t>(row * kColumns + column); }

  std::array<std::string, kColumns * kRows> cells_;
};

}  // namespace solver
