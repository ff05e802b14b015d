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
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

namespace engine {

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds { float seconds; };          // game time: stops while the time scale is 0
struct WaitForSecondsRealtime { float seconds; };  // real time
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

// Something that completes later (a file request, an advert). Waited on by pointer.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};
struct WaitForRequest { std::shared_ptr<const AsyncOperation> request; };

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
