#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace scenes {

// data/demo_wheel.json: the demo wheel's eight segments in wheel order, each a label and a draw
// weight (at least 0).
struct DemoWheelData {
    static constexpr size_t kSegments = 8;
    std::vector<std::string> labels;
    std::vector<float> weights;

    static engine::Result<DemoWheelData> Parse(std::string_view text, const std::string& source);
    static std::filesystem::path DefaultFile();
};

// "DemoWheel": the demo prize wheel under its pointer, a spin button and a back button to
// "MainMenu", in both orientations.
void BuildDemoWheelScene(engine::Scene& scene);
void BuildDemoWheelScene(engine::Scene& scene, const DemoWheelData& data);

}  // namespace scenes
