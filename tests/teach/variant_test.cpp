// Variant codes: written and read back, refused with a reason, and naming the system that the
// worksheet printed them on.
#include <gtest/gtest.h>

#include "teach/variant.h"

namespace {

using numtext::kComma;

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
    ASSERT_TRUE(parsed) << c.code << ": " << error;
    EXPECT_TRUE(*parsed == c.variant) << c.code;
  }
  std::string error;
  EXPECT_TRUE(teach::ParseVariantCode(" 2026-4-d1\t", error));
  // A default written out is the same variant.
  EXPECT_TRUE(*teach::ParseVariantCode("2026-4-d2-r10", error) == *teach::ParseVariantCode("2026-4", error));
  EXPECT_TRUE(*teach::ParseVariantCode("2026-4-n3-d1", error) == *teach::ParseVariantCode("2026-4-d1", error));
}

TEST(Variant, BadCodesSayWhy) {
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"2026", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"2026-", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"-4", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"+2026-4", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"20x6-4", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"18446744073709551616-1", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"2026-04", "a variant code is SEED-TASK, such as 2026-4 or 2026-4-d1-r1"},
      {"2026-0", "task 0 is not from 1 to 4000"},
      {"2026-4001", "task 4001 is not from 1 to 4000"},
      {"2026-5001-n2", "task 5001 is not from 1 to 5000 (the tasks of a code of 2 equations)"},
      {"79-10000-n9-d4-r1000", "task 10000 is not from 1 to 120 (the tasks of a code of 9 equations)"},
      {"2026-601-n6", "task 601 is not from 1 to 600 (the tasks of a code of 6 equations)"},
      {"2026-4-d5", "the decimals of a variant code must be from 0 to 4"},
      {"2026-4-r0", "the range of a variant code must be from 1 to 1000"},
      {"2026-4-d", "the decimals of a variant code must be from 0 to 4"},
      {"2026-4-r1-d1", "'d1' in a variant code is not a setting n (equations), d (decimals) or r (range) in that order"},
      {"2026-4-d1-d1", "'d1' in a variant code is not a setting n (equations), d (decimals) or r (range) in that order"},
      {"2026-4-x1", "'x1' in a variant code is not a setting n (equations), d (decimals) or r (range) in that order"},
      {"2026-4-", "'' in a variant code is not a setting n (equations), d (decimals) or r (range) in that order"},
      {"2026-4-n1", "the equations of a variant code must be from 2 to 9"},
      {"2026-4-n10", "the equations of a variant code must be from 2 to 9"},
      {"2026-4-n04", "the equations of a variant code must be from 2 to 9"},
      {"2026-4-d1-n4", "'n4' in a variant code is not a setting n (equations), d (decimals) or r (range) in that order"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(teach::ParseVariantCode(c.code, error)) << c.code;
    EXPECT_EQ(error, c.error) << c.code;
  }
}

TEST(Variant, NamesTheTaskOfItsSeed) {
  teach::GenerateOptions options;
  options.count = 6;
  options.seed = 2026;
  options.decimals = 1;
  options.range = 3;
  std::string error;
  const auto systems = teach::GenerateSystems(options, error);
  ASSERT_EQ(systems.size(), 6u) << error;
  for (int task : {1, 4, 6}) {
    const auto system = teach::VariantSystem({2026, task, 1, 3}, kComma, error);
    ASSERT_TRUE(system) << error;
    EXPECT_EQ(system->fields, systems[static_cast<std::size_t>(task - 1)].fields) << task;
  }
  // Another separator writes the same numbers.
  const auto dotted = teach::VariantSystem({2026, 4, 1, 3}, numtext::DecimalSeparator('.'), error);
  ASSERT_TRUE(dotted);
  for (std::size_t k = 0; k < 12; ++k) {
    std::string text = systems[3].fields[k];
    for (char& c : text)
      if (c == ',') c = '.';
    EXPECT_EQ(dotted->fields[k], text);
  }
}

// A sized code names task n of `generate --size N` with its settings, and the system has that
// many equations.
TEST(Variant, NamesTheSystemOfItsSize) {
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
    const auto variant = teach::ParseVariantCode("2026-3-n" + std::to_string(equations) + "-r3", error);
    ASSERT_TRUE(variant) << error;
    const auto system = teach::VariantSystem(*variant, kComma, error);
    ASSERT_TRUE(system) << error;
    EXPECT_EQ(system->equations, equations);
    EXPECT_EQ(system->FieldList().size(), static_cast<std::size_t>(equations * (equations + 1)));
    EXPECT_EQ(system->FieldList(), systems[2].FieldList());
    EXPECT_EQ(system->Solution(), systems[2].Solution());
  }
}

}  // namespace
