// A table worked by hand the way a person works it: every number rounded to four decimals, half
// away from zero, each step from the numbers already written, the control sums as sums of the
// written numbers, the residuals and corrections from the rounded column 7. Marking must call
// every such table correct. The hand work here is written out step by step in exact rationals,
// not through the program's formula table, so that it is a second route to the same numbers.
#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "teach/generate.h"
#include "report/report.h"
#include "solver/exact_solution.h"
#include "teach/marking.h"
#include "teach/student_table.h"
#include "tests/teach/hand_numbers.h"

namespace {

using handwork::Faults;
using handwork::Four;
using numtext::kComma;

// The table worked by hand on `fields`, as a CSV with the answer lines.
class HandTable {
 public:
  explicit HandTable(const entry::FieldTexts& fields) : fields_(fields) {
    for (int i = 0; i < 12; ++i)
      m_[static_cast<std::size_t>(i)] = solver::ExactFieldValue(fields[static_cast<std::size_t>(i)], kComma);
    Work();
  }

  std::string Csv() const {
    std::string csv = ";x1;x2;x3;свободные;E;S;невязки\n";
    static constexpr const char* kLabels[13] = {"", "A", "", "", "", "A1", "", "", "A2", "", "B", "", ""};
    for (int r = 1; r <= 12; ++r) {
      csv += kLabels[r];
      for (int c = 1; c <= 7; ++c) csv += ";" + Cell(c, r);
      csv += "\n";
    }
    csv += "x1= " + answer_[0] + "\nx2= " + answer_[1] + "\nx3= " + answer_[2] + "\n";
    return csv;
  }

 private:
  const mpq_class& a(int i, int j) const { return m_[static_cast<std::size_t>(4 * (i - 1) + j - 1)]; }
  const mpq_class& b(int i) const { return a(i, 4); }

  // Writes the rounded value and returns what was written, as the next steps use it.
  mpq_class Put(int c, int r, const mpq_class& value) {
    const std::string text = Four(value);
    cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = text;
    return solver::ExactFieldValue(text, kComma);
  }
  std::string Cell(int c, int r) const {
    if (r <= 3 && c <= 4) return fields_[static_cast<std::size_t>(4 * (r - 1) + c - 1)];
    return cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }

  void Work() {
    // Row sums of the given system.
    mpq_class e[4];
    for (int i = 1; i <= 3; ++i) e[i] = Put(5, i, a(i, 1) + a(i, 2) + a(i, 3) + b(i));
    // Row 4: the first equation divided by a11.
    const mpq_class one = Put(1, 4, 1);
    const mpq_class v24 = Put(2, 4, a(1, 2) / a(1, 1));
    const mpq_class v34 = Put(3, 4, a(1, 3) / a(1, 1));
    const mpq_class v44 = Put(4, 4, b(1) / a(1, 1));
    Put(5, 4, e[1] / a(1, 1));
    Put(6, 4, one + v24 + v34 + v44);
    // Rows 5 and 6: x1 eliminated.
    mpq_class v[3][5];  // v[k][j]: row 5 (k = 1) or row 6 (k = 2), column j
    for (int k = 1; k <= 2; ++k) {
      const int i = k + 1;
      const int r = k + 4;
      v[k][2] = Put(2, r, a(i, 2) - a(i, 1) * v24);
      v[k][3] = Put(3, r, a(i, 3) - a(i, 1) * v34);
      v[k][4] = Put(4, r, b(i) - a(i, 1) * v44);
      Put(5, r, e[i] - a(i, 1) * solver::ExactFieldValue(cells_[4][5], kComma));
      Put(6, r, v[k][2] + v[k][3] + v[k][4]);
    }
    // Row 7: row 5 divided by its pivot.
    const mpq_class v27 = Put(2, 7, v[1][2] / v[1][2]);
    const mpq_class v37 = Put(3, 7, v[1][3] / v[1][2]);
    const mpq_class v47 = Put(4, 7, v[1][4] / v[1][2]);
    const mpq_class v57 = Put(5, 7, solver::ExactFieldValue(cells_[5][5], kComma) / v[1][2]);
    Put(6, 7, v27 + v37 + v47);
    // Row 8: x2 eliminated from row 6.
    const mpq_class v38 = Put(3, 8, v[2][3] - v37 * v[2][2]);
    const mpq_class v48 = Put(4, 8, v[2][4] - v[2][2] * v47);
    const mpq_class v58 = Put(5, 8, solver::ExactFieldValue(cells_[6][5], kComma) - v57 * v[2][2]);
    Put(6, 8, v38 + v48);
    // Row 9: row 8 divided by its pivot.
    const mpq_class v39 = Put(3, 9, v38 / v38);
    const mpq_class v49 = Put(4, 9, v48 / v38);
    const mpq_class v59 = Put(5, 9, v58 / v38);
    Put(6, 9, v39 + v49);
    // Back substitution.
    Put(3, 10, 1);
    const mpq_class x3 = Put(4, 10, v49);
    Put(5, 10, v59);
    Put(2, 11, 1);
    const mpq_class x2 = Put(4, 11, v47 - x3 * v37);
    Put(5, 11, 1 + x2);
    Put(1, 12, 1);
    const mpq_class x1 = Put(4, 12, v44 - v24 * x2 - v34 * x3);
    Put(5, 12, 1 + x1);
    // Residuals, and the corrections worked from the rounded residuals.
    mpq_class res[4];
    for (int i = 1; i <= 3; ++i) res[i] = Put(7, i, b(i) - (a(i, 1) * x1 + a(i, 2) * x2 + a(i, 3) * x3));
    const mpq_class c4 = Put(7, 4, res[1] / a(1, 1));
    const mpq_class c5 = Put(7, 5, res[2] - a(2, 1) * c4);
    const mpq_class c6 = Put(7, 6, res[3] - a(3, 1) * c4);
    const mpq_class c7 = Put(7, 7, c5 / v[1][2]);
    const mpq_class c8 = Put(7, 8, c6 - v[2][2] * c7);
    const mpq_class c9 = Put(7, 9, c8 / v38);
    const mpq_class c10 = Put(7, 10, c9);
    const mpq_class c11 = Put(7, 11, c7 - c10 * v37);
    const mpq_class c12 = Put(7, 12, c4 - v24 * c11 - v34 * c10);
    answer_ = {Four(x1 + c12), Four(x2 + c11), Four(x3 + c10)};
  }

  entry::FieldTexts fields_;
  std::array<mpq_class, 12> m_;
  std::array<std::array<std::string, 8>, 13> cells_{};
  std::array<std::string, 3> answer_;
};

teach::Marking Mark(const std::string& csv, teach::ReadError& error) {
  const auto table = teach::ReadStudentTable(csv, error);
  if (!table) return {};
  const auto marking = teach::MarkTable(*table, {}, kComma, error);
  return marking ? *marking : teach::Marking{};
}

// The example system by hand: the one the README works through.
TEST(HandTable, ExampleSystemIsAllCorrect) {
  const HandTable hand(entry::kExampleSystem);
  teach::ReadError error;
  const teach::Marking marking = Mark(hand.Csv(), error);
  ASSERT_TRUE(error.message.empty()) << error.Text();
  EXPECT_TRUE(marking.AllCorrect() && Faults(marking).empty()) << Faults(marking) << "\n" << hand.Csv();
}

// Worksheet systems of every setting, values of 100 and more among them (range 300): each
// faultless hand table is correct in every cell and answer line.
TEST(HandTable, GeneratedSystemsAreAllCorrect) {
  const struct {
    std::uint64_t seed;
    int decimals;
    int range;
    int count;
  } settings[] = {{2026, 2, 10, 200}, {77, 2, 10, 50}, {9, 0, 300, 50}, {10, 4, 2, 50}};
  for (const auto& s : settings) {
    teach::GenerateOptions options;
    options.count = s.count;
    options.seed = s.seed;
    options.decimals = s.decimals;
    options.range = s.range;
    std::string generateError;
    const std::vector<teach::GeneratedSystem> systems = teach::GenerateSystems(options, generateError);
    ASSERT_EQ(static_cast<int>(systems.size()), s.count) << generateError;
    for (std::size_t i = 0; i < systems.size(); ++i) {
      entry::FieldTexts fields;
      std::copy(systems[i].fields.begin(), systems[i].fields.end(), fields.begin());
      const HandTable hand(fields);
      teach::ReadError error;
      const teach::Marking marking = Mark(hand.Csv(), error);
      ASSERT_TRUE(error.message.empty()) << error.Text();
      EXPECT_TRUE(marking.AllCorrect() && Faults(marking).empty())
          << "seed " << s.seed << " task " << i + 1 << ":" << Faults(marking) << "\n"
          << hand.Csv();
    }
  }
}

}  // namespace
