#pragma once
// Lists for the copies a walk takes so that what it calls may change the original
// (children, handlers): one list per depth of nesting, kept from one walk to the
// next, so a walk allocates nothing once they have grown.
//
//   static ScratchLists<Transform*> copies;
//   auto copy = copies.Take();
//   copy.list.assign(children.begin(), children.end());
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <typename T>
class ScratchLists {
public:
    class Lease {
    public:
        std::vector<T>& list;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            list.clear();
            --owner_.depth_;
        }

    private:
        friend class ScratchLists;
        Lease(ScratchLists& owner, std::vector<T>& l) : list(l), owner_(owner) {}
        ScratchLists& owner_;
    };

    // An empty list no walk further out is using; given back when the lease ends.
    Lease Take() {
        if (lists_.size() <= depth_) lists_.emplace_back();  // a deque keeps the others in place
        std::vector<T>& l = lists_[depth_++];
        l.clear();
        return Lease(*this, l);
    }

private:
    std::deque<std::vector<T>> lists_;
    size_t depth_ = 0;
};

}  // namespace engine
