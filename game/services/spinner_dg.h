#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {
class Button;
class Random;
}  // namespace engine

namespace game {

class SpinHandler;

// The stopped wheel's segment number, for the reward side on the same object.
inline constexpr std::string_view OnSpinnerGiveReward = "OnSpinnerGiveReward";

// The prize wheel, on "SpinHandler" beside SpinHandler: a video pays for a spin, a weighted
// draw picks how many segments the wheel moves on, and the segment it stops on goes to the
// reward side. Both orientations' wheels turn together; the lists keep which segment sits
// under the pointer. Around each wheel, found from its parent: child 4 the close button and
// "DefaultPanel" with 0 the spin button, 1 spin-again, 2 add-time and 4 the videos-left text.
class SpinnerDG : public engine::Component {
public:
    // Weights of the segments, rotated with every spin so entry 0 is the segment under the pointer.
    std::vector<float> weightList;
    // Segment numbers in the same rotated order.
    std::vector<int32_t> prizeList;
    float defaultAngle = 1800.0f;  // whole turns added to every spin, degrees
    float angleUnit = 0.0f;
    std::vector<float> angleList;
    bool isRotating = false;
    bool canSpin = false;  // a video paid for a spin not yet used
    int32_t adLimit = 5;   // "+4HRS TO TIME" videos left in this scene
    engine::Handle<engine::SceneObject> wheelObj;
    engine::Handle<engine::SceneObject> wheelObjPort;

    void Spin();
    void AddTime();
    void OnCheckForAds();
    void OnDoneTime();
    // An offset from the pointer, drawn by weight from the device's random source.
    int32_t BiasRandom(const std::vector<float>& weights);
    // The same for a given r in [0, sum of the weights], and drawing r from a given source (the
    // demo wheel draws the same way).
    static int32_t BiasRandom(const std::vector<float>& weights, float r);
    static int32_t BiasRandom(const std::vector<float>& weights, engine::Random& random);
    // entry i = old entry (shift + i) mod the old count, for N = the count of weightList entries.
    template <class T>
    void Shift(int32_t shift, std::vector<T>& list) const {
        Shift(shift, list, weightList.size());
    }
    // The same for N = count.
    template <class T>
    static void Shift(int32_t shift, std::vector<T>& list, size_t count);
    void RotateEnd();
    void OnActiveCloseButton();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ButtonRefresh();
    void StartRefresh();
    void OnWatchAndSpin();
    void OnWatchAndSpinAddTime();
    void OnAdUpdate();
    SpinHandler* Handler() const;
    bool AdsAvailable() const;
    void RequestVideo(const char* adName);
    std::string LimitKey() const;
    // Child `index` of a wheel copy's "DefaultPanel".
    static engine::SceneObject* PanelChild(const engine::SceneObject* wheel, size_t index);
    template <class Fn>
    void ForEachWheel(Fn&& fn) const;
};

template <class T>
void SpinnerDG::Shift(int32_t shift, std::vector<T>& list, size_t count) {
    if (list.empty()) return;
    const size_t old = list.size();
    std::vector<T> turned(count);
    const size_t start = static_cast<size_t>(shift < 0 ? 0 : shift);
    for (size_t i = 0; i < count; ++i) turned[i] = list[(start + i) % old];
    list = std::move(turned);
}

}  // namespace game
