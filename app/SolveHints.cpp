#include "app/SolveHints.h"

#include <QLabel>

#include "app/StringGrid.h"
#include "solver/answer_check.h"
#include "solver/cell_hint.h"

void TSolveHints::Update(TStringGrid& grid, const solver::SolveRecord& record) {
  std::array<bool, kCells> written{};
  for (const solver::CellRecord& cell : record.cells) {
    const std::size_t i = solver::KeptIndex(cell.Column(), cell.Row());
    hints_[i] = QString::fromStdString(solver::CellHint(cell, record.separator));
    written[i] = true;
    earlier_[i] = false;
    fault_[i] = cell.Faulted();
  }
  for (std::size_t i = 0; i < hints_.size(); ++i) {
    if (written[i] || hints_[i].isEmpty()) continue;
    if (fault_[i]) {
      hints_[i].clear();
      fault_[i] = false;
    } else {
      earlier_[i] = true;
    }
  }
  for (int row = 0; row < solver::kRows; ++row)
    for (int column = 0; column < solver::kColumns; ++column) {
      const std::size_t i = solver::KeptIndex(column, row);
      grid.SetCellHint(column, row, earlier_[i] ? hints_[i] + QStringLiteral(" (из предыдущего расчёта)") : hints_[i]);
    }
}

void TSolveHints::SetAnswerHints(const std::array<QLabel*, 3>& lines, const solver::Calculation& calculation,
                                 const entry::FieldTexts& fields, numtext::DecimalSeparator separator) {
  const solver::AnswerCheck check = solver::CheckAnswer(fields, &calculation.LastAnswer(), separator);
  for (int unknown = 1; unknown <= 3; ++unknown) {
    const QString hint = QString::fromStdString(solver::AnswerHint(unknown, calculation, check, separator));
    QLabel* line = lines[static_cast<std::size_t>(unknown - 1)];
    line->setToolTip(TooltipText(hint));
    line->setAccessibleDescription(hint);
  }
}
