/*
 * Scrolls two vertical strips of ground tiles and turns the grass wheels while the crew walks. The
 * walk and stop messages set OnStartAnimation and the crew's animation; Update does nothing until
 * that flag is set, then moves both strips and replays the walk when the reported orientation
 * changes. MoveStrip needs the index of the strip's last tile, so Prepare has to run first, from
 * Start or from a walk that comes earlier.
 */
#include "game/shell/ground_script.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "game/common/message_names.h"

namespace game {
namespace {

// Up is the negated layout y.
float UpOf(const engine::RectTransform& rect) { return -rect.anchoredPosition().y; }
void SetUp(engine::RectTransform& rect, float up) { rect.SetAnchoredPosition({rect.anchoredPosition().x, -up}); }

void Turn(const engine::Handle<engine::RectTransform>& wheel, float degrees) {
    if (engine::RectTransform* w = wheel.Get()) w->SetLocalRotationZ(w->localRotationZ() + degrees);
}

bool ReportsLandscape(engine::Orientation o) { return o == engine::Orientation::LandscapeLeft || o == engine::Orientation::LandscapeRight; }
bool ReportsPortrait(engine::Orientation o) { return o == engine::Orientation::Portrait || o == engine::Orientation::PortraitUpsideDown; }

}  // namespace

void GroundScript::Start() {
    Prepare();
    // A walk message may have come before this start; stopping the crew then would leave still
    // figures on moving ground.
    if (!OnStartAnimation) PlayCrew("Stop");
}

void GroundScript::OnEnable() {
    OnStartAnimation = false;
    Listen(messages::OnStartAnimWalk, &GroundScript::OnStartAnimWalk);
    Listen(messages::OnStopAnimation, &GroundScript::OnStopAnimation);
}

void GroundScript::Prepare() {
    // Once, at the first of the start and the first walk.
    if (m_prepared) return;
    m_prepared = true;
    numRail = groundObjLandscape.empty() ? 0 : groundObjLandscape.size() - 1;
    numRailPort = groundObjPort.empty() ? 0 : groundObjPort.size() - 1;
    // An orientation that is neither portrait nor landscape counts as landscape here.
    const bool portrait = ReportsPortrait(GetDevice().orientation());
    portraitcheck = portrait;
    landscapecheck = !portrait;
}

void GroundScript::PlayCrew(std::string_view state) {
    for (const auto& handle : char_) {
        engine::Animator* crew = handle.Get();
        // Crew that are inactive in the scene are skipped, so a copy shown later needs the state
        // played again.
        if (crew && crew->gameObject().activeInHierarchy()) crew->Play(state);
    }
}

void GroundScript::OnStartAnimWalk() {
    Prepare();
    OnStartAnimation = true;
    PlayCrew("Walk");
}

void GroundScript::OnStopAnimation() {
    OnStartAnimation = false;
    PlayCrew("Stop");
}

void GroundScript::Update() {
    if (!OnStartAnimation) return;
    const float dt = GetTime().deltaTime();
    MoveStrip(groundObjLandscape, numRail, ParentObj, dt);
    MoveStrip(groundObjPort, numRailPort, ParentObjPort, dt);
    const float angle = GrassSpeed * dt;
    // About (0, 0, -1) and (0, 0, 1): the two wheels turn in opposite senses.
    Turn(LeftGrass, -angle);
    Turn(RightGrass, angle);
    Turn(LeftGrassPort, -angle);
    Turn(RightGrassPort, angle);
    const engine::Orientation o = GetDevice().orientation();
    // The flags make the walk play once per turn instead of on each frame; an orientation of
    // neither kind changes nothing.
    if (ReportsLandscape(o) && !landscapecheck) {
        PlayCrew("Walk");
        landscapecheck = true;
        portraitcheck = false;
    }
    if (ReportsPortrait(o) && !portraitcheck) {
        PlayCrew("Walk");
        portraitcheck = true;
        landscapecheck = false;
    }
}

void GroundScript::MoveStrip(std::vector<engine::Handle<engine::RectTransform>>& tiles, size_t& last,
                             const engine::Handle<engine::RectTransform>& parent, float dt) {
    const engine::RectTransform* reference = parent.Get();
    // Without a reference the tiles still move, but none is recycled.
    if (reference) {
        const float limit = UpOf(*reference) + kRecycleAbove;
        for (size_t i = 0; i < tiles.size(); ++i) {
            engine::RectTransform* tile = tiles[i].Get();
            const engine::RectTransform* lastTile = tiles[last].Get();
            if (!tile || !lastTile) continue;
            const float height = tile->sizeDelta().y;
            if (UpOf(*tile) - height <= limit) continue;
            // With the reference at up 0 the limit is 100. A tile 500 high at up 610 leaves 110,
            // so it is recycled; with the last tile at -800 it goes to -800 - 450 = -1250, an
            // overlap of 50.
            SetUp(*tile, UpOf(*lastTile) - (height - kOverlap));
            last = i;
        }
    }
    for (const auto& handle : tiles) {
        if (engine::RectTransform* tile = handle.Get()) SetUp(*tile, UpOf(*tile) + RoadSpeed * dt);
    }
}

}  // namespace game
