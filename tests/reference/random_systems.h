// Random systems of the kinds that test the arithmetic, as the twelve field texts a user types.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace reference {

enum class SystemKind {
  kStudent,       // two decimals, as in the exercises: "-2,15"
  kInteger,       // whole numbers of up to four digits
  kNearSingular,  // the third row nearly the sum of the first two, so that a pivot is tiny
  kWideRange,     // magnitudes from 10^-12 to 10^12 in the exponent form
  kTies,          // five-decimal values ending in 5 and halves, where the last bit decides a tie
  kOddText,       // blanks, "+", "--", ",5", "5,", "1E", leading zeros, and refused texts
  kOverflow,      // values near the ends of the double range
};
inline constexpr SystemKind kAllKinds[] = {SystemKind::kStudent,   SystemKind::kInteger, SystemKind::kNearSingular,
                                           SystemKind::kWideRange, SystemKind::kTies,    SystemKind::kOddText,
                                           SystemKind::kOverflow};
const char* KindName(SystemKind kind);
// Names a kind in test listings instead of dumping its bytes.
inline void PrintTo(SystemKind kind, std::ostream* os) { *os << KindName(kind); }

struct RandomSystem {
  std::array<std::string, 12> fields;
  std::string separator;
};

// A system of n equations: its n(n+1) field texts, row by row.
struct RandomSystemOfSize {
  std::vector<std::string> fields;
  std::string separator;
};

// The same seed gives the same systems on every platform: only the raw 64-bit generator is used,
// never a library distribution.
class SystemGenerator {
 public:
  explicit SystemGenerator(std::uint64_t seed) : random_(seed) {}
  RandomSystem Next(SystemKind kind);
  // For n = 3 the same systems as Next, from the same draws.
  RandomSystemOfSize Next(SystemKind kind, int n);

 private:
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  long long Between(long long low, long long high) {
    return low + static_cast<long long>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }
  // ±digits / 10^decimals as a text, with the separator.
  std::string Decimal(long long digits, int decimals, const std::string& separator);
  std::string OddText(const std::string& separator);

  std::mt19937_64 random_;
};

}  // namespace reference
