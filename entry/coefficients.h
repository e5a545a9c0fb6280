// The coefficient matrix: the twelve doubles a11, a12, a13, b1, a21, a22, a23, b2, a31, a32,
// a33, b3, filled from the twelve entry fields in that order. Element k (1 to 12) belongs to
// field k: k = 4·(i − 1) + j, where j = 1, 2, 3 is the column of aij and j = 4 stands for bi.
#pragma once

#include <array>

namespace entry {

inline constexpr int kFieldCount = 12;

struct Coefficients {
  std::array<double, kFieldCount> element{};  // 0 at start

  // Element k, counted from 1 as the fields are.
  double& operator[](int k) { return element[static_cast<std::size_t>(k - 1)]; }
  double operator[](int k) const { return element[static_cast<std::size_t>(k - 1)]; }

  // aij for i, j = 1 … 3, and bi.
  double a(int i, int j) const { return (*this)[4 * (i - 1) + j]; }
  double b(int i) const { return (*this)[4 * (i - 1) + 4]; }
};

}  // namespace entry
