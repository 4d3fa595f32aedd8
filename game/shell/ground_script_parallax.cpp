/*
 * Scrolls a horizontal strip of ground tiles and two cars for the orientation in use while the
 * crew walks. RecordStrip saves the tiles' places once and OnEnable saves the cars';
 * OnCheckCharacter restores them when a walk starts and when the device turns. LateUpdate first
 * settles the orientation, then moves that copy's strip and cars. Stopping returns the cars but
 * leaves the tiles where they are until the next walk.
 */
#include "game/shell/ground_script_parallax.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "game/common/message_names.h"
#include "game/common/orientation_rule.h"

namespace game {
namespace {

// A tile at or left of this x goes to the right end of the strip, so the strip keeps cycling only
// with a negative RoadSpeed.
constexpr float kLandscapeRecycleX = -2060.0f;
constexpr float kPortraitRecycleX = -2100.0f;
constexpr float kLandscapeGap = 10.0f;
// How far the cars go from x 0, in screen widths: on a screen 1000 wide they jump across at -1250
// and 1250.
constexpr float kCarTurnScreens = 1.25f;

float XOf(const engine::Handle<engine::RectTransform>& rect) {
    const engine::RectTransform* r = rect.Get();
    return r ? r->anchoredPosition().x : 0.0f;
}

void SetX(engine::RectTransform* rect, float x) {
    if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

bool ReportsLandscape(engine::Orientation o) { return o == engine::Orientation::LandscapeLeft || o == engine::Orientation::LandscapeRight; }
bool ReportsPortrait(engine::Orientation o) { return o == engine::Orientation::Portrait || o == engine::Orientation::PortraitUpsideDown; }

}  // namespace

void GroundScriptParallax::Start() {
    RecordStrip();
    // A walk that began before this start keeps walking.
    if (!OnStartAnimation) PlayCrew("Stop");
}

void GroundScriptParallax::OnEnable() {
    Car1Land = XOf(CarLandscape1);
    Car2Land = XOf(CarLandscape2);
    Car1Port = XOf(CarPortscape1);
    Car2Port = XOf(CarPortscape2);
    OnStartAnimation = false;
    Listen(messages::OnStartAnimWalk, &GroundScriptParallax::OnStartAnimWalk);
    Listen(messages::OnStopAnimation, &GroundScriptParallax::OnStopAnimation);
}

void GroundScriptParallax::RecordStrip() {
    // Once, at the first of the start and the first walk: the strip's places as built.
    if (m_recorded) return;
    m_recorded = true;
    numRail1 = groundObjLandscape.empty() ? 0 : groundObjLandscape.size() - 1;
    numRail2 = groundObjPort.empty() ? 0 : groundObjPort.size() - 1;
    groundPosXLand.clear();
    groundPosXPort.clear();
    // An empty handle is recorded as 0, which keeps the saved places index for index with the
    // tiles.
    for (const auto& tile : groundObjLandscape) groundPosXLand.push_back(XOf(tile));
    for (const auto& tile : groundObjPort) groundPosXPort.push_back(XOf(tile));
    const engine::Device& device = GetDevice();
    SetOrientation(OrientationRule::AtStart(device.orientation(), device.screen()) == ScreenCopy::Landscape);
}

// The flags are written as opposites, so LateUpdate moves one copy and leaves the other still.
void GroundScriptParallax::SetOrientation(bool landscape) {
    landscapecheck = landscape;
    portraitcheck = !landscape;
}

void GroundScriptParallax::PlayCrew(std::string_view state) {
    for (const auto& handle : char_) {
        engine::Animator* crew = handle.Get();
        if (crew && crew->gameObject().activeInHierarchy()) crew->Play(state);
    }
}

void GroundScriptParallax::OnStartAnimWalk() {
    // The places must be recorded before OnCheckCharacter restores them, and the flag must be set
    // before that call too, as it returns at once while no walk is on.
    RecordStrip();
    OnStartAnimation = true;
    PlayCrew("Walk");
    OnCheckCharacter();
}

void GroundScriptParallax::OnStopAnimation() {
    OnStartAnimation = false;
    PlayCrew("Stop");
    PutCarsBack();
}

void GroundScriptParallax::OnCheckCharacter() {
    if (!OnStartAnimation) return;
    PlayCrew("Walk");
    // The last index goes back along with the places: if tile 0 of three was recycled the index is
    // 0, but after the reset tile 2 is at the end again.
    numRail1 = groundObjLandscape.empty() ? 0 : groundObjLandscape.size() - 1;
    numRail2 = groundObjPort.empty() ? 0 : groundObjPort.size() - 1;
    for (size_t i = 0; i < groundObjLandscape.size() && i < groundPosXLand.size(); ++i)
        SetX(groundObjLandscape[i].Get(), groundPosXLand[i]);
    for (size_t i = 0; i < groundObjPort.size() && i < groundPosXPort.size(); ++i) SetX(groundObjPort[i].Get(), groundPosXPort[i]);
    PutCarsBack();
}

void GroundScriptParallax::PutCarsBack() {
    SetX(CarLandscape1.Get(), Car1Land);
    SetX(CarLandscape2.Get(), Car2Land);
    SetX(CarPortscape1.Get(), Car1Port);
    SetX(CarPortscape2.Get(), Car2Port);
}

void GroundScriptParallax::LateUpdate() {
    if (!OnStartAnimation) return;
    const engine::Device& device = GetDevice();
    const engine::Orientation o = device.orientation();
    const engine::ScreenSize screen = device.screen();
    // The screen's shape decides only when the device reports no orientation of its own.
    const bool reportsNeither = !ReportsLandscape(o) && !ReportsPortrait(o);
    // At most one of these becomes true, and just when the wanted copy differs from the current
    // one. A square screen with no reported orientation leaves both false, so the current copy
    // stays.
    bool toLandscape = false;
    bool toPortrait = false;
    if (ReportsLandscape(o)) {
        toLandscape = !landscapecheck;
    } else if (ReportsPortrait(o)) {
        toPortrait = !portraitcheck;
    } else if (reportsNeither && screen.width > screen.height) {
        toLandscape = !landscapecheck;
    } else if (reportsNeither && screen.height > screen.width) {
        toPortrait = !portraitcheck;
    }
    if (toLandscape || toPortrait) {
        // Restoring comes before the move below, so the copy now in use starts from its recorded
        // places in this same frame.
        OnCheckCharacter();
        SetOrientation(toLandscape);
    }
    const float dt = GetTime().deltaTime();
    if (landscapecheck) {
        MoveStrip(groundObjLandscape, numRail1, kLandscapeRecycleX, kLandscapeGap, dt);
        MoveCars(CarLandscape1.Get(), CarLandscape2.Get(), dt);
    }
    if (portraitcheck) {
        MoveStrip(groundObjPort, numRail2, kPortraitRecycleX, 0.0f, dt);
        MoveCars(CarPortscape1.Get(), CarPortscape2.Get(), dt);
    }
}

void GroundScriptParallax::MoveStrip(std::vector<engine::Handle<engine::RectTransform>>& tiles, size_t& last, float threshold, float gap,
                                     float dt) {
    // Recycled before the move, so a recycled tile moves with the others and the spacing holds.
    for (size_t i = 0; i < tiles.size(); ++i) {
        engine::RectTransform* tile = tiles[i].Get();
        if (!tile || tile->anchoredPosition().x > threshold) continue;
        // With the last tile at x 1000, a recycled tile 2000 wide and a gap of 10, the new x is
        // 3010. The recycled tile's own width is used, so even spacing needs tiles of one width.
        SetX(tile, XOf(tiles[last]) + tile->sizeDelta().x + gap);
        // A second tile recycled in the same pass lines up behind this one.
        last = i;
    }
    for (const auto& handle : tiles) {
        if (engine::RectTransform* tile = handle.Get()) SetX(tile, tile->anchoredPosition().x + RoadSpeed * dt);
    }
}

void GroundScriptParallax::MoveCars(engine::RectTransform* leftward, engine::RectTransform* rightward, float dt) {
    const float turn = kCarTurnScreens * static_cast<float>(GetDevice().screen().width);
    if (leftward) {
        // The jump comes before the step: with a turn of 1250 and a step of 10, a car at -1260
        // goes to 1250 and ends the frame at 1240. The other car mirrors this.
        if (leftward->anchoredPosition().x <= -turn) SetX(leftward, turn);
        SetX(leftward, leftward->anchoredPosition().x - CarSpeed * dt);
    }
    if (rightward) {
        if (rightward->anchoredPosition().x >= turn) SetX(rightward, -turn);
        SetX(rightward, rightward->anchoredPosition().x + CarSpeed * dt);
    }
}

}  // namespace game
