#include "engine/routines/routine_scheduler.hpp"

#include <algorithm>
#include <new>

#include "engine/core/time.hpp"

namespace engine {

namespace {
// Routine frames by size, in steps of kFrameStep bytes up to kPooledFrameSize; a few
// of each size are kept (a sanitizer build keeps none, so it sees every frame's end).
constexpr size_t kFrameStep = 64;
constexpr size_t kPooledFrameSize = 4096;
constexpr size_t kKeptPerSize = 64;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

struct FramePool {
    struct Free {
        Free* next;
    };
    Free* lists[kPooledFrameSize / kFrameStep] = {};
    size_t counts[kPooledFrameSize / kFrameStep] = {};
};
size_t SizeClass(size_t size) { return (size + kFrameStep - 1) / kFrameStep - 1; }
// The small sizes (most routines) start with frames of their own, so a burst of more
// routines than ever before (sweets collected by the dozen) takes them from the pool.
constexpr size_t kPrefilledFrameSize = 512;
constexpr size_t kPrefilledPerSize = 32;
FramePool* NewFramePool() {
    auto* pool = new FramePool;
    if (!kPoolFrames) return pool;
    for (size_t c = 0; c < kPrefilledFrameSize / kFrameStep; ++c) {
        for (size_t i = 0; i < kPrefilledPerSize; ++i) {
            pool->lists[c] = new (::operator new((c + 1) * kFrameStep)) FramePool::Free{pool->lists[c]};
            ++pool->counts[c];
        }
    }
    return pool;
}
// Never destroyed: frames may end during static destruction, after thread-locals.
FramePool& Frames() {
    thread_local FramePool* pool = NewFramePool();
    return *pool;
}
}  // namespace

void* Routine::promise_type::operator new(size_t size) {
    if (!kPoolFrames || size == 0 || size > kPooledFrameSize) return ::operator new(size);
    size_t c = SizeClass(size);
    FramePool& pool = Frames();
    if (FramePool::Free* f = pool.lists[c]) {
        pool.lists[c] = f->next;
        --pool.counts[c];
        return f;
    }
    return ::operator new((c + 1) * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, size_t size) noexcept {
    if (!frame) return;
    if (!kPoolFrames || size == 0 || size > kPooledFrameSize) {
        ::operator delete(frame);
        return;
    }
    size_t c = SizeClass(size);
    FramePool& pool = Frames();
    if (pool.counts[c] >= kKeptPerSize) {
        ::operator delete(frame);
        return;
    }
    pool.lists[c] = new (frame) FramePool::Free{pool.lists[c]};
    ++pool.counts[c];
}

// Room for the routines a busy scene runs at once (a burst of sparkles fading), made
// at start, so that a frame with more of them than ever before allocates nothing.
RoutineScheduler::RoutineScheduler() {
    constexpr size_t kRoom = 256;
    entries_.reserve(kRoom);
    dead_.reserve(kRoom);
    spare_.reserve(kRoom);
    for (size_t i = 0; i < kRoom / 4; ++i) spare_.push_back(std::make_unique<Entry>());
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

std::unique_ptr<RoutineScheduler::Entry> RoutineScheduler::NewEntry() {
    if (spare_.empty()) return std::make_unique<Entry>();
    auto entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = Entry{};
    return entry;
}

RoutineHandle RoutineScheduler::Start(OwnerId owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto entry = NewEntry();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->handle = routine.Release();
    RoutineId id = entry->id;
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    Step(*e);
    return {id};
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    // Entries stay in start order, so ids are sorted.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const std::unique_ptr<Entry>& e, RoutineId v) { return e->id < v; });
    return (it != entries_.end() && (*it)->id == id) ? it->get() : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

// Entries live on the heap, so starting routines (which moves the list) leaves
// them in place, and a collection keeps the running ones.
void RoutineScheduler::Step(Entry& e) {
    if (e.stopped || e.running) return;
    auto handle = e.handle;
    e.running = true;
    handle.resume();
    e.running = false;
    if (e.stopped) return;
    auto& promise = handle.promise();
    if (handle.done()) {
        e.stopped = true;
        anyStopped_ = true;
        if (e.parent) {
            if (Entry* parent = Find(e.parent)) Step(*parent);  // the awaiting routine goes on in the same frame
        }
        return;
    }
    e.waitFrame = Time::frameCount();
    e.waitSetAtEndOfFrame = inEndOfFramePhase_;
    if (auto* s = std::get_if<WaitForSeconds>(&promise.wait)) {
        e.waitUntilTime = Time::time() + s->seconds;
    } else if (auto* r = std::get_if<WaitForSecondsRealtime>(&promise.wait)) {
        e.waitUntilTime = Time::realtimeSinceStartup() + r->seconds;
    }
    if (promise.pendingChild) {
        Routine child = std::move(*promise.pendingChild);
        promise.pendingChild.reset();
        auto childEntry = NewEntry();
        childEntry->id = nextId_++;
        childEntry->owner = e.owner;
        childEntry->parent = e.id;
        childEntry->handle = child.Release();
        Entry& c = *childEntry;
        promise.wait = detail::WaitForChild{c.id};
        entries_.push_back(std::move(childEntry));
        Step(c);
    }
}

bool RoutineScheduler::Ready(Entry& e, Phase phase) const {
    const auto& wait = e.handle.promise().wait;
    int64_t frame = Time::frameCount();
    if (phase == Phase::EndOfFrame) {
        if (!std::holds_alternative<WaitForEndOfFrame>(wait)) return false;
        return e.waitFrame < frame || !e.waitSetAtEndOfFrame;
    }
    if (e.waitFrame >= frame) return false;  // a wait begun this frame ends in a later one
    return std::visit(
        [&](const auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitForEndOfFrame> || std::is_same_v<W, detail::WaitForChild>) {
                return false;
            } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
                return Time::time() >= e.waitUntilTime;
            } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                return Time::realtimeSinceStartup() >= e.waitUntilTime;
            } else if constexpr (std::is_same_v<W, WaitUntil>) {
                return w.condition();
            } else if constexpr (std::is_same_v<W, WaitWhile>) {
                return !w.condition();
            } else if constexpr (std::is_same_v<W, WaitForRequest>) {
                return !w.request || w.request->IsDone();
            } else {
                return true;  // next frame
            }
        },
        wait);
}

void RoutineScheduler::Resume(Phase phase) {
    inEndOfFramePhase_ = phase == Phase::EndOfFrame;
    // Routines started during this pass already ran their first step.
    RoutineId last = nextId_ - 1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->id > last) break;
        if (e->stopped || e->running) continue;
        if (Ready(*e, phase)) Step(*e);
    }
    inEndOfFramePhase_ = false;
    Collect();
}

void RoutineScheduler::ResumeFrame() { Resume(Phase::Frame); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(Phase::EndOfFrame); }

void RoutineScheduler::StopTree(RoutineId id) {
    Entry* e = Find(id);
    if (!e || e->stopped) return;
    e->stopped = true;
    anyStopped_ = true;
    for (auto& other : entries_) {
        if (other->parent == id) StopTree(other->id);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) { StopTree(handle.id); }

void RoutineScheduler::StopAll(OwnerId owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->owner == owner) StopTree(entries_[i]->id);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    return e && !e->stopped;
}

size_t RoutineScheduler::RunningCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

size_t RoutineScheduler::RunningCount(OwnerId owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [owner](const auto& e) { return !e->stopped && e->owner == owner; });
}

void RoutineScheduler::Collect() {
    // The ended entries leave the list in order; the lists keep their room, so a
    // frame in which routines end allocates nothing.
    if (!anyStopped_) return;
    anyStopped_ = false;
    std::vector<std::unique_ptr<Entry>> dead;
    dead.swap(dead_);  // a Collect from a destructor below gets a list of its own
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->stopped && !entries_[i]->running) {
            dead.push_back(std::move(entries_[i]));
        } else {
            if (entries_[i]->stopped) anyStopped_ = true;  // still running: the next collection takes it
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    }
    entries_.resize(kept);
    // Destroying a frame runs destructors of its locals, which may stop routines.
    for (auto& d : dead) d->handle.destroy();
    constexpr size_t kSpareEntries = 256;
    for (auto& d : dead) {
        if (spare_.size() < kSpareEntries) spare_.push_back(std::move(d));
    }
    dead.clear();
    if (dead.capacity() > dead_.capacity()) dead.swap(dead_);
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) e->stopped = true;
    anyStopped_ = true;
    Collect();
}

}  // namespace engine
