// Pooled effects on a small scene: an effects layer with one canvas, the particle manager, a
// pooled burst, a plain template and the floating text.
#include <gtest/gtest.h>

#include <string>

#include "engine/bus/message_bus.h"
#include "engine/core/object_template.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "game/common/message_names.h"
#include "game/shell/game_object_util.h"
#include "game/shell/glyx_anim_bonus.h"
#include "game/shell/object_pool.h"
#include "game/shell/particle_manager.h"
#include "game/shell/recycle_game_object.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// Its instances carry RecycleGameObject, and the tests below find a pool only for this template,
// never for Plain. The lifetime is captured by value, so the builder can still run after Burst has
// returned.
engine::TemplateRef Burst(float lifetime) {
    return engine::ObjectTemplate::Make("Burst", [lifetime](engine::SceneObject& o) {
        o.AddComponent<engine::RectTransform>().Place({0.0f, 0.0f}, {}, {40.0f, 40.0f});
        engine::ParticleSystem::Settings settings;
        settings.lifetime = lifetime;
        settings.count = 4;
        o.AddComponent<engine::ParticleSystem>(settings);
        o.AddComponent<RecycleGameObject>();
    });
}

// Same rect as Burst but without RecycleGameObject, so a copy of it is expected directly under the
// canvas and GameObjectUtil::Destroy is expected to remove it for good.
engine::TemplateRef Plain() {
    return engine::ObjectTemplate::Make("Note", [](engine::SceneObject& o) {
        o.AddComponent<engine::RectTransform>().Place({0.0f, 0.0f}, {}, {40.0f, 40.0f});
    });
}

// The two scenes are built alike, so a test can move from one to the other and tell whether a pool
// was carried over. Nothing spawns while a scene is built: Pool() stays null until the first
// Particle().
struct PoolWorld : ::testing::Test {
    harness::Harness h;
    engine::TemplateRef burst = Burst(1.0f);

    PoolWorld() {
        for (const char* name : {"World", "Other"}) {
            // The builder reads the burst member when the scene is built, not here. That works
            // because members are initialised before the constructor body runs.
            h.Register(name, [this](engine::Scene& s) {
                engine::SceneObject& effects = s.CreateObject("Effects");
                effects.AddChild("LandScape").AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape, 50);
                s.CreateObject("Particles").AddComponent<ParticleManager>().prefabs = burst;
            });
        }
        h.Load("World");
    }

    // Looks the pool up by path on each call, its name being the template's name followed by
    // "ObjectPool". Call it again after a scene change or a destroyed pool, since an earlier
    // pointer no longer holds then.
    engine::SceneObject* Pool() { return h.Find("Effects/LandScape/BurstObjectPool"); }
    // Spawns through the bus instead of calling the manager, so an instance appears only while the
    // manager listens. The disabled-manager test depends on this.
    void Particle(float x, float y) { h.engine().GetBus().Send(messages::OnParticle, engine::Payload(engine::Position{x, y, 0.0f})); }
    static engine::Vec2 CentreOf(const engine::SceneObject& o) { return engine::RectTransform::WorldRectOf(o).Center(); }
};

TEST_F(PoolWorld, FirstSpawnMakesThePoolWithOneActiveInstanceAtThePoint) {
    // The canvas sits at the origin of no test's interest, but the instance must: its centre, not
    // a corner, has to match the point sent.
    Particle(300.0f, 200.0f);
    engine::SceneObject* pool = Pool();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->childCount(), 1u);
    EXPECT_TRUE(pool->Child(0)->activeSelf());
    EXPECT_EQ(CentreOf(*pool->Child(0)), (engine::Vec2{300.0f, 200.0f}));
}

TEST_F(PoolWorld, ABusyPoolGrowsAndTheFreeInstanceMadeLastIsReused) {
    Particle(100.0f, 100.0f);
    h.StepSeconds(0.5f);
    Particle(200.0f, 100.0f);  // the first still plays
    engine::SceneObject* pool = Pool();
    ASSERT_EQ(pool->childCount(), 2u);
    // Adds up to 1.7 s since the first burst. With a lifetime of 1 s, the first ended at 1.0 s and
    // the second, begun at 0.5 s, at 1.5 s.
    h.StepSeconds(1.2f);  // both have ended and gone back
    EXPECT_FALSE(pool->Child(0)->activeSelf());
    EXPECT_FALSE(pool->Child(1)->activeSelf());

    Particle(400.0f, 300.0f);
    EXPECT_EQ(pool->childCount(), 2u) << "a warm spawn makes no new object";
    // Both instances were free, so checking the two of them tells which one was picked: the child
    // added last is taken and the older one stays inactive.
    EXPECT_FALSE(pool->Child(0)->activeSelf());
    EXPECT_TRUE(pool->Child(1)->activeSelf());
    EXPECT_EQ(CentreOf(*pool->Child(1)), (engine::Vec2{400.0f, 300.0f}));
    EXPECT_TRUE(pool->Child(1)->GetComponent<engine::ParticleSystem>()->isPlaying());
}

TEST_F(PoolWorld, DestroyRemovesAPlainCopyButOnlyDeactivatesAPooledOne) {
    engine::TemplateRef plain = Plain();
    engine::SceneObject* copy = GameObjectUtil::Instantiate(h.engine(), plain, {50.0f, 60.0f, 0.0f});
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), h.Find("Effects/LandScape")) << "a plain copy is never pooled";
    EXPECT_EQ(h.Find("Effects/LandScape/NoteObjectPool"), nullptr);
    // A handle is taken before the destroy because the raw pointer could not be examined
    // afterwards. It gives null once the object is gone, and the step below lets the removal take
    // effect.
    const auto handle = copy->GetHandle();
    GameObjectUtil::Destroy(*copy);
    h.Step();
    EXPECT_EQ(handle.Get(), nullptr);

    // The same point and the same two calls as for the plain copy, so the template is the only
    // thing that makes the outcome differ: the child is still in its pool, inactive.
    engine::SceneObject* pooled = GameObjectUtil::Instantiate(h.engine(), burst, {50.0f, 60.0f, 0.0f});
    GameObjectUtil::Destroy(*pooled);
    h.Step();
    ASSERT_EQ(Pool()->childCount(), 1u);
    EXPECT_FALSE(Pool()->Child(0)->activeSelf());
}

TEST_F(PoolWorld, AnotherSceneBuildsItsOwnPool) {
    Particle(10.0f, 10.0f);
    // The handle follows the first scene's pool itself. Looking up the path after the load could
    // not tell an old pool from a new one.
    const auto first = Pool()->GetHandle();
    h.Load("Other");
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(GameObjectUtil::PoolCount(h.engine()), 0u) << "closing the scene disabled the manager";
    Particle(10.0f, 10.0f);
    ASSERT_NE(Pool(), nullptr);
    EXPECT_EQ(Pool()->childCount(), 1u);
}

TEST_F(PoolWorld, APoolGoneWithoutClearingCountsAsMissing) {
    Particle(10.0f, 10.0f);
    // Destroys the pool object directly, without going through GameObjectUtil, so its entry is
    // left behind.
    Pool()->Destroy();
    h.Step();
    // The count of 1 with no object behind it is the state this test needs. The next spawn must
    // notice the dead entry and build a pool again instead of using it.
    ASSERT_EQ(GameObjectUtil::PoolCount(h.engine()), 1u);
    Particle(10.0f, 10.0f);
    ASSERT_NE(Pool(), nullptr);
    EXPECT_EQ(Pool()->childCount(), 1u);
}

TEST_F(PoolWorld, AManagerOnceDisabledSpawnsNothingAgain) {
    // The component is fetched before it is disabled and used again to enable it, so both switches
    // act on the same manager.
    auto* manager = h.Find("Particles")->GetComponent<ParticleManager>();
    manager->SetEnabled(false);
    Particle(10.0f, 10.0f);
    EXPECT_EQ(Pool(), nullptr);
    manager->SetEnabled(true);  // it does not listen again
    Particle(10.0f, 10.0f);
    EXPECT_EQ(Pool(), nullptr);
}

TEST_F(PoolWorld, TheFloatingTextRisesOnceAndRemovesItself) {
    auto text = engine::ObjectTemplate::Make("Glyx", [](engine::SceneObject& o) {
        o.AddComponent<engine::RectTransform>().Place({0.0f, 0.0f}, {}, {80.0f, 30.0f});
        auto& glyx = o.AddComponent<GlyxAnimBonus>();
        glyx.moveDis = 100.0f;
        glyx.timeMove = 2.0f;
    });
    engine::SceneObject* copy = GameObjectUtil::Instantiate(h.engine(), text, {300.0f, 400.0f, 0.0f});
    const auto handle = copy->GetHandle();
    h.Step();
    h.StepSeconds(1.0f);
    // Half of the 2 s gives half of the 100: 400 - 50 = 350, since y gets smaller as the text
    // rises. The tolerance of 2 leaves room for the extra frame stepped first.
    EXPECT_NEAR(CentreOf(*copy).y, 350.0f, 2.0f);
    EXPECT_NEAR(CentreOf(*copy).x, 300.0f, 0.01f);
    // The frame the rise ends: 100 higher, then removed as the frame ends.
    h.StepUntil([&] { return !handle.Get() || handle.Get()->GetComponent<GlyxAnimBonus>()->isStopped; });
    // The wait above ends on isStopped or on an empty handle, so this check is the one that proves
    // the object is gone and not merely stopped.
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace game_test
