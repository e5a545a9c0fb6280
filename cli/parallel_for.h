// Runs work(i) for i = 0 … count − 1 on up to `threads` threads (the caller's among them) and
// returns when all are done. The systems of a batch are independent, and the number core keeps
// no shared state: each thread has its own floating-point environment, set up as at start-up.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "numtext/faults.h"

namespace cli {

// Below this many items per thread, starting a thread costs more than it saves.
inline constexpr std::size_t kMinItemsPerThread = 64;

template <typename Work>
void ParallelFor(std::size_t count, unsigned threads, Work&& work) {
  const std::size_t useful = std::max<std::size_t>(1, count / kMinItemsPerThread);
  const std::size_t helpers = std::min<std::size_t>(threads, useful) - 1;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A WebAssembly build without threads: everything on the caller's thread.
  for (std::size_t i = 0; i < count; ++i) work(i);
  (void)helpers;
#else
  if (helpers == 0) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }

  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto drain = [&] {
    try {
      for (std::size_t i = next++; i < count; i = next++) work(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureLock);
      if (!failure) failure = std::current_exception();
      next = count;  // the others stop too
    }
  };
  {
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t)
      pool.emplace_back([&] {
        numtext::ResetFloatingPoint();
        drain();
      });
    drain();
  }  // joined here
  if (failure) std::rethrow_exception(failure);
#endif
}

}  // namespace cli
