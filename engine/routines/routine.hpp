#pragma once
// Routines: C++20 coroutines that the scheduler resumes once per frame until
// their next wait. A routine belongs to an owner object and ends with it.
//
//   engine::Routine Preloader::IStartUp() {
//       co_await GameConstants::waitForOneSecondReal;
//       co_await engine::WaitUntil{[this] { return ready; }};
//   }
//
// Write routines as member functions or free functions that take what they need
// by value: a coroutine lambda's captures die with the lambda object.
#include <coroutine>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

namespace engine {

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds { float seconds; };          // game time: stops while the time scale is 0
struct WaitForSecondsRealtime { float seconds; };  // real time
// The condition of WaitUntil / WaitWhile. It is stored inline and must be trivially
// copyable: g++ 12 destroys the temporaries of a co_await expression twice, so a
// wait must own nothing (capture `this`, references and plain values only).
class WaitCondition {
public:
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, WaitCondition>)
    WaitCondition(F f) {  // NOLINT: converting on purpose, `WaitUntil{[this] {...}}`
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "a wait condition may capture only this, references and plain values");
        static_assert(sizeof(F) <= kSize && alignof(F) <= alignof(std::max_align_t), "capture less");
        std::memcpy(storage_, static_cast<const void*>(&f), sizeof(F));
        invoke_ = [](const void* p) -> bool { return (*static_cast<const F*>(p))(); };
    }
    bool operator()() const { return invoke_(storage_); }

private:
    static constexpr size_t kSize = 64;
    alignas(std::max_align_t) unsigned char storage_[kSize];
    bool (*invoke_)(const void*);
};

struct WaitUntil { WaitCondition condition; };
struct WaitWhile { WaitCondition condition; };

// Something that completes later (a file request, an advert). Waited on by plain
// pointer, for the reason above: the routine keeps the request alive in a local.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};
struct WaitForRequest { const AsyncOperation* request; };

using RoutineId = uint64_t;

class Routine;

namespace detail {
struct WaitForChild { RoutineId child; };
using Wait = std::variant<std::monostate, WaitForNextFrame, WaitForEndOfFrame, WaitForSeconds,
                          WaitForSecondsRealtime, WaitUntil, WaitWhile, WaitForRequest, WaitForChild>;

template <typename W>
struct Awaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::Wait wait;
        // A routine awaiting another routine hands it over to the scheduler here.
        std::unique_ptr<Routine> pendingChild;

        // Frames of ended routines are kept for new ones of about the same size, so
        // starting a routine in a steady frame allocates nothing.
        static void* operator new(size_t size);
        static void operator delete(void* frame, size_t size) noexcept;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        template <typename W>
        std::suspend_always await_transform(const W& w) {
            wait = w;
            return {};
        }
        std::suspend_always await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    std::coroutine_handle<promise_type> handle_;
};

inline std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    pendingChild = std::make_unique<Routine>(std::move(child));
    return {};
}

// A started routine: ask the scheduler whether it still runs, or stop it.
struct RoutineHandle {
    RoutineId id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
