// The scene's per-phase lists are patched as objects and components change; these
// tests hold them to what a walk over every object, in scene order, would call.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "test_support.hpp"

namespace {

using engine::GameObject;

// Where Log writes. SetUp points it at the fixture's trace and TearDown sets it back to null. It
// is a global because AddComponent builds the components without arguments, so they are handed no
// link to the test they run in.
std::vector<std::string>* gPhaseTrace = nullptr;

// With no trace set the call is dropped, so a hook that runs outside a PhaseListTest leaves no
// record.
void Log(const std::string& what) {
    if (gPhaseTrace) gPhaseTrace->push_back(what);
}

// Logs its Start, Update and LateUpdate; runs an action (once) in its Update.
class Probe : public engine::Behaviour<Probe> {
public:
    std::string label = "p";
    std::function<void()> action;
    void Start() override { Log(label + ".S"); }
    void Update() override {
        // Logged before the action runs, so the actor's own update is in the trace even when the
        // action destroys or disables it.
        Log(label + ".U");
        // The exchange empties the member before the call, so later frames find nothing to run.
        // The function being run lives in the local a, not in the Probe, so it stays whole if the
        // action destroys or removes its own component.
        if (auto a = std::exchange(action, nullptr)) a();
    }
    void LateUpdate() override { Log(label + ".L"); }
};

// Objects made in this order: early, actor, later, parent (inactive), and child
// under the parent; each has a Probe named after it. The actor's Probe runs the
// case's action in the second frame.
struct World {
    // Members are initialised in the order they are declared, so the order of these five lines is
    // the order of creation. The expected lists of the cases spell out that order; moving a line
    // here changes them.
    GameObject& early = Make("early");
    GameObject& actor = Make("actor");
    GameObject& later = Make("later");
    GameObject& parent = Make("parent");
    GameObject& child = Make("child");
    World() {
        // Linked after both exist and before the first frame. With the parent then switched off,
        // neither has had its Start when a case begins, which is why switching them on gives
        // parent.S and child.S.
        child.transform().SetParent(&parent.transform());
        parent.SetActive(false);
    }
    static GameObject& Make(const char* name) {
        auto& o = GameObject::Create(name);
        o.AddComponent<Probe>().label = name;
        return o;
    }
    // The object must hold a Probe, as the result is dereferenced unchecked. Where an object has
    // two, the removal case counts on getting the one added first.
    static Probe& ProbeOf(GameObject& o) { return *o.GetComponent<Probe>(); }
};

// One change made in the middle of an Update pass, with the calls expected in that frame and the
// next. The cases fill the fields by position, so their order matters.
struct PassCase {
    const char* name;
    std::function<void(World&)> action;  // runs in the actor's Update
    std::vector<std::string> thisFrame;  // Updates of the frame the action runs in
    std::vector<std::string> nextFrame;  // and of the frame after
    // Last and with a default that does nothing, so that a case which needs no preparation can
    // leave it out.
    std::function<void(World&)> before = [](World&) {};  // runs between the first frame and that one
};

// Found by googletest when it prints a parameter, so that a failure shows the case's sentence.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

// Holds the trace that the components write to. Each test gets a fresh fixture and so an empty
// trace.
class PhaseListTest : public testing_support::HeadlessTest, public ::testing::WithParamInterface<PassCase> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        gPhaseTrace = &trace;
    }
    void TearDown() override {
        // The base is torn down while the trace is still set, so hooks that run during it write to
        // a living vector. The pointer must be cleared before the fixture goes, or it would point
        // at a destroyed member.
        HeadlessTest::TearDown();
        gPhaseTrace = nullptr;
    }
    // The trace's Starts and Updates only (LateUpdates follow the same lists).
    std::vector<std::string> TakeUpdates() {
        std::vector<std::string> out;
        for (auto& t : trace) {
            if (t.ends_with(".U") || t.ends_with(".S")) out.push_back(t);
        }
        // Emptied on each call, so the next call returns just the frames stepped since.
        trace.clear();
        return out;
    }
    std::vector<std::string> trace;
};

// Runs three frames: one to start the objects, one in which the actor's Update makes the change,
// and one to show what the change left behind.
TEST_P(PhaseListTest, ChangesDuringAPassAreCalledAsAWalkOverEveryObjectWould) {
    const PassCase& c = GetParam();
    World w;
    // Uses up the Starts of early, actor and later, so a .S in an expected list belongs to
    // something that first ran because of the case.
    Step();
    c.before(w);
    // Drops the first frame's calls and whatever the preparation logged.
    trace.clear();
    // Captures by reference: w and c both outlive the next Step, in which the actor's Update runs
    // the action and lets go of it.
    World::ProbeOf(w.actor).action = [&] { c.action(w); };
    Step();
    EXPECT_EQ(TakeUpdates(), c.thisFrame) << c.name << ": the frame of the change";
    Step();
    EXPECT_EQ(TakeUpdates(), c.nextFrame) << c.name << ": the frame after";
}

// A frame in which the change makes no difference: the three active roots in order, nothing from
// the inactive parent and child.
const std::vector<std::string> kSteady = {"early.U", "actor.U", "later.U"};

// Test names cannot hold the spaces and commas of the sentences, so the last argument names the
// tests by index: Case0, Case1 and so on.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseListTest,
    ::testing::Values(
        PassCase{"a child switched on under an inactive parent stays out",
                 [](World& w) {
                     // Only the child's own switch goes off and on. Its parent is still inactive,
                     // so the child must not enter the lists at the second call.
                     w.child.SetActive(false);
                     w.child.SetActive(true);
                 },
                 kSteady, kSteady},
        PassCase{"a parent switched on brings its child in, both in the order they were made",
                 [](World& w) { w.parent.SetActive(true); },
                 {"early.U", "actor.U", "later.U", "parent.S", "parent.U", "child.S", "child.U"},
                 {"early.U", "actor.U", "later.U", "parent.U", "child.U"}},
        PassCase{"a child taken from the inactive parent to the root runs at once, in its place",
                 [](World& w) { w.child.transform().SetParent(nullptr); },
                 {"early.U", "actor.U", "later.U", "child.S", "child.U"},
                 {"early.U", "actor.U", "later.U", "child.U"}},
        PassCase{"moved under the inactive parent and back during the pass, an object runs in its place; one "
                 "left there is skipped",
                 [](World& w) {
                     // later goes out and comes back before its turn and still runs once, in its
                     // old place. early has had its call in this frame, so its move shows in the
                     // next one, which begins with actor.U.
                     w.later.transform().SetParent(&w.parent.transform());
                     w.later.transform().SetParent(nullptr);
                     w.early.transform().SetParent(&w.parent.transform());
                 },
                 kSteady, {"actor.U", "later.U"}},
        PassCase{"switched off and on again before its turn, an object keeps its place and runs once",
                 [](World& w) {
                     // Two objects go off and come back with the actor between them in the order.
                     // early has already run and must not run again; later has not and must run
                     // exactly once, not twice for having been put back.
                     w.later.SetActive(false);
                     w.early.SetActive(false);
                     w.later.SetActive(true);
                     w.early.SetActive(true);
                 },
                 kSteady, kSteady},
        PassCase{"a component disabled and enabled again during the pass is called once",
                 [](World& w) {
                     // The same for components, with the actor's own Probe disabled and enabled
                     // while its Update is still on the stack.
                     auto& p = World::ProbeOf(w.later);
                     p.SetEnabled(false);
                     World::ProbeOf(w.actor).SetEnabled(false);
                     p.SetEnabled(true);
                     World::ProbeOf(w.actor).SetEnabled(true);
                 },
                 kSteady, kSteady},
        PassCase{"a component enabled during its own phase runs this frame if later in the order, else next",
                 [](World& w) {
                     // later lies ahead of the actor in the pass, so it is reached in this frame;
                     // early's place has gone by, so it waits. Neither logs a Start, since both
                     // had theirs in the first frame.
                     World::ProbeOf(w.later).SetEnabled(true);
                     World::ProbeOf(w.early).SetEnabled(true);
                 },
                 {"actor.U", "later.U"}, kSteady,
                 [](World& w) {
                     // Both are taken out between frames, so the pass begins with the actor alone.
                     World::ProbeOf(w.early).SetEnabled(false);
                     World::ProbeOf(w.later).SetEnabled(false);
                 }},
        PassCase{"an object destroyed during the pass is not called again, itself included",
                 [](World& w) {
                     // later is destroyed before its turn and logs nothing. The actor's line was
                     // written before its action ran, so it shows once more, and the next frame
                     // has early alone.
                     GameObject::Destroy(&w.later);
                     GameObject::Destroy(&w.actor);
                 },
                 {"early.U", "actor.U"}, {"early.U"}},
        PassCase{"a component added to the object being visited waits; one added later in the order runs",
                 [](World& w) {
                     // Three places relative to the pass. actor2 belongs to the object being
                     // visited and waits; later2 is still ahead, so it starts and updates at once;
                     // early2 is behind and waits. In the next frame each follows the first Probe
                     // of its object.
                     w.actor.AddComponent<Probe>().label = "actor2";
                     w.later.AddComponent<Probe>().label = "later2";
                     w.early.AddComponent<Probe>().label = "early2";
                 },
                 {"early.U", "actor.U", "later.U", "later2.S", "later2.U"},
                 {"early.U", "early2.S", "early2.U", "actor.U", "actor2.S", "actor2.U", "later.U", "later2.U"}},
        PassCase{"a copy made during the pass waits for the next frame and comes last",
                 [](World& w) {
                     // The original has long started, yet the copy must get a Start of its own,
                     // copy.S, in the next frame.
                     auto& copy = GameObject::Instantiate(w.early);
                     // Given its own label so that its calls can be told from the original's.
                     World::ProbeOf(copy).label = "copy";
                 },
                 kSteady, {"early.U", "actor.U", "later.U", "copy.S", "copy.U"}},
        PassCase{"a component removed during the pass leaves the rest of its object in place",
                 [](World& w) {
                     // Added and then left as the object's one Probe: the removal must take out
                     // later.U without losing later2, which still starts in this frame.
                     w.later.AddComponent<Probe>().label = "later2";
                     w.later.RemoveComponent(&World::ProbeOf(w.later));
                 },
                 {"early.U", "actor.U", "later2.S", "later2.U"}, {"early.U", "actor.U", "later2.U"}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return "Case" + std::to_string(info.index); });

// A component without per-frame hooks leaves the lists once started, and comes
// back for neither another Start nor an Update when switched off and on.
class StartOnly : public engine::Behaviour<StartOnly> {
public:
    void Start() override { Log("quiet.S"); }
};

// Has a LateUpdate but no Update, so its Start must come about without an Update to go with it.
class LateOnly : public engine::Behaviour<LateOnly> {
public:
    void Start() override { Log("late.S"); }
    void LateUpdate() override { Log("late.L"); }
};

TEST_F(PhaseListTest, StartRunsOnceForComponentsWithoutAnUpdateAndLateUpdateWaitsForIt) {
    auto& o = GameObject::Create("o");
    o.AddComponent<StartOnly>();
    auto& late = o.AddComponent<LateOnly>();
    // Disabled before its first frame, so its Start is held back and the first Step logs quiet.S
    // alone.
    late.SetEnabled(false);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"quiet.S"}));
    trace.clear();
    late.SetEnabled(true);
    // Off and on again after quiet has started: a second quiet.S in the trace would mean the Start
    // was forgotten.
    o.SetActive(false);
    o.SetActive(true);
    // Over two frames late starts once and then gets its LateUpdate in both, the first in the same
    // frame as the Start.
    Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"late.S", "late.L", "late.L"}));
}

// Counts its calls per phase, for the comparison with a walk over the scene.
class Counted : public engine::Behaviour<Counted> {
public:
    // Tells one component from another in the trace and in the set of started ones, so no two may
    // share an id. It stays 0 until the test gives a number.
    int id = 0;
    void Start() override { Log("S" + std::to_string(id)); }
    void Update() override { Log("U" + std::to_string(id)); }
    void LateUpdate() override { Log("L" + std::to_string(id)); }
    void FixedUpdate() override { Log("F" + std::to_string(id)); }
};
// Without Update and FixedUpdate, so it is expected in the starts and the late calls but not in
// the fixed ones.
class CountedLate : public engine::Behaviour<CountedLate> {
public:
    int id = 0;
    void Start() override { Log("S" + std::to_string(id)); }
    void LateUpdate() override { Log("L" + std::to_string(id)); }
};
class CountedQuiet : public engine::Behaviour<CountedQuiet> {
public:
    int id = 0;
    void Start() override { Log("S" + std::to_string(id)); }
};

// Gives -1 for a component of none of the three kinds. WalkEveryObject does not filter that out
// and would expect S-1 and L-1 of it, so the objects under test must hold these kinds alone.
int IdOf(engine::Component* c) {
    if (auto* a = engine::ComponentAs<Counted>(c)) return a->id;
    if (auto* b = engine::ComponentAs<CountedLate>(c)) return b->id;
    if (auto* q = engine::ComponentAs<CountedQuiet>(c)) return q->id;
    return -1;
}

// What a walk over every object of the loaded scenes calls in each phase.
std::vector<std::string> WalkEveryObject(std::set<int>& started) {
    // Filled side by side in one walk but joined phase by phase, as each phase covers every scene
    // before the next begins. A new Counted 1 followed by a new CountedLate 2 gives F1, S1, U1,
    // S2, L1, L2.
    std::vector<std::string> fixed, update, late;
    std::set<int> startedNow = started;
    for (engine::Scene* s : engine::SceneManager::Instance().LoadedScenes()) {
        for (auto& o : s->objects()) {
            // A destroyed object stays in the scene's list until FlushDestroyed, so it has to be
            // passed over here.
            if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
            for (auto& c : o->components()) {
                // Skipped before the Start is noted, so a component disabled from birth still has
                // its Start to come when it is enabled.
                if (!c->enabled()) continue;
                int id = IdOf(c.get());
                std::string n = std::to_string(id);
                // Does not ask whether the component has started: a new one gets its first
                // FixedUpdate ahead of its Start, because the Start belongs to the update phase.
                if (engine::ComponentAs<Counted>(c.get())) fixed.push_back("F" + n);
                // Each Start comes right before the same component's Update, not in a pass of its
                // own ahead of all the updates.
                if (!startedNow.count(id)) {
                    update.push_back("S" + n);
                    startedNow.insert(id);
                }
                if (engine::ComponentAs<Counted>(c.get())) update.push_back("U" + n);
                if (!engine::ComponentAs<CountedQuiet>(c.get())) late.push_back("L" + n);
            }
        }
    }
    started = startedNow;
    std::vector<std::string> all = fixed;
    all.insert(all.end(), update.begin(), update.end());
    all.insert(all.end(), late.begin(), late.end());
    return all;
}

// Makes random changes between frames, then compares the calls of all three phases with the walk,
// for 300 rounds on the same scene, so that errors in the patched lists can pile up and show.
TEST_F(PhaseListTest, AfterAnyMixOfChangesTheListsCallWhatAWalkOverEveryObjectWould) {
    // A fixed seed, so a failing round comes up again on the next run.
    std::mt19937 rng(16);
    // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap to the largest size_t; hence the
    // checks for empty lists before the calls.
    auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    int nextId = 1;
    std::vector<GameObject*> objects;
    auto addTo = [&](GameObject& o) {
        switch (pick(3)) {
            case 0: o.AddComponent<Counted>().id = nextId++; break;
            case 1: o.AddComponent<CountedLate>().id = nextId++; break;
            default: o.AddComponent<CountedQuiet>().id = nextId++; break;
        }
    };
    for (int i = 0; i < 12; ++i) {
        objects.push_back(&GameObject::Create("o" + std::to_string(i)));
        addTo(*objects.back());
    }
    std::set<int> started;
    for (int round = 0; round < 300; ++round) {
        // Three changes with no phase run between them, so one change can meet the unfinished
        // effects of another.
        for (int change = 0; change < 3 && !objects.empty(); ++change) {
            // The two may be the same object, and either may have been destroyed earlier in this
            // round, since the vector is purged only after the phases.
            GameObject& o = *objects[pick(objects.size())];
            GameObject& other = *objects[pick(objects.size())];
            switch (pick(10)) {
                case 0:
                case 1: o.SetActive(!o.activeSelf()); break;
                case 2: o.transform().SetParent(pick(3) == 0 ? nullptr : &other.transform()); break;
                case 3:
                    if (!o.components().empty()) {
                        auto& c = *o.components()[pick(o.components().size())];
                        c.SetEnabled(!c.enabled());
                    }
                    break;
                case 4: addTo(o); break;
                case 5:
                    if (!o.components().empty() && pick(2) == 0) {
                        o.RemoveComponent(o.components()[pick(o.components().size())].get());
                    }
                    break;
                case 6:
                    // One change in 30 destroys, while one in 10 makes a new object, so the scene
                    // does not soon run dry.
                    if (pick(3) == 0) GameObject::Destroy(&o);
                    break;
                case 7: {
                    auto& copy = GameObject::Instantiate(o, pick(2) ? &other.transform() : nullptr);
                    std::vector<GameObject*> made{&copy};
                    // By index, because the loop appends children to the vector it goes through,
                    // which may move its storage. It reaches the whole copied subtree.
                    for (size_t k = 0; k < made.size(); ++k) {
                        for (auto& c : made[k]->components()) {
                            // New ids for the copied components: with an id already in the started
                            // set, the walk would expect no Start from the copy.
                            if (auto* a = engine::ComponentAs<Counted>(c.get())) a->id = nextId++;
                            if (auto* b = engine::ComponentAs<CountedLate>(c.get())) b->id = nextId++;
                            if (auto* q = engine::ComponentAs<CountedQuiet>(c.get())) q->id = nextId++;
                        }
                        for (auto* t : made[k]->transform().children()) made.push_back(&t->gameObject());
                    }
                    objects.insert(objects.end(), made.begin(), made.end());
                    break;
                }
                case 8:
                    if (pick(4) == 0) o.DontDestroyOnLoad();
                    break;
                default:
                    objects.push_back(&GameObject::Create("n" + std::to_string(round)));
                    addTo(*objects.back());
                    break;
            }
        }
        // Worked out before the phases run. That holds because these components only log and
        // change nothing in the scene. The call also marks as started what the coming Update will
        // start.
        std::vector<std::string> expected = WalkEveryObject(started);
        trace.clear();
        // One loop per phase, so all scenes finish a phase before the next, in the order the walk
        // joins its lists.
        for (engine::Scene* s : engine::SceneManager::Instance().LoadedScenes()) s->FixedUpdate(1.0f / 60.0f);
        for (engine::Scene* s : engine::SceneManager::Instance().LoadedScenes()) s->Update();
        for (engine::Scene* s : engine::SceneManager::Instance().LoadedScenes()) s->LateUpdate();
        // Forgotten before the flush frees them.
        std::erase_if(objects, [](GameObject* o) { return o->IsDestroyed(); });
        for (engine::Scene* s : engine::SceneManager::Instance().LoadedScenes()) s->FlushDestroyed();
        // Stops at the first difference, since the rounds build on one another and later ones
        // would say little.
        ASSERT_EQ(trace, expected) << "round " << round;
    }
}

}  // namespace
