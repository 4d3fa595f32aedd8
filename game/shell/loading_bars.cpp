/*
 * Drives one background scene load that the owner polls through Pass. Each pass turns the load's
 * progress into a bar fill, and activation stays blocked until progress reaches kReady.
 */
#include "game/shell/loading_bars.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"

namespace game {

// m_load is declared before m_sceneName, so the load reads sceneName before it is moved from.
// Swapping the two members would hand the loader a moved-from string.
LoadingBars::LoadingBars(engine::SceneManager& scenes, std::string sceneName)
    : m_load(scenes.LoadSceneAsync(sceneName)), m_sceneName(std::move(sceneName)) {
    m_load->allowSceneActivation = false;
    engine::Log::Info("awake");
}

bool LoadingBars::Pass(const std::vector<engine::Handle<engine::SceneObject>>& bars) {
    if (m_load->isDone()) return false;
    if (m_load->failed()) {
        engine::Log::Error("loading '" + m_sceneName + "' stopped: the scene could not be loaded");
        return false;
    }
    Fill(bars, FillFor(m_load->progress()));
    if (m_load->progress() == kReady) {
        // There is no collector to run: memory goes with the scene this one replaces.
        Fill(bars, 1.0f);
        m_load->allowSceneActivation = true;
    }
    // Still true on the frame that allows activation; the caller goes on until isDone.
    return true;
}

// Progress 0.45 fills half; the clamp holds the bar at 1 once progress passes 0.9.
float LoadingBars::FillFor(float progress) { return std::clamp(progress / kReady, 0.0f, 1.0f); }

void LoadingBars::Fill(const std::vector<engine::Handle<engine::SceneObject>>& bars, float amount) {
    for (const auto& bar : bars) {
        if (engine::SceneObject* object = bar.Get()) {
            if (auto* image = object->GetComponent<engine::Image>()) image->SetFillAmount(amount);
        }
    }
}

}  // namespace game
