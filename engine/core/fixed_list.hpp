#pragma once
// A list of at most N values kept in place: for small per-frame results (a
// collider's shapes, a fixture key) that should not allocate.
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace engine {

template <typename T, size_t N>
class FixedList {
public:
    FixedList() = default;
    FixedList(std::initializer_list<T> values) {
        for (const T& v : values) push_back(v);
    }
    // Values past the capacity are dropped (callers size N for their worst case).
    void push_back(const T& v) {
        if (count_ < N) items_[count_++] = v;
    }
    void clear() { count_ = 0; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + count_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + count_; }

private:
    std::array<T, N> items_{};
    size_t count_ = 0;
};

}  // namespace engine
