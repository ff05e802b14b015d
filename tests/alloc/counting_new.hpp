#pragma once
// The allocation test program replaces operator new with one that counts every call
// (the engine's and the game's own code and the standard library's containers and
// strings; SDL and Box2D use malloc).
#include <cstddef>

namespace alloc_counting {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCounting = false;  // the sanitizer keeps its own operator new
#else
constexpr bool kCounting = true;
#endif

// Calls of operator new so far in this process (0 when not counting).
size_t Allocations();

// With CRANKY_ALLOC_TRACE set in the environment, the call stacks of the allocations
// made while tracing is on are kept, and PrintTrace writes them to stderr, the most
// frequent first (symbolise the addresses with addr2line -f -C -i -e alloc_tests).
void SetTracing(bool on);
void PrintTrace();

}  // namespace alloc_counting
