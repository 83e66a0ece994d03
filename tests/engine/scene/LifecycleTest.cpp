/*
 * Runs small scenes frame by frame and checks when behaviour hooks fire, when destroyed things
 * really go, and which lookups find what. Recorder writes hook names into the shared calls list,
 * while Counter counts updates in itself, so a test can compare either with the frames it ran.
 * Each test builds its own TestWorld, but calls outlives it, so tests that read the list clear it
 * first. Ref handles stand in for raw pointers where a test asks whether something is still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "support/TestWorld.h"

namespace isles {
namespace {

using testing::TestWorld;

std::vector<std::string> calls;

struct Recorder : Behaviour {
    std::string id = "r";
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Lifecycle, HooksRunInFrameOrder) {
    calls.clear();
    // The frame is as long as one fixed step, so one frame holds exactly one FixedUpdate and the
    // expected list stays predictable.
    TestWorld w(0.02f);
    w.scene().Create("a")->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent on an active object; Start is held back until the
    // first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    w.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, ConstructionScopeDefersAwakeUntilFieldsAreSet) {
    calls.clear();
    TestWorld w;
    std::string seen;
    struct Reads : Behaviour {
        std::string* out;
        std::string value = "default";
        void Awake() override { *out = value; }
    };
    // Awake waits until the builder lambda has returned. Run inside AddComponent as usual, it
    // would see value as "default" and write through out before it had been set.
    w.scene().Instantiate([&](Scene& s) {
        auto* r = s.Create("t")->AddComponent<Reads>();
        r->out = &seen;
        r->value = "from template";
        return &r->gameObject();
    });
    EXPECT_EQ(seen, "from template");
}

TEST(Lifecycle, InactiveObjectsWaitForAwakeAndGetNoUpdates) {
    calls.clear();
    TestWorld w;
    GameObject* parent = w.scene().Create("parent");
    parent->SetActive(false);
    GameObject* child = w.scene().Create("child", &parent->transform());
    auto* c = child->AddComponent<Counter>();
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    w.Frames(3);
    EXPECT_EQ(c->updates, 0);
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // Activation through the parent runs these hooks at once, with no frame in between. Start is
    // not among them, as it waits for a frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    w.Frames(2);
    EXPECT_EQ(c->updates, 2);
    calls.clear();
    r->SetEnabled(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST(Lifecycle, DestroyAtEndOfFrameThenRefIsNull) {
    calls.clear();
    TestWorld w;
    GameObject* go = w.scene().Create("doomed");
    GameObject* kid = w.scene().Create("kid", &go->transform());
    Ref<GameObject> ref(go);
    Ref<Counter> kidCounter(kid->AddComponent<Counter>());
    kid->AddComponent<Recorder>();
    w.Frames(1);
    calls.clear();
    // Destroy leaves the object running for one more whole frame and removes it at the end. That
    // is why FixedUpdate, Update and LateUpdate come before OnDisable and OnDestroy in the list
    // below.
    w.scene().Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    w.Frames(1);
    EXPECT_FALSE(ref);
    // The kid was not destroyed by name; it goes with its parent, and the handle to its component
    // turns null too.
    EXPECT_FALSE(kidCounter);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(w.scene().Find("kid", true), nullptr);
}

TEST(Lifecycle, DelayedDestroyFollowsGameTimeAndFreezesWithTimeScale) {
    TestWorld w(0.1f);
    Ref<GameObject> ref(w.scene().Create("later"));
    // At 0.1 s a frame the delay needs ten frames of game time. Five give 0.5 s, the fifty at time
    // scale 0 add nothing, and six more make 1.1 s, one frame past the due time so that rounding
    // in the sum does not matter.
    w.scene().Destroy(ref.get(), 1.0f);
    w.Frames(5);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    w.Frames(50);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    w.Frames(6);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, SlotReuseDoesNotReviveOldRefs) {
    TestWorld w;
    Ref<GameObject> old(w.scene().Create("first"));
    // Frees the slot at once, so the next Create can take it. The old handle must tell the new
    // occupant from the object it was made for.
    w.scene().DestroyImmediate(old.get());
    GameObject* fresh = w.scene().Create("second");
    EXPECT_FALSE(old);
    EXPECT_NE(old.get(), fresh);
}

TEST(Lifecycle, ActiveHandleFollowsEnableActivationAndDeath) {
    TestWorld w;
    GameObject* parent = w.scene().Create("parent");
    GameObject* go = w.scene().Create("child", &parent->transform());
    auto* c = go->AddComponent<Counter>();
    Ref<Counter> ref(c);
    Ref<GameObject> objectRef(go);
    EXPECT_EQ(Ref<Counter>().active(), nullptr);
    EXPECT_EQ(ref.active(), c);
    // get(flags) returns the pointer and the state bits in one call. Alive means the target
    // exists, HostActive that its object is active through all its ancestors, and Active that the
    // component is enabled as well; active() gives the pointer when Active is set.
    uint32_t flags = 0;
    c->SetEnabled(false);
    EXPECT_EQ(ref.active(), nullptr);
    EXPECT_EQ(ref.get(), c);  // disabled, still alive
    EXPECT_EQ(ref.get(flags), c);
    EXPECT_EQ(flags, HandleSlot::Alive | HandleSlot::HostActive) << "disabled on an active object";
    c->SetEnabled(true);
    parent->SetActive(false);  // inactive through an ancestor
    EXPECT_EQ(ref.active(), nullptr);
    EXPECT_EQ(objectRef.active(), nullptr);
    EXPECT_EQ(ref.get(flags), c);
    EXPECT_EQ(flags, HandleSlot::Alive);
    // Disabled while the ancestor is already off: when the parent comes back, HostActive returns
    // but Active must not, because the component's own switch is kept apart from the hierarchy's
    // state.
    c->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(ref.get(flags), c);
    EXPECT_EQ(flags, HandleSlot::Alive | HandleSlot::HostActive) << "the object came back, the component stays off";
    c->SetEnabled(true);
    EXPECT_EQ(ref.active(), c);
    EXPECT_EQ(objectRef.active(), go);
    EXPECT_EQ(objectRef.get(flags), go);
    EXPECT_EQ(flags, HandleSlot::Alive | HandleSlot::Active | HandleSlot::HostActive);
    w.scene().DestroyImmediate(parent);
    EXPECT_EQ(ref.active(), nullptr);
    EXPECT_EQ(objectRef.active(), nullptr);
    EXPECT_EQ(ref.get(flags), nullptr);
    EXPECT_EQ(flags, 0u);
    // The freed slot taken by a new active object does not revive the old handle.
    auto* fresh = w.scene().Create("fresh")->AddComponent<Counter>();
    EXPECT_EQ(ref.active(), nullptr);
    EXPECT_EQ(Ref<Counter>(fresh).active(), fresh);
}

TEST(Lifecycle, DespawnsAmongManyKeepTheRestInOrderAndUpdating) {
    TestWorld w;
    std::vector<GameObject*> all;
    std::vector<Ref<Counter>> counters;
    for (int i = 0; i < 40; ++i) {
        all.push_back(w.scene().Create("o" + std::to_string(i)));
        counters.emplace_back(all.back()->AddComponent<Counter>());
        w.scene().Create("kid", &all.back()->transform())->AddComponent<Counter>();
    }
    w.Frames(1);
    // A few scattered roots (with their children) and one component on a survivor.
    for (int i : {0, 7, 8, 23, 39}) w.scene().Destroy(all[i]);
    // o12 loses its Counter but stays in the scene, so its handle is expected to be null below
    // while its name is still expected among the roots.
    w.scene().Destroy(counters[12].get());
    w.Frames(1);
    std::vector<std::string> roots;
    for (auto& go : w.scene().objects())
        if (!go->transform().parent()) roots.push_back(go->name);
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i)
        if (i != 0 && i != 7 && i != 8 && i != 23 && i != 39) expected.push_back("o" + std::to_string(i));
    EXPECT_EQ(roots, expected);
    // Each root has a kid, so 40 roots make 80 objects; five pairs leave, and 80 - 10 = 70.
    // Dropping a component does not change the count.
    EXPECT_EQ(w.scene().objectCount(), 70u);
    w.Frames(1);
    for (int i = 0; i < 40; ++i) {
        bool gone = i == 0 || i == 7 || i == 8 || i == 12 || i == 23 || i == 39;
        EXPECT_EQ(!counters[i], gone) << i;
        // One frame before the removals, the frame they take effect in and one after make three; a
        // survivor skipped or run twice while others were removed would show here.
        if (!gone) EXPECT_EQ(counters[i]->updates, 3) << i;
    }
}

TEST(Lifecycle, DestroyedComponentLeavesObjectAlive) {
    TestWorld w;
    GameObject* go = w.scene().Create("host");
    auto* c = go->AddComponent<Counter>();
    w.Frames(1);
    w.scene().Destroy(c);
    w.Frames(1);
    EXPECT_EQ(go->GetComponent<Counter>(), nullptr);
    EXPECT_NE(w.scene().Find("host"), nullptr);
}

TEST(Lifecycle, ObjectsSurviveSceneLoadOnlyWhenMarked) {
    TestWorld w;
    w.engine().RegisterScene(0, "first", [](Scene& s) { s.Create("from first"); });
    w.engine().RegisterScene(1, "second", [](Scene& s) { s.Create("from second"); });
    w.engine().LoadSceneImmediate(0);
    GameObject* keeper = w.scene().Create("keeper");
    w.scene().DontDestroyOnLoad(keeper);
    // LoadScene queues the change, which happens during the next frame, unlike LoadSceneImmediate
    // above. The keeper is marked before that, so it is carried over while "from first" goes.
    ASSERT_TRUE(w.engine().LoadScene(1));
    w.Frames(1);
    EXPECT_EQ(w.scene().Find("from first"), nullptr);
    EXPECT_NE(w.scene().Find("from second"), nullptr);
    EXPECT_NE(w.scene().Find("keeper"), nullptr);
    EXPECT_EQ(w.scene().name, "second");
}

TEST(Lifecycle, AsyncLoadReportsProgressThenCompletes) {
    TestWorld w;
    w.engine().RegisterScene(1, "game", [](Scene& s) { s.Create("built"); });
    auto op = w.engine().LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    int frames = 0;
    while (!op->isDone && frames < 10) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_GT(frames, 1);
    EXPECT_NE(w.scene().Find("built"), nullptr);
}

TEST(Lookups, ByTypeInSelfChildrenParentsAndTag) {
    TestWorld w;
    GameObject* root = w.scene().Create("root");
    GameObject* mid = w.scene().Create("mid", &root->transform());
    GameObject* leaf = w.scene().Create("leaf", &mid->transform());
    auto* leafCounter = leaf->AddComponent<Counter>();
    mid->SetActive(false);
    // This lookup skips inactive objects unless true is passed. leaf itself was not switched off,
    // but its inactive parent is enough to hide it.
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Counter>(true), leafCounter);
    EXPECT_EQ(leaf->GetComponentInParent<Counter>(), leafCounter);
    mid->SetActive(true);
    root->AddComponent<Counter>();
    EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 2u);
    leaf->tag = "Player";
    EXPECT_EQ(w.scene().FindWithTag("Player"), leaf);
    EXPECT_EQ(w.scene().FindObjectsOfType<Counter>().size(), 2u);
    EXPECT_EQ(root->transform().Find("leaf"), &leaf->transform());
}

// Tag lookups follow retags, activation and deletion, and keep creation order.
TEST(Lookups, TagLookupsFollowRetagsActivationAndDeletion) {
    TestWorld w;
    GameObject* first = w.scene().Create("first");
    GameObject* second = w.scene().Create("second");
    GameObject* third = w.scene().Create("third");
    third->tag = "Coin";
    second->tag = "Coin";
    // third was tagged first, but second was created earlier, and creation order decides.
    EXPECT_EQ(w.scene().FindWithTag("Coin"), second);
    first->tag = "Coin";  // tagged last, created first: found first
    EXPECT_EQ(w.scene().FindGameObjectsWithTag("Coin"), (std::vector<GameObject*>{first, second, third}));
    first->SetActive(false);
    EXPECT_EQ(w.scene().FindWithTag("Coin"), second);
    second->tag = "Spent";
    EXPECT_EQ(w.scene().FindWithTag("Coin"), third);
    EXPECT_EQ(w.scene().FindWithTag("Spent"), second);
    w.scene().Destroy(third);
    w.Frames(1);
    EXPECT_EQ(w.scene().FindWithTag("Coin"), nullptr);
    first->SetActive(true);
    EXPECT_EQ(w.scene().FindGameObjectsWithTag("Coin"), (std::vector<GameObject*>{first}));
    EXPECT_EQ(w.scene().FindWithTag("Untagged"), nullptr);
    EXPECT_EQ(w.scene().FindWithTag("Nothing"), nullptr);
}

TEST(Handlers, BoundByNameAndDroppedWithTheirOwner) {
    TestWorld w;
    struct Menu : Behaviour {
        int value = 0;
        void Awake() override {
            // The lambda holds this, so the binding must go when the Menu does; otherwise the
            // later Invoke would call into a destroyed object.
            BindHandler("WhichGameType", [this](const HandlerArg& a) { value = a.Int(); });
        }
    };
    GameObject* go = w.scene().Create("menu");
    auto* m = go->AddComponent<Menu>();
    EXPECT_TRUE(w.scene().handlers().Invoke("WhichGameType", HandlerArg("2")));
    EXPECT_EQ(m->value, 2);
    w.scene().Destroy(go);
    w.Frames(1);
    EXPECT_FALSE(w.scene().handlers().Invoke("WhichGameType", HandlerArg("1")));
}

}  // namespace
}  // namespace isles
