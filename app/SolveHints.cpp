/*
 * Keeps a hint for each cell across solves and pushes them into the grid. Update stores the hints
 * of the cells the record wrote, then ages the rest, then rewrites every grid hint. SetAnswerHints
 * and MarkAnswersEarlier do the same for the three answer labels through SetLineHint, which sets a
 * label's tooltip and its accessible description.
 */
#include "app/SolveHints.h"

#include <QLabel>

#include "app/StringGrid.h"
#include "solver/answer_check.h"
#include "solver/cell_hint.h"

namespace {

void SetLineHint(QLabel* line, const QString& hint) {
  line->setToolTip(TooltipText(hint));
  line->setAccessibleDescription(hint);
}

}  // namespace

QString TSolveHints::EarlierMark() { return QStringLiteral(" (из предыдущего расчёта)"); }

void TSolveHints::Update(TStringGrid& grid, const solver::SolveRecord& record) {
  // Written starts empty on each call, so only cells in this record count as written; a cell
  // recorded twice keeps its last hint.
  std::array<bool, kCells> written{};
  for (const solver::CellRecord& cell : record.cells) {
    const std::size_t i = Index(cell.Column(), cell.Row());
    hints_[i] = QString::fromStdString(solver::CellHint(cell, kLayout, record.separator));
    written[i] = true;
    earlier_[i] = false;
    fault_[i] = cell.Faulted();
  }
  for (std::size_t i = 0; i < hints_.size(); ++i) {
    // Skipped are the cells this solve wrote and the cells with no hint. Of the rest, an earlier
    // fault's explanation is dropped and any other hint is kept but marked earlier.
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
      // Headings take HeadingHint's text each time, never hints_.
      if (row == 0 || column == 0) {
        grid.SetCellHint(column, row, QString::fromStdString(solver::HeadingHint(column, row, kLayout)));
        continue;
      }
      const std::size_t i = Index(column, row);
      grid.SetCellHint(column, row, earlier_[i] ? hints_[i] + EarlierMark() : hints_[i]);
    }
}

QString TSolveHints::SetAnswerHints(const std::array<QLabel*, 3>& lines, const solver::Calculation& calculation,
                                    const entry::FieldTexts& fields, numtext::DecimalSeparator separator) {
  const solver::AnswerCheck check = solver::CheckAnswer(fields, &calculation.LastAnswer().lines, separator);
  for (int unknown = 1; unknown <= 3; ++unknown) {
    const std::size_t i = static_cast<std::size_t>(unknown - 1);
    answerHints_[i] = QString::fromStdString(solver::AnswerHint(unknown, calculation, check, separator));
    SetLineHint(lines[i], answerHints_[i]);
  }
  return QString::fromStdString(solver::ExactSolutionLine(check, separator));
}

void TSolveHints::MarkAnswersEarlier(const std::array<QLabel*, 3>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!answerHints_[i].isEmpty()) SetLineHint(lines[i], answerHints_[i] + EarlierMark());
}
