/*
 * Replaces the global operator new and delete to count allocations and, while tracing is on, to
 * tally them by call stack. Record finds the current stack in a fixed table or adds it; PrintTrace
 * lists the table with the busiest stack first and then empties it. Under the address sanitizer
 * the replacements are left out and the count reads 0.
 */
#include "alloc/counting_new.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Kept in fixed room: the tracer must not allocate through what it watches.
struct Stack {
    void* frames[16];
    int depth;
    size_t count;
};
constexpr int kMaxStacks = 2048;
Stack g_stacks[kMaxStacks];
int g_stackCount = 0;
bool g_tracing = false;

#if !defined(__SANITIZE_ADDRESS__)
size_t g_allocations = 0;
bool g_inTracer = false;

// Kept out of line so that it has a frame of its own, as PrintTrace skips exactly two frames.
__attribute__((noinline)) void Record() {
    // backtrace may itself allocate; the flag keeps operator new from entering Record again.
    g_inTracer = true;
    Stack s{};
    s.depth = backtrace(s.frames, 16);
    int i = 0;
    for (; i < g_stackCount; ++i) {
        if (g_stacks[i].depth == s.depth && std::equal(s.frames, s.frames + s.depth, g_stacks[i].frames)) break;
    }
    if (i < g_stackCount) {
        ++g_stacks[i].count;
    } else if (g_stackCount < kMaxStacks) {
        // Once the table is full a new stack is dropped, while those already in it go on counting.
        s.count = 1;
        g_stacks[g_stackCount++] = s;
    }
    g_inTracer = false;
}
#endif

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(size_t size) {
    ++g_allocations;
    if (g_tracing && !g_inTracer) Record();
    // malloc(0) may return null, which would pass for running out of memory, so at least one byte
    // is asked for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif

namespace alloc_counting {

size_t Allocations() {
#if defined(__SANITIZE_ADDRESS__)
    return 0;
#else
    return g_allocations;
#endif
}

void SetTracing(bool on) {
    // The environment is read once, at the first call; a later change to it has no effect.
    static const bool wanted = std::getenv("CRANKY_ALLOC_TRACE") != nullptr;
    g_tracing = on && wanted;
}

void PrintTrace() {
    bool was = g_tracing;
    // Off while printing, so that allocations made on the way do not alter the table being read.
    g_tracing = false;
    std::sort(g_stacks, g_stacks + g_stackCount, [](const Stack& a, const Stack& b) { return a.count > b.count; });
    for (int i = 0; i < g_stackCount; ++i) {
        std::fprintf(stderr, "== %zu allocations\n", g_stacks[i].count);
        // Frame 0 is in Record, 1 in operator new.
        for (int k = 2; k < g_stacks[i].depth; ++k) {
            Dl_info info{};
            char* readable = nullptr;
            const char* name = "?";
            if (dladdr(g_stacks[i].frames[k], &info) && info.dli_sname) {
                int status = 0;
                // Returns a malloc'd string, freed below, or null for a name that is not a mangled
                // C++ one, which is then printed as it is.
                readable = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
                name = readable ? readable : info.dli_sname;
            }
            // A frame holds the return address, just past the call; one less falls within the call
            // itself, so a lookup finds the calling line.
            auto offset = static_cast<unsigned long>(static_cast<char*>(g_stacks[i].frames[k]) -
                                                     static_cast<char*>(info.dli_fbase) - 1);
            std::fprintf(stderr, "   %.160s @%lx\n", name, offset);
            std::free(readable);
        }
    }
    g_stackCount = 0;
    g_tracing = was;
}

}  // namespace alloc_counting
