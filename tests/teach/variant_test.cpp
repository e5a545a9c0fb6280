// Variant codes: written and read back, refused with a reason, and naming the system that the
// worksheet printed them on.
#include <gtest/gtest.h>

#include "teach/variant.h"

namespace {

using numtext::kComma;

// Each case is checked both ways: VariantCode must write exactly this code, and ParseVariantCode
// must read it back to an equal variant. The fields are series, task, decimals (d), range (r) and,
// when a fifth is given, equations (n). A code leaves out d2, r10 and three equations, so {2026,
// 4, 2, 10} writes as plain "2026-4" and {7, 12, 2, 300} keeps only "-r300".
TEST(Variant, CodesRoundTrip) {
  const struct {
    teach::Variant variant;
    const char* code;
  } cases[] = {
      {{2026, 4, 2, 10}, "2026-4"},
      {{2026, 4, 1, 1}, "2026-4-d1-r1"},
      {{7, 12, 2, 300}, "7-12-r300"},
      {{0, 1, 0, 10}, "0-1-d0"},
      {{UINT64_MAX, 4000, 4, 1000}, "18446744073709551615-4000-d4-r1000"},
      // The last task of each size.
      {{2026, 5000, 2, 10, 2}, "2026-5000-n2"},
      {{2026, 120, 4, 1000, 9}, "2026-120-n9-d4-r1000"},
      // The number of equations first, left out for three.
      {{2026, 4, 2, 10, 4}, "2026-4-n4"},
      {{2026, 4, 1, 1, 4}, "2026-4-n4-d1-r1"},
      {{7, 12, 2, 300, 2}, "7-12-n2-r300"},
      {{9, 1, 0, 10, 9}, "9-1-n9-d0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(teach::VariantCode(c.variant), c.code);
    std::string error;
    const auto parsed = teach::ParseVariantCode(c.code, error);
    // ASSERT rather than EXPECT, because `*parsed` is dereferenced on the next line.
    ASSERT_TRUE(parsed) << c.code << ": " << error;
    EXPECT_TRUE(*parsed == c.variant) << c.code;
  }
  std::string error;
  // Blanks and a tab around the code are accepted.
  EXPECT_TRUE(teach::ParseVariantCode(" 2026-4-d1\t", error));
  // A default written out is the same variant.
  EXPECT_TRUE(*teach::ParseVariantCode("2026-4-d2-r10", error) == *teach::ParseVariantCode("2026-4", error));
  // Three equations is the default count, so "n3" written out changes nothing. Both sides are
  // dereferenced unchecked, so this line relies on both codes parsing.
  EXPECT_TRUE(*teach::ParseVariantCode("2026-4-n3-d1", error) == *teach::ParseVariantCode("2026-4-d1", error));
}

// Each code must be refused with exactly this Russian message. Every malformed form gets one
// shared message: a sign, a leading zero, a non-digit, a missing part, or a series one above
// UINT64_MAX. An out-of-range task names the limit for its equation count: 4000 for three, 5000
// for two, 600 for six, 120 for nine. A setting that is repeated, unknown or out of the n, d, r
// order is quoted back. A bare "d" or an "n04" is reported as a range error.
TEST(Variant, BadCodesSayWhy) {
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"2026", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"2026-", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"-4", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"+2026-4", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"20x6-4", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"18446744073709551616-1", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"2026-04", "код варианта пишется как СЕРИЯ-ЗАДАНИЕ, например 2026-4 или 2026-4-d1-r1"},
      {"2026-0", "задание 0 не от 1 до 4000"},
      {"2026-4001", "задание 4001 не от 1 до 4000"},
      {"2026-5001-n2", "задание 5001 не от 1 до 5000 (задания кода для уравнений: 2)"},
      {"79-10000-n9-d4-r1000", "задание 10000 не от 1 до 120 (задания кода для уравнений: 9)"},
      {"2026-601-n6", "задание 601 не от 1 до 600 (задания кода для уравнений: 6)"},
      {"2026-4-d5", "в коде варианта число знаков после запятой — от 0 до 4"},
      {"2026-4-r0", "в коде варианта размах — от 1 до 1000"},
      {"2026-4-d", "в коде варианта число знаков после запятой — от 0 до 4"},
      {"2026-4-r1-d1", "«d1» в коде варианта — не настройка n (уравнения), d (знаки) или r (размах) в этом порядке"},
      {"2026-4-d1-d1", "«d1» в коде варианта — не настройка n (уравнения), d (знаки) или r (размах) в этом порядке"},
      {"2026-4-x1", "«x1» в коде варианта — не настройка n (уравнения), d (знаки) или r (размах) в этом порядке"},
      {"2026-4-", "«» в коде варианта — не настройка n (уравнения), d (знаки) или r (размах) в этом порядке"},
      {"2026-4-n1", "в коде варианта число уравнений — от 2 до 9"},
      {"2026-4-n10", "в коде варианта число уравнений — от 2 до 9"},
      {"2026-4-n04", "в коде варианта число уравнений — от 2 до 9"},
      {"2026-4-d1-n4", "«n4» в коде варианта — не настройка n (уравнения), d (знаки) или r (размах) в этом порядке"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The error text is checked even after a refusal, so a parser that fails without setting it
    // also fails here.
    EXPECT_FALSE(teach::ParseVariantCode(c.code, error)) << c.code;
    EXPECT_EQ(error, c.error) << c.code;
  }
}

// Generating six tasks from one seed, decimals and range must give, for task k, the same fields as
// VariantSystem gives for that variant. Tasks are 1-based, so task k is systems[k - 1].
TEST(Variant, NamesTheTaskOfItsSeed) {
  teach::GenerateOptions options;
  options.count = 6;
  options.seed = 2026;
  options.decimals = 1;
  options.range = 3;
  std::string error;
  const auto systems = teach::GenerateSystems(options, error);
  // Six systems are needed so that index task - 1 is in range for task 6.
  ASSERT_EQ(systems.size(), 6u) << error;
  for (int task : {1, 4, 6}) {
    // {2026, task, 1, 3} matches the options' seed, decimals 1 and range 3. The equation count is
    // left unset on both sides.
    const auto system = teach::VariantSystem({2026, task, 1, 3}, kComma, error);
    ASSERT_TRUE(system) << error;
    EXPECT_EQ(system->fields, systems[static_cast<std::size_t>(task - 1)].fields) << task;
  }
  // Another separator writes the same numbers.
  const auto dotted = teach::VariantSystem({2026, 4, 1, 3}, numtext::DecimalSeparator('.'), error);
  ASSERT_TRUE(dotted);
  for (std::size_t k = 0; k < 12; ++k) {
    std::string text = systems[3].fields[k];
    // The point-separated system must differ from the comma one only in its separator: each ','
    // becomes '.', and nothing else changes.
    for (char& c : text)
      if (c == ',') c = '.';
    EXPECT_EQ(dotted->fields[k], text);
  }
}

// A sized code names task n of `generate --size N` with its settings, and the system has that
// many equations.
TEST(Variant, NamesTheSystemOfItsSize) {
  // For each size N, code "2026-3-nN-r3" must name task 3 of a generated run of that size. Its
  // field count is N·(N + 1): 6 for two equations, 90 for nine.
  for (const int equations : {2, 4, 9}) {
    SCOPED_TRACE(equations);
    teach::GenerateOptions options;
    options.count = 3;
    options.seed = 2026;
    options.range = 3;
    options.equations = equations;
    std::string error;
    const auto systems = teach::GenerateSystems(options, error);
    ASSERT_EQ(systems.size(), 3u) << error;
    // Decimals are left unset in both the options and the code.
    const auto variant = teach::ParseVariantCode("2026-3-n" + std::to_string(equations) + "-r3", error);
    ASSERT_TRUE(variant) << error;
    const auto system = teach::VariantSystem(*variant, kComma, error);
    ASSERT_TRUE(system) << error;
    EXPECT_EQ(system->equations, equations);
    EXPECT_EQ(system->FieldList().size(), static_cast<std::size_t>(equations * (equations + 1)));
    // Task 3 is systems[2]; both the field list and the solution must match.
    EXPECT_EQ(system->FieldList(), systems[2].FieldList());
    EXPECT_EQ(system->Solution(), systems[2].Solution());
  }
}

}  // namespace
