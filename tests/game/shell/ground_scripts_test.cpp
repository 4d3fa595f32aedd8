/*
 * Walks the two moving-ground components through bus messages and fixed frames and checks where
 * tiles, cars, crew and grass end up. OnStartAnimWalk starts the movement, OnStopAnimation ends
 * it, and each frame advances it by 0.1 s, so expected positions follow from speed times frames.
 * Both components get a Land and a Port copy of the strip: the horizontal one moves the copy that
 * fits the device's orientation, while the vertical one moves both. The Parallax fixture sets
 * orientation, screen and visible copy together, and its Load runs one frame so that Start comes
 * before the first message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/tween/animator.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/ground_script.h"
#include "game/shell/ground_script_parallax.h"
#include "harness/harness.h"

namespace game_test {
using namespace game;
namespace {

// At this frame time the horizontal road moves 50 units a frame, its cars 10 and the vertical road
// 20, which keeps the expected values easy to trace.
constexpr float kDt = 0.1f;

// Adds a child with a rect and returns a reference to it; the object belongs to the tree under
// parent, so the scene builders store handles rather than the reference.
engine::RectTransform& Rect(engine::SceneObject& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size) {
    auto& rect = parent.AddChild(name).AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

engine::Animator& Crew(engine::SceneObject& parent, const std::string& name) {
    auto& animator = Rect(parent, name, {}, {40.0f, 40.0f}).gameObject().AddComponent<engine::Animator>();
    for (const char* state : {"Walk", "Stop"}) {
        // The tween turns to 0, so both states leave the crew's angle alone; the tests only read
        // the state's name.
        animator.AddState(state, [](engine::SceneObject& o, engine::TweenManager& tweens) { return tweens.RotateZ(o, 0.0f, 1.0f); });
    }
    return animator;
}

// "Street" with a landscape ("Land") and a portrait ("Port") strip of three 1000-wide tiles at
// -1000, 0 and 1000, two cars at -300 and 300 and one of the crew each; `active` says whether
// the component's object starts active.
void BuildStreet(engine::Scene& scene, bool active) {
    engine::SceneObject& root = scene.CreateObject("Street");
    // Set before the component is added, so with active false it gets no Start until a test
    // activates the object.
    root.SetActive(active);
    auto& ground = root.AddComponent<GroundScriptParallax>();
    ground.RoadSpeed = -500.0f;
    ground.CarSpeed = 100.0f;
    for (const char* copy : {"Land", "Port"}) {
        engine::SceneObject& strip = scene.CreateObject(copy);
        auto& tiles = copy[0] == 'L' ? ground.groundObjLandscape : ground.groundObjPort;
        for (int t = 0; t < 3; ++t) {
            tiles.push_back(Rect(strip, "Tile" + std::to_string(t), {-1000.0f + 1000.0f * t, 0.0f}, {1000.0f, 90.0f})
                                .GetHandle<engine::RectTransform>());
        }
        auto car1 = Rect(strip, "Car1", {300.0f, 0.0f}, {50.0f, 30.0f}).GetHandle<engine::RectTransform>();
        auto car2 = Rect(strip, "Car2", {-300.0f, 0.0f}, {50.0f, 30.0f}).GetHandle<engine::RectTransform>();
        (copy[0] == 'L' ? ground.CarLandscape1 : ground.CarPortscape1) = car1;
        (copy[0] == 'L' ? ground.CarLandscape2 : ground.CarPortscape2) = car2;
        // Land is built first, so char_[0] is the landscape crew and char_[1] the portrait one.
        ground.char_.push_back(Crew(strip, "Crew").GetHandle<engine::Animator>());
    }
    scene.Find("Port")->SetActive(false);
}

class Parallax : public ::testing::Test {
protected:
    Parallax() {
        h.Register("Street", [](engine::Scene& s) { BuildStreet(s, true); });
        h.Register("LateStreet", [](engine::Scene& s) { BuildStreet(s, false); });
    }
    // The frame at the end lets Start record the tiles' places before a test sends a walk. No walk
    // is on yet, so the strips stay where they were built.
    void Load(const char* scene = "Street") {
        h.Load(scene);
        ShowCopy();
        h.Step(1, kDt);
    }
    GroundScriptParallax& Ground() { return h.Component<GroundScriptParallax>("Street"); }
    float X(const std::string& path) { return h.Component<engine::RectTransform>(path).anchoredPosition().x; }
    void SetX(const std::string& path, float x) { h.Component<engine::RectTransform>(path).SetAnchoredPosition({x, 0.0f}); }
    void Send(const char* type) { h.engine().GetBus().Send(type, engine::Payload(0)); }
    std::string State(const char* copy) { return h.Component<engine::Animator>(std::string(copy) + "/Crew").currentState(); }
    void Orient(engine::Orientation o, engine::ScreenSize screen) {
        h.engine().GetDevice().SetOrientation(o);
        h.engine().GetDevice().SetScreen(screen);
        ShowCopy();
    }
    // The copy the device's orientation shows, once the scene is there.
    void ShowCopy() {
        const engine::Orientation o = h.engine().GetDevice().orientation();
        // Orientations other than the two portrait ones, FaceUp included, count as landscape here.
        const bool portrait = o == engine::Orientation::Portrait || o == engine::Orientation::PortraitUpsideDown;
        // Find gives null while no scene is loaded, as when Orient is called before Load.
        if (engine::SceneObject* land = h.Find("Land")) land->SetActive(!portrait);
        if (engine::SceneObject* port = h.Find("Port")) port->SetActive(portrait);
    }

    harness::Harness h;
};

TEST_F(Parallax, AFirstTilePastTheEndJumpsBehindTheLastOneWithTheOrientationsGap) {
    struct Case {
        engine::Orientation orientation;
        const char* copy;
        float gap;
    };
    for (const Case c : {Case{engine::Orientation::LandscapeLeft, "Land", 10.0f}, Case{engine::Orientation::Portrait, "Port", 0.0f}}) {
        // A gap above 0 doubles as the mark of the landscape case here and below.
        Orient(c.orientation, c.gap > 0.0f ? engine::ScreenSize{1280, 720} : engine::ScreenSize{720, 1280});
        Load();
        const std::string strip(c.copy);
        Send("OnStartAnimWalk");
        EXPECT_EQ(State(c.copy), "Walk");
        h.Step(22, kDt);  // 2.2 s: the first tile has just passed its threshold
        EXPECT_FLOAT_EQ(X(strip + "/Tile0"), -2100.0f) << c.copy;
        // 22 frames of 50 took Tile0 from -1000 to -2100. The 23rd brings Tile2 to -150 and puts
        // Tile0 behind it, at 860 in landscape (1000 apart plus the gap of 10) and at 850 in
        // portrait.
        h.Step(1, kDt);
        EXPECT_FLOAT_EQ(X(strip + "/Tile0"), X(strip + "/Tile2") + 1000.0f + c.gap) << c.copy;
        EXPECT_EQ(c.gap > 0.0f ? Ground().numRail1 : Ground().numRail2, 0u);
        // The other copy's strip does not move.
        const std::string other = c.gap > 0.0f ? "Port" : "Land";
        EXPECT_FLOAT_EQ(X(other + "/Tile0"), -1000.0f);
    }
}

TEST_F(Parallax, CarsTurnAtAQuarterScreenPastEitherEdgeAndKeepTheirWay) {
    Orient(engine::Orientation::LandscapeLeft, {1280, 720});
    Load();
    Send("OnStartAnimWalk");
    // The limit is 1.25 x 1280 = 1600 from the centre. Car1 drives left and reappears at the right
    // limit, Car2 the reverse; both then lie 100 x 0.1 = 10 further along their old direction.
    SetX("Land/Car1", -1600.0f);
    SetX("Land/Car2", 1600.0f);
    h.Step(1, kDt);
    EXPECT_FLOAT_EQ(X("Land/Car1"), 1600.0f - 10.0f);
    EXPECT_FLOAT_EQ(X("Land/Car2"), -1600.0f + 10.0f);
}

TEST_F(Parallax, StoppingPutsOnlyTheCarsBackAndTheNextWalkTheStripToo) {
    Orient(engine::Orientation::LandscapeLeft, {1280, 720});
    Load();
    Send("OnStartAnimWalk");
    h.Step(5, kDt);
    Send("OnStopAnimation");
    EXPECT_EQ(State("Land"), "Stop");
    // 5 frames of 50 moved the tile by 250, and the stop leaves it there while the cars return to
    // their built places at once.
    EXPECT_FLOAT_EQ(X("Land/Tile1"), -250.0f);
    EXPECT_FLOAT_EQ(X("Land/Car1"), 300.0f);
    EXPECT_FLOAT_EQ(X("Land/Car2"), -300.0f);
    // Idle: nothing moves, whatever the orientation does.
    Orient(engine::Orientation::Portrait, {720, 1280});
    h.Step(5, kDt);
    EXPECT_FLOAT_EQ(X("Land/Tile1"), -250.0f);
    EXPECT_FLOAT_EQ(X("Port/Tile1"), 0.0f);
    Orient(engine::Orientation::LandscapeLeft, {1280, 720});
    Send("OnStartAnimWalk");
    // No frame has run since the message, so the walk itself restores the strip when it starts.
    EXPECT_FLOAT_EQ(X("Land/Tile1"), 0.0f);
    EXPECT_FLOAT_EQ(X("Land/Tile0"), -1000.0f);
}

TEST_F(Parallax, TurningTheDeviceWhileWalkingResetsTheStripAndWalksTheShownCrew) {
    Orient(engine::Orientation::Portrait, {720, 1280});
    Load();
    Send("OnStartAnimWalk");
    h.Step(4, kDt);
    EXPECT_FLOAT_EQ(X("Port/Tile1"), -200.0f);
    Orient(engine::Orientation::LandscapeLeft, {1280, 720});
    // The component finds the turn in this frame, not through a message. The portrait strip
    // returns from -200 to 0 although it is no longer shown.
    h.Step(1, kDt);
    EXPECT_TRUE(Ground().landscapecheck);
    EXPECT_FALSE(Ground().portraitcheck);
    EXPECT_EQ(State("Land"), "Walk");
    EXPECT_FLOAT_EQ(X("Land/Tile1"), -50.0f);  // from its recorded place, then one frame
    EXPECT_FLOAT_EQ(X("Port/Tile1"), 0.0f);
}

TEST_F(Parallax, APortraitDeviceOnAWideScreenWalksOnWithoutResetting) {
    // The window is wider than high while the device says portrait.
    Orient(engine::Orientation::Portrait, {1280, 720});
    Load();
    Send("OnStartAnimWalk");
    h.Step(10, kDt);
    EXPECT_TRUE(Ground().portraitcheck);
    // 10 frames of 50 without a break. If the disagreement between screen and orientation caused a
    // reset in each frame, the tile would not get past -50.
    EXPECT_FLOAT_EQ(X("Port/Tile1"), -500.0f);
    // With no orientation reported, the screen's shape decides.
    h.engine().GetDevice().SetOrientation(engine::Orientation::FaceUp);
    // The screen is still 1280 x 720, so FaceUp comes out as landscape.
    h.Step(1, kDt);
    EXPECT_TRUE(Ground().landscapecheck);
}

TEST_F(Parallax, AWalkHeardBeforeTheFirstStartKeepsWalkingFromTheBuiltPlaces) {
    Orient(engine::Orientation::LandscapeLeft, {1280, 720});
    // The harness's own Load is used, as the fixture's would run a frame before the walk is sent.
    h.Load("LateStreet");
    ShowCopy();
    // Enabled by the same call that sends the walk, so the walk comes before Start.
    h.Find("Street")->SetActive(true);
    Send("OnStartAnimWalk");
    h.Step(2, kDt);
    EXPECT_EQ(State("Land"), "Walk");
    // Start has to record the places before the first movement: a frame later they would be -1050,
    // -50 and 950, and the next walk would restore the strip to the wrong spots.
    EXPECT_EQ(Ground().groundPosXLand, (std::vector<float>{-1000.0f, 0.0f, 1000.0f}));
    EXPECT_FLOAT_EQ(X("Land/Tile1"), -100.0f);
    Send("OnStopAnimation");
    Send("OnStartAnimWalk");
    EXPECT_FLOAT_EQ(X("Land/Tile1"), 0.0f);
}

// The vertical strip: three 400-high tiles overlapping by 50 below a reference at 0, moving up.
void BuildVertical(engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateObject("Ground");
    auto& ground = root.AddComponent<GroundScript>();
    ground.RoadSpeed = 200.0f;
    ground.GrassSpeed = 90.0f;
    for (const char* copy : {"Land", "Port"}) {
        engine::SceneObject& strip = scene.CreateObject(copy);
        auto& tiles = copy[0] == 'L' ? ground.groundObjLandscape : ground.groundObjPort;
        // Layout y grows downwards: "up" 0, -350, -700 are layout y 0, 350, 700.
        for (int t = 0; t < 3; ++t) {
            tiles.push_back(
                Rect(strip, "Tile" + std::to_string(t), {0.0f, 350.0f * t}, {600.0f, 400.0f}).GetHandle<engine::RectTransform>());
        }
        (copy[0] == 'L' ? ground.ParentObj : ground.ParentObjPort) =
            Rect(strip, "Reference", {0.0f, 0.0f}, {10.0f, 10.0f}).GetHandle<engine::RectTransform>();
        (copy[0] == 'L' ? ground.LeftGrass : ground.LeftGrassPort) =
            Rect(strip, "LeftGrass", {}, {10.0f, 10.0f}).GetHandle<engine::RectTransform>();
        (copy[0] == 'L' ? ground.RightGrass : ground.RightGrassPort) =
            Rect(strip, "RightGrass", {}, {10.0f, 10.0f}).GetHandle<engine::RectTransform>();
        ground.char_.push_back(Crew(strip, "Crew").GetHandle<engine::Animator>());
    }
}

TEST(GroundScriptTest, RisenTilesGoBelowTheLastWithTheirOverlapAndTheGrassTurnsBothWays) {
    harness::Harness h;
    h.Register("Ground", BuildVertical);
    h.Load("Ground");
    const auto up = [&](const std::string& path) { return -h.Component<engine::RectTransform>(path).anchoredPosition().y; };
    h.engine().GetBus().Send("OnStartAnimWalk", engine::Payload(0));
    h.Step(10, kDt);
    // 10 frames are 1 s: 200 up at 200 a second, and 90 degrees of grass, negative on the left and
    // positive on the right.
    EXPECT_FLOAT_EQ(up("Land/Tile0"), 200.0f);
    EXPECT_FLOAT_EQ(h.Component<engine::RectTransform>("Port/LeftGrass").localRotationZ(), -90.0f);
    EXPECT_FLOAT_EQ(h.Component<engine::RectTransform>("Land/RightGrass").localRotationZ(), 90.0f);
    // Tile 0's lower edge passes 100 above the reference after 2.5 s; the next frame moves it.
    h.Step(17, kDt);
    for (const char* copy : {"Land", "Port"}) {
        const std::string strip(copy);
        // After 27 frames Tile2 is at -700 + 540 = -160, so Tile0 belongs at -510: the height of
        // 400 less the overlap of 50 further down.
        EXPECT_FLOAT_EQ(up(strip + "/Tile0"), up(strip + "/Tile2") - 350.0f) << copy;
        EXPECT_FLOAT_EQ(up(strip + "/Tile1") - up(strip + "/Tile2"), 350.0f) << copy;
    }
    h.engine().GetBus().Send("OnStopAnimation", engine::Payload(0));
    const float stopped = up("Land/Tile1");
    h.Step(5, kDt);
    EXPECT_FLOAT_EQ(up("Land/Tile1"), stopped);
    EXPECT_EQ(h.Component<engine::Animator>("Land/Crew").currentState(), "Stop");
}

}  // namespace
}  // namespace game_test
