#include "engine/platform/rewarded_video_overlay.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/platform/overlay_parts.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

using overlay::Element;
using overlay::Label;

}  // namespace

RewardedVideoOverlay& RewardedVideoOverlay::Ensure(Engine& engine) {
    if (SceneObject* existing = engine.FindPersistent(kObjectName)) {
        if (auto* overlay = existing->GetComponent<RewardedVideoOverlay>()) return *overlay;
    }
    SceneObject& root = engine.persistentScene().CreateObject(kObjectName);
    root.SetActive(false);  // built hidden, so nothing is enabled until a video plays
    // The canvas has to be there before Build, which fetches it without a null check.
    root.AddComponent<Canvas>(Canvas::kLandscapeSize, kSortOrder);
    auto& overlay = root.AddComponent<RewardedVideoOverlay>();
    overlay.Build();
    return overlay;
}

void RewardedVideoOverlay::Build() {
    SceneObject& root = gameObject();
    m_canvas = root.GetComponent<Canvas>()->GetHandle<Canvas>();

    SceneObject& backdrop = root.AddChild("Backdrop");
    backdrop.AddComponent<RectTransform>().SetStretch();
    backdrop.AddComponent<Image>(Color(0.02f, 0.02f, 0.04f, 0.96f));  // catches every click below it

    Label(Element(root, "Title", {0.5f, 0.35f}, {}, {900.0f, 80.0f}), "Rewarded video", 48.0f).SetBold(true);
    m_countdown = Label(Element(root, "Countdown", {0.5f, 0.5f}, {}, {900.0f, 60.0f}), "", 34.0f).GetHandle<Text>();

    SceneObject& track = Element(root, "Progress", {0.5f, 0.6f}, {}, {600.0f, 14.0f});
    track.AddComponent<Image>(Color(1.0f, 1.0f, 1.0f, 0.2f));
    SceneObject& fill = track.AddChild("Fill");
    fill.AddComponent<RectTransform>().SetStretch();
    Image& bar = fill.AddComponent<Image>(Color::FromHex("#F5C542"));
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillOrigin(FillOrigin::Left);
    m_progress = bar.GetHandle<Image>();

    SceneObject& close = Element(root, "CloseButton", {1.0f, 0.0f}, {-24.0f, 24.0f}, {140.0f, 56.0f});
    close.AddComponent<Image>(Color(1.0f, 1.0f, 1.0f, 0.15f), "rounded");
    auto& button = close.AddComponent<Button>();
    button.SetCancels(true);
    // The listener keeps a handle rather than `this`, so a click after the component is gone finds
    // null and does nothing.
    const Handle<RewardedVideoOverlay> self = GetHandle<RewardedVideoOverlay>();
    button.onClick().AddListener([self] {
        if (RewardedVideoOverlay* overlay = self.Get()) overlay->Close();
    });
    SceneObject& caption = close.AddChild("Label");
    caption.AddComponent<RectTransform>().SetStretch();
    Label(caption, "Close", 26.0f);
}

bool RewardedVideoOverlay::Play(float seconds, Finished finished) {
    // A refused call leaves the running video alone, and its own callback is never called.
    if (m_playing) return false;
    m_playing = true;
    // Zero, negative and NaN lengths all become zero, and such a video completes on its first
    // Update.
    m_seconds = seconds > 0.0f ? seconds : 0.0f;
    m_left = m_seconds;
    m_finished = std::move(finished);
    // One stretched layout serves both orientations; the reference size follows the window.
    if (Canvas* canvas = m_canvas.Get()) {
        const ScreenSize screen = gameObject().GetEngine().GetDevice().screen();
        canvas->SetReferenceSize(screen.width >= screen.height ? Canvas::kLandscapeSize : Canvas::kPortraitSize);
    }
    // Drawn before it is shown, so the last video's countdown does not appear for a moment.
    Refresh();
    gameObject().SetActive(true);
    return true;
}

void RewardedVideoOverlay::Close() {
    if (m_playing) Finish(VideoOutcome::Skip);
}

void RewardedVideoOverlay::Abandon() {
    // Cleared even when nothing plays, so no callback outlives the one who asked for it.
    m_finished = nullptr;
    if (m_playing) {
        m_playing = false;
        gameObject().SetActive(false);
    }
}

void RewardedVideoOverlay::Update() {
    if (!m_playing) return;
    m_left -= GetTime().deltaTime();
    if (m_left <= 0.0f) {
        // Time usually overshoots zero; clamping keeps secondsLeft from going negative.
        m_left = 0.0f;
        Finish(VideoOutcome::Complete);
        // The callback may have started another video by now, so this frame touches nothing more.
        return;
    }
    Refresh();
}

void RewardedVideoOverlay::Refresh() {
    if (Text* countdown = m_countdown.Get()) {
        // Rounded up so that zero does not show while time is left: with 4.2 of 5 seconds left it
        // reads 5, and the bar is filled to 0.16.
        countdown->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(m_left))));
    }
    // A video of no length shows a full bar instead of dividing by zero.
    if (Image* progress = m_progress.Get()) progress->SetFillAmount(m_seconds > 0.0f ? 1.0f - m_left / m_seconds : 1.0f);
}

// All state is cleared and the overlay hidden before the callback runs, so the callback can call
// Play again. In the other order the new video would lose its callback and be hidden at once.
void RewardedVideoOverlay::Finish(VideoOutcome outcome) {
    m_playing = false;
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    gameObject().SetActive(false);
    if (finished) finished(outcome);
}

}  // namespace engine
