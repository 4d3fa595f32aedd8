#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/platform/video_outcome.h"

namespace engine {

class Engine;
class Canvas;
class Image;
class Text;

// The desktop's rewarded video: a full-screen overlay on its own persistent canvas, drawn above
// every screen, with a countdown and a close button. Watched to the end it completes; closed
// early it is skipped. Hidden while no video plays.
class RewardedVideoOverlay : public Component, public UpdatesEachFrame {
public:
    using Finished = std::function<void(VideoOutcome)>;
    static constexpr const char* kObjectName = "RewardedVideoOverlay";
    static constexpr int kSortOrder = 1000;

    // The engine's overlay, built hidden on first use.
    static RewardedVideoOverlay& Ensure(Engine& engine);

    // Shows a video of `seconds` (game time); false when one is already playing.
    bool Play(float seconds, Finished finished);
    bool playing() const { return m_playing; }
    float secondsLeft() const { return m_left; }
    // The close button: ends the video early.
    void Close();
    // Ends the video without telling anyone (its network went away).
    void Abandon();

protected:
    void Update() override;

private:
    void Build();
    void Refresh();
    void Finish(VideoOutcome outcome);

    Handle<Canvas> m_canvas;
    Handle<Text> m_countdown;
    Handle<Image> m_progress;
    Finished m_finished;
    float m_seconds = 0.0f;
    float m_left = 0.0f;
    bool m_playing = false;
};

}  // namespace engine
