/*
 * Draws random systems of equations as field texts, row by row, from a seeded generator, in
 * several kinds that shape the numbers: two-decimal values, integers, near-singular rows, wide
 * exponents, ties in the last digit, unusual texts and values near the double range. The
 * n-equation Next does all the drawing. The three-equation Next calls it with n = 3 and moves its
 * twelve fields into the fixed array. Decimal turns a scaled integer into text with the system's
 * separator, and every kind builds its texts with it.
 */
#include "tests/reference/random_systems.h"

namespace reference {

// The name is used in the test names and in the summary lines; "?" comes only from a value outside
// the listed kinds.
const char* KindName(SystemKind kind) {
  switch (kind) {
    case SystemKind::kStudent:
      return "student";
    case SystemKind::kInteger:
      return "integer";
    case SystemKind::kNearSingular:
      return "near-singular";
    case SystemKind::kWideRange:
      return "wide-range";
    case SystemKind::kTies:
      return "ties";
    case SystemKind::kOddText:
      return "odd-text";
    case SystemKind::kOverflow:
      return "overflow";
  }
  return "?";
}

// Writes digits scaled down by 10^decimals. Example: Decimal(-5, 2, ",") gives the magnitude "5",
// pads it to "005", puts the separator one place from the left for "0,05", and returns "-0,05".
// With 0 decimals no separator is written.
std::string SystemGenerator::Decimal(long long digits, int decimals, const std::string& separator) {
  std::string magnitude = std::to_string(digits < 0 ? -digits : digits);
  if (decimals > 0) {
    // Padding keeps at least one digit before the separator.
    if (magnitude.size() <= static_cast<std::size_t>(decimals))
      magnitude.insert(0, static_cast<std::size_t>(decimals) + 1 - magnitude.size(), '0');
    magnitude.insert(magnitude.size() - static_cast<std::size_t>(decimals), separator);
  }
  return (digits < 0 ? "-" : "") + magnitude;
}

std::string SystemGenerator::OddText(const std::string& separator) {
  static const char* const kRefused[] = {"1.5", "1,2,3", "-", "- 1", "\t1", "E5", "INF", "NAN", "1E5000", "1 2", "+"};
  switch (Below(12)) {
    case 0:  // one field in about fifty refused, so that most systems still reach the solve
      if (Below(4) == 0) return kRefused[Below(std::size(kRefused))];
      return Decimal(Between(-999, 999), 2, separator);
    case 1:
      // A two-decimal value with at least one leading space and possibly trailing ones.
      return std::string(Below(3) + 1, ' ') + Decimal(Between(-999, 999), 2, separator) + std::string(Below(3), ' ');
    case 2:
      return "+" + Decimal(Between(1, 999), 2, separator);
    case 3:
      // Two minus signs before the value.
      return "--" + Decimal(Between(1, 999), 2, separator);
    case 4:
      // Two extra leading zeros: Decimal(7, 1, ",") is "0,7", so the field is "000,7".
      return "00" + Decimal(Between(1, 999), 1, separator);
    case 5:
      // A separator with no digits after it; the next case has none before it.
      return std::to_string(Between(1, 99)) + separator;
    case 6:
      return separator + std::to_string(Between(1, 99));
    case 7:
      // An exponent mark with no exponent digits.
      return Decimal(Between(-999, 999), 2, separator) + (Below(2) != 0 ? "E" : "e-");
    case 8:
      // An explicit plus sign and leading zeros in the exponent.
      return Decimal(Between(-999, 999), 2, separator) + "E+00" + std::to_string(Below(3));
    case 9:
      // Trailing zeros after four decimals, making eight decimals in all.
      return Decimal(Between(-99999, 99999), 4, separator) + "0000";
    case 10:
      // The + binds tighter than ?:, so the field is either "-0" or "0", separator, "0"; neither
      // is the bare "0".
      return Below(2) != 0 ? "-0" : "0" + separator + "0";
    default:
      return Decimal(Between(-999, 999), 2, separator);
  }
}

RandomSystem SystemGenerator::Next(SystemKind kind) {
  // Three equations give 3 × 4 = 12 fields, which is exactly the size of the fixed array.
  RandomSystemOfSize drawn = Next(kind, 3);
  RandomSystem s;
  s.separator = std::move(drawn.separator);
  std::move(drawn.fields.begin(), drawn.fields.end(), s.fields.begin());
  return s;
}

RandomSystemOfSize SystemGenerator::Next(SystemKind kind, int n) {
  RandomSystemOfSize s;
  s.separator = ",";
  auto& f = s.fields;
  // n rows of n coefficients plus one right-hand value each, stored row by row.
  f.resize(static_cast<std::size_t>(n * (n + 1)));
  switch (kind) {
    case SystemKind::kStudent:
      for (auto& text : f) text = Decimal(Between(-999, 999), 2, s.separator);
      break;
    case SystemKind::kInteger:
      for (auto& text : f) {
        // A magnitude limit of 9, 99, 999 or 9999 is drawn separately for each field.
        const long long limit = std::array<long long, 4>{9, 99, 999, 9999}[Below(4)];
        text = Decimal(Between(-limit, limit), 0, s.separator);
      }
      break;
    case SystemKind::kNearSingular: {
      // In hundredths: the last row is the sum of the first two, or the second a multiple of the
      // first, give or take a few units of the last decimal. With two equations the second row
      // is a multiple of the first either way.
      const auto rows = static_cast<std::size_t>(n);
      const auto width = rows + 1;
      std::vector<std::vector<long long>> row(rows, std::vector<long long>(width));
      for (std::size_t j = 0; j < width; ++j)
        for (std::size_t i = 0; i + 1 < rows; ++i) row[i][j] = Between(-999, 999);
      const bool secondIsMultiple = Below(2) != 0;
      const long long factor = Between(-3, 3);
      for (std::size_t j = 0; j < width; ++j) {
        if (rows == 2) {
          // With two rows, the second is either the first times factor or the first itself, plus a
          // small offset.
          row[1][j] = (secondIsMultiple ? factor : 1) * row[0][j] + Between(-2, 2);
          continue;
        }
        if (secondIsMultiple) row[1][j] = factor * row[0][j] + Between(-2, 2);
        // With three or more rows, the last row is the sum of rows 0 and 1 plus a small offset;
        // any rows in between keep their free values.
        row[rows - 1][j] = row[0][j] + row[1][j] + Between(-2, 2);
      }
      for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < width; ++j) f[width * i + j] = Decimal(row[i][j], 2, s.separator);
      break;
    }
    case SystemKind::kWideRange:
      for (auto& text : f)
        text = Decimal(Between(-99999, 99999), 3, s.separator) + "E" + std::to_string(Between(-12, 12));
      break;
    case SystemKind::kTies:
      for (auto& text : f) {
        switch (Below(4)) {
          case 0:
            // An odd multiple of 5 at the fifth decimal: 12 × 10 + 5 = 125 gives "0,00125", a half
            // in the last digit.
            text = Decimal(Between(-9999, 9999) * 10 + 5, 5, s.separator);
            break;
          case 1:
            // One decimal ending in 5: −3 × 10 + 5 = −25 gives "-2,5".
            text = Decimal(Between(-99, 99) * 10 + 5, 1, s.separator);
            break;
          case 2:
            // Quarters in hundredths: 4 × 100 + 25 × 2 = 450 gives "4,50".
            text = Decimal(Between(-99, 99) * 100 + 25 * Between(1, 3), 2, s.separator);
            break;
          default:
            text = Decimal(Between(-99999, 99999), 4, s.separator);
            break;
        }
      }
      break;
    case SystemKind::kOddText: {
      static const char* const kSeparators[] = {",", ".", "\xD9\xAB"};  // the last: U+066B, two bytes
      // One separator is drawn per system, and every field of that system uses it.
      s.separator = kSeparators[Below(3)];
      for (auto& text : f) text = OddText(s.separator);
      break;
    }
    case SystemKind::kOverflow:
      for (auto& text : f) {
        // Most fields stay ordinary two-decimal values, so the huge or tiny ones stand out.
        if (Below(3) != 0) {
          text = Decimal(Between(-999, 999), 2, s.separator);
          continue;
        }
        // Exponents 295 to 310 straddle the largest double near 1.8E308, and −295 to −330 run past
        // the smallest near 4.9E-324. Example: −42 with 1 decimal and exponent 309 gives
        // "-4,2E309".
        const long long exponent = Below(2) != 0 ? Between(295, 310) : -Between(295, 330);
        text = Decimal(Between(-99, 99), 1, s.separator) + "E" + std::to_string(exponent);
      }
      break;
  }
  return s;
}

}  // namespace reference
