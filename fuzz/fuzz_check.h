// A failed property in a fuzz target: say which and abort, so that both
// libFuzzer and the standalone driver report the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#define TQ_FUZZ_CHECK(condition)                                                            \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)
