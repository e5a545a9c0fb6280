// A failed property in a fuzz target: say which, then abort, which libFuzzer reports as a crash
// and saves the input for.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace fuzzcheck

#define FUZZ_CHECK(condition)                                            \
  do {                                                                   \
    if (!(condition)) ::fuzzcheck::Fail(#condition, __FILE__, __LINE__); \
  } while (0)
