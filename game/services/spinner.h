#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "game/services/spinner_dg.h"

namespace game {

// The demo prize wheel, on the wheel image itself: the spin wheel's weighted draw picks how many
// segments it moves on, it turns frame by frame at full speed and slows down towards its end, and
// it only writes the segment it stops on to the log. It grants nothing and saves nothing.
class Spinner : public engine::Component {
public:
    // Set by the scene.
    std::vector<float> weightList;  // rotated with each spin, entry 0 under the pointer
    float defaultAngle = 1800.0f;   // whole turns added to each spin
    float speedDownAngle = 1440.0f;
    float rotateMaxSpeed = 700.0f;  // degrees per second
    float rotateMinSpeed = 100.0f;

    // State.
    std::vector<int32_t> prizeList;
    float angleUnit = 0.0f;
    std::vector<float> angleList;
    bool isRotating = false;
    float rotateSpeed = 0.0f;
    float rotateAcceleration = 0.0f;
    std::array<float, 3> curEuler{};
    float speedDownZ = 0.0f;  // below this z the wheel slows down; fixed at start

    // Starts a spin unless one turns.
    void Spin();
    int32_t BiasRandom(const std::vector<float>& weights);
    template <class T>
    void Shift(int32_t shift, std::vector<T>& list) const {
        SpinnerDG::Shift(shift, list, weightList.size());
    }
    engine::Routine SpinProcess(float angle);

protected:
    void Start() override;

private:
    float WheelZ() const;
    void SetWheelZ(float z);
};

// The demo wheel's screen: its spin button spins, its back button loads "MainMenu" directly.
class UIController : public engine::Component {
public:
    engine::Handle<engine::Button> spinButton, backButton;
    engine::Handle<Spinner> spinner;

    void BackToMenu();

protected:
    void Start() override;
};

}  // namespace game
