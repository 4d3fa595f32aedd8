#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/save/save_store.h"
#include "engine/ui/text.h"
#include "game/common/orientation_rule.h"

namespace game {

// A banner over every screen that tells the player what the save store reports: a damaged save
// that was repaired, saving paused for lack of space, saving resumed. Lives on a persistent
// object, so it also speaks during scene changes.
class SaveNotice : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kShowSeconds = 6.0f;
    // Paused stays up until saving resumes; the others hide after kShowSeconds.
    static std::string TextFor(engine::SaveStore::Notice notice);

    engine::Handle<engine::SceneObject> landScape;
    engine::Handle<engine::SceneObject> portrat;
    engine::Handle<engine::Text> landScapeText;
    engine::Handle<engine::Text> portratText;

    // What the banner says now; empty when hidden.
    const std::string& shownText() const { return m_shown; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& text);
    void Hide();
    void ApplyCopy(ScreenCopy copy);

    OrientationFollower m_follower;
    std::string m_shown;
    float m_hideAt = -1.0f;  // game time; below 0 while the banner waits for a later notice
};

}  // namespace game
