/*
 * Builds small object trees in a headless scene, changes them and checks what follows: which
 * lifecycle hooks run and in what order, how independent a clone is, how references and scenes let
 * go of objects, and which changes move the structure counters. Hooks report through Recorder into
 * the vector gTrace points to, which the fixture sets for the length of one test. Activation and
 * component changes act during the call, while destroying an object and loading a scene finish at
 * the end of a frame, so several tests check both before and after Step.
 */
#include "engine/scene/game_object.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "test_support.hpp"

namespace {

using engine::GameObject;

std::vector<std::string>* gTrace = nullptr;

class Recorder : public engine::Behaviour<Recorder> {
public:
    // Awake and OnEnable can run inside AddComponent, before the caller has set the label, so
    // those two entries then read "r" whatever name follows.
    std::string label = "r";
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) {
        if (gTrace) gTrace->push_back(label + "." + what);
    }
};

class GameObjectTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        gTrace = &trace;
    }
    void TearDown() override {
        // The base teardown comes first so that any hooks it sets off still find a live vector;
        // the pointer is cleared before the vector is destroyed with the fixture.
        HeadlessTest::TearDown();
        gTrace = nullptr;
    }
    std::vector<std::string> trace;
};

TEST_F(GameObjectTest, LifecycleHooksRunInOrder) {
    auto& o = GameObject::Create("o");
    o.AddComponent<Recorder>();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    trace.clear();
    o.SetActive(false);
    Step();
    o.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
    trace.clear();
    GameObject::Destroy(&o);
    EXPECT_TRUE(trace.empty()) << "destruction waits for the end of the frame";
    // A full frame runs here, yet there is no Update entry: an object marked for destruction is
    // passed over until its closing hooks run.
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(GameObjectTest, AnInactiveParentKeepsItsChildrenAsleep) {
    auto& parent = GameObject::Create("parent");
    // Switched off before the child is attached, so the component is added to a sleeping object
    // and even its Awake is put off until the parent wakes. The child's own flag stays true
    // meanwhile.
    parent.SetActive(false);
    auto& child = GameObject::Create("child");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

// Runs an action in its Update (once), to change the scene in the middle of a pass.
class Changer : public engine::Behaviour<Changer> {
public:
    std::function<void()> action;
    void Update() override {
        if (gTrace) gTrace->push_back("changer.Update");
        // The exchange empties the member before the call, so the next frame finds nothing to run,
        // and the local keeps the callable alive while it executes.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

// Objects are visited in creation order, so "earlier" has had its turn when the action runs, while
// "later", "stopped" and "removed" have not.
TEST_F(GameObjectTest, ChangesDuringAPassCountAtOnceForObjectsLaterInTheOrder) {
    auto& earlier = GameObject::Create("earlier");
    earlier.AddComponent<Recorder>().label = "earlier";
    earlier.SetActive(false);
    auto& changer = GameObject::Create("changer");
    auto& switcher = changer.AddComponent<Changer>();
    auto& later = GameObject::Create("later");
    later.AddComponent<Recorder>().label = "later";
    later.SetActive(false);
    auto& stopped = GameObject::Create("stopped");
    stopped.AddComponent<Recorder>().label = "stopped";
    auto& removed = GameObject::Create("removed");
    auto& doomed = removed.AddComponent<Recorder>();
    doomed.label = "removed";
    Step();
    trace.clear();

    switcher.action = [&] {
        earlier.SetActive(true);
        later.SetActive(true);
        stopped.SetActive(false);
        removed.RemoveComponent(&doomed);
        GameObject::Create("created").AddComponent<Recorder>().label = "created";
    };
    Step();
    // The hooks set off by the action come first, inside changer.Update; the new object's read "r"
    // because its label is set afterwards. RemoveComponent runs OnDisable and OnDestroy at once,
    // unlike Destroy on an object. "earlier" is enabled but gets no LateUpdate, since it has not
    // started.
    EXPECT_EQ(trace, (std::vector<std::string>{"changer.Update", "earlier.OnEnable", "later.OnEnable",
                                               "stopped.OnDisable", "removed.OnDisable", "removed.OnDestroy",
                                               "r.Awake", "r.OnEnable", "later.Start", "later.Update",
                                               "later.LateUpdate"}))
        << "an object switched on later in the order updates this frame; one before it, and one created during "
           "the pass, wait for the next; LateUpdate needs a Start";
    trace.clear();
    Step();
    // Start comes right before an object's own first Update, not in a pass ahead of the others,
    // whereas the LateUpdate calls wait until the last Update is done.
    EXPECT_EQ(trace, (std::vector<std::string>{"earlier.Start", "earlier.Update", "changer.Update", "later.Update",
                                               "created.Start", "created.Update", "earlier.LateUpdate",
                                               "later.LateUpdate", "created.LateUpdate"}));
}

TEST_F(GameObjectTest, InstantiateCopiesComponentsChildrenAndTransformIndependently) {
    auto& templ = GameObject::Create("Template");
    templ.SetTag("Obstacle");
    templ.SetLayer(8);
    templ.transform().SetLocalPosition({1, 2, 0});
    templ.AddComponent<Recorder>().label = "t";
    auto& child = GameObject::Create("Child");
    child.transform().SetParent(&templ.transform(), false);
    child.transform().SetLocalPosition({0, 1, 0});
    templ.SetActive(false);
    trace.clear();

    auto& copy = GameObject::Instantiate(templ);
    EXPECT_EQ(copy.name(), "Template");
    EXPECT_EQ(copy.tag(), "Obstacle");
    EXPECT_EQ(copy.layer(), 8);
    EXPECT_FALSE(copy.activeSelf()) << "a clone of an inactive template is inactive";
    ASSERT_EQ(copy.transform().childCount(), 1);
    EXPECT_NE(&copy.transform().GetChild(0)->gameObject(), &child);
    ASSERT_NE(copy.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Recorder>()->label, "t");
    EXPECT_NE(copy.GetComponent<Recorder>(), templ.GetComponent<Recorder>());

    copy.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"})) << "the template itself stays asleep";
    copy.transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(templ.transform().localPosition(), (engine::Vec3{1, 2, 0}));
    // The copied child sits at (5,0,0) + (0,1,0) = (5,1,0); had it still hung on the template it
    // would be at (1,3,0).
    EXPECT_EQ(copy.transform().GetChild(0)->position(), (engine::Vec3{5, 1, 0}));
}

TEST_F(GameObjectTest, ACopyPlacedInsideItsOriginalsTreeIsOneCopy) {
    // Both parents are tried because a recursive copy that walks live child lists could meet the
    // new object, directly under the root or one level down, and copy it again.
    for (bool underChild : {false, true}) {
        auto& templ = GameObject::Create("Template");
        auto& child = GameObject::Create("Child");
        child.transform().SetParent(&templ.transform(), false);
        GameObject& parent = underChild ? child : templ;
        // Counted after the template exists and before the copy, so objects left by the first
        // round do not matter; copying two objects gives before + 2.
        size_t before = engine::SceneManager::Instance().ActiveScene()->ObjectCount();
        auto& copy = GameObject::Instantiate(templ, &parent.transform());
        EXPECT_EQ(engine::SceneManager::Instance().ActiveScene()->ObjectCount(), before + 2) << parent.name();
        EXPECT_EQ(copy.transform().parent(), &parent.transform());
        ASSERT_EQ(copy.transform().childCount(), 1);
        EXPECT_EQ(copy.transform().GetChild(0)->childCount(), 0) << "the copy does not copy itself";
    }
}

TEST_F(GameObjectTest, DestroyTakesChildrenAndObjectRefsNoticeIt) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child");
    child.transform().SetParent(&parent.transform());
    engine::ObjectRef parentRef(&parent), childRef(&child);
    // Kept as a value because the child reference must not be used once Step has removed the
    // object; the id can still be looked up and yields null.
    engine::ObjectId childId = child.id();
    GameObject::Destroy(&parent);
    EXPECT_FALSE(parentRef) << "a destroyed object is gone for its references at once";
    Step();
    EXPECT_EQ(GameObject::FromId(childId), nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine::SceneManager::Instance().ActiveScene()->FindObject("child"), nullptr);
}

TEST_F(GameObjectTest, WorldTransformsFollowTheParent) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    auto& child = GameObject::Create("child");
    child.transform().SetPosition({12, 4, 0});
    child.transform().SetParent(&parent.transform(), true);
    // Passing true keeps the world position, so the local one is worked out from it: (12 - 10) / 2
    // = 1 and 4 / 2 = 2.
    EXPECT_NEAR(child.transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 2, 1e-5);
    parent.transform().SetLocalRotation(engine::Quat::AboutZ(90));
    // The scaled offset (2,4) turned by 90 degrees becomes (-4,2); added to the parent's (10,0) it
    // gives (6,2).
    EXPECT_NEAR(child.transform().position().x, 10 - 4, 1e-4);
    EXPECT_NEAR(child.transform().position().y, 2, 1e-4);
}

TEST_F(GameObjectTest, LoadingASceneReplacesItsObjectsButKeepsPersistentOnes) {
    auto& scenes = engine::SceneManager::Instance();
    scenes.Register(0, "A", [](engine::Scene& s) { s.CreateObject("fromA"); });
    scenes.Register(1, "B", [](engine::Scene& s) { s.CreateObject("fromB"); });
    scenes.LoadScene("A");
    // Applies the first load without a step, so "keeper" is created while A is active and the
    // second load has a filled scene to replace.
    scenes.ApplyPendingLoad();
    auto& keeper = GameObject::Create("keeper");
    keeper.DontDestroyOnLoad();
    EXPECT_TRUE(scenes.LoadScene(1));
    EXPECT_NE(GameObject::Find("fromA"), nullptr) << "the load waits for the end of the frame";
    Step();
    EXPECT_EQ(scenes.ActiveScene()->name(), "B");
    EXPECT_EQ(GameObject::Find("fromA"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
}

}  // namespace

namespace {

using engine::GameObject;

class Marker : public engine::Behaviour<Marker> {};

// A watched tree (root > panel > item, sibling), and a world object under a root
// that holds nothing watched; both the item and the world object have a Marker.
struct WatchedWorld {
    // The struct holds references and destroys nothing, so objects from finished cases stay in the
    // scene. Their names repeat, which is why tests reach them through these members.
    GameObject& root = GameObject::Create("root");
    GameObject& panel = GameObject::Create("panel");
    GameObject& item = GameObject::Create("item");
    GameObject& sibling = GameObject::Create("sibling");
    GameObject& world = GameObject::Create("world");
    GameObject& other = GameObject::Create("other");
    WatchedWorld() {
        root.WatchStructure();
        panel.transform().SetParent(&root.transform());
        item.transform().SetParent(&panel.transform());
        sibling.transform().SetParent(&panel.transform());
        world.transform().SetParent(&other.transform());
        item.AddComponent<Marker>();
        world.AddComponent<Marker>();
    }
};

class WatchedStructureTest : public testing_support::HeadlessTest {};

TEST_F(WatchedStructureTest, ChangesInsideAWatchedTreeCountAndChangesElsewhereDoNot) {
    struct Case {
        const char* what;
        void (*change)(WatchedWorld&);
        // Says whether the watched counter must move; the general counter must move in every case.
        bool counts;
    };
    // SetSiblingIndex(1) is a real move because item was attached first and stands at 0. Moves
    // across the tree's border count in both directions, as does moving the watched root itself.
    const Case cases[] = {
        {"an object in the tree switched off", [](WatchedWorld& w) { w.item.SetActive(false); }, true},
        {"the watched root switched off", [](WatchedWorld& w) { w.root.SetActive(false); }, true},
        {"a component added in the tree", [](WatchedWorld& w) { w.sibling.AddComponent<Marker>(); }, true},
        {"a component disabled in the tree", [](WatchedWorld& w) { w.item.GetComponent<Marker>()->SetEnabled(false); },
         true},
        {"a component removed in the tree",
         [](WatchedWorld& w) { w.item.RemoveComponent(w.item.GetComponent<Marker>()); }, true},
        {"siblings reordered in the tree", [](WatchedWorld& w) { w.item.transform().SetSiblingIndex(1); }, true},
        {"an object destroyed in the tree", [](WatchedWorld& w) { GameObject::Destroy(&w.item); }, true},
        {"an object moved out of the tree", [](WatchedWorld& w) { w.item.transform().SetParent(&w.other.transform()); },
         true},
        {"an object moved into the tree", [](WatchedWorld& w) { w.world.transform().SetParent(&w.panel.transform()); },
         true},
        {"the tree moved under a world object", [](WatchedWorld& w) { w.root.transform().SetParent(&w.world.transform()); },
         true},
        {"a world object created", [](WatchedWorld&) { GameObject::Create("new"); }, false},
        {"a world object switched off", [](WatchedWorld& w) { w.world.SetActive(false); }, false},
        {"a component added to a world object", [](WatchedWorld& w) { w.other.AddComponent<Marker>(); }, false},
        {"a world component disabled", [](WatchedWorld& w) { w.world.GetComponent<Marker>()->SetEnabled(false); },
         false},
        {"a world object moved between world parents", [](WatchedWorld& w) { w.world.transform().SetParent(nullptr); },
         false},
        {"a world object destroyed", [](WatchedWorld& w) { GameObject::Destroy(&w.world); }, false},
    };
    for (const Case& c : cases) {
        WatchedWorld w;
        // Read after the world is built, because building it changes the structure too. The checks
        // ask whether a counter moved, not by how much.
        uint64_t all = GameObject::structureVersion(), watched = GameObject::watchedStructureVersion();
        c.change(w);
        EXPECT_NE(GameObject::structureVersion(), all) << c.what;
        EXPECT_EQ(GameObject::watchedStructureVersion() != watched, c.counts) << c.what;
    }
}

TEST_F(WatchedStructureTest, TakingOutDestroyedWorldObjectsAtTheEndOfTheFrameDoesNotCount) {
    WatchedWorld w;
    engine::ObjectId otherId = w.other.id();
    GameObject::Destroy(&w.other);
    // Read after Destroy, which moves the general counter itself, so the comparison covers the
    // removal in Step alone.
    uint64_t all = GameObject::structureVersion(), watched = GameObject::watchedStructureVersion();
    Step();
    EXPECT_EQ(GameObject::FromId(otherId), nullptr);
    EXPECT_NE(GameObject::structureVersion(), all);
    EXPECT_EQ(GameObject::watchedStructureVersion(), watched);
}

}  // namespace
