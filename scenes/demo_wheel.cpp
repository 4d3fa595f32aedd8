/*
 * Reads the demo wheel's table and builds its scene, with a full copy of the wheel and its buttons
 * for each orientation. Parse turns the JSON into parallel lists of labels and weights, BuildWheel
 * places the segments and gives the weights to a spinner, and BuildDemoWheelScene connects each
 * copy's buttons and spinner through a controller of its own. A table that can't be read or parsed
 * is logged and replaced by empty data, so the scene still opens with its back button but with a
 * bare wheel.
 */
#include "scenes/demo_wheel.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/net/table_reader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/services/spinner.h"
#include "game/shell/copy_follower.h"
#include "scenes/data_folder.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

constexpr engine::Color kRim = engine::Color::FromBytes(120, 84, 40);
constexpr engine::Color kFace = engine::Color::FromBytes(46, 38, 60);
// Four colours for eight segments: neighbours differ, also where segment 7 meets segment 0, and
// opposite segments match.
constexpr engine::Color kSegments[] = {engine::Color::FromBytes(200, 70, 70), engine::Color::FromBytes(52, 120, 160),
                                       engine::Color::FromBytes(61, 150, 90), engine::Color::FromBytes(160, 90, 170)};

// Wheel diameter, button size and base font of one orientation; the rest is derived from these.
struct Metrics {
    float wheel;
    Vec2 button;
    float font;
};
constexpr Metrics kLandscape{400.0f, {240.0f, 68.0f}, 24.0f};
constexpr Metrics kPortrait{600.0f, {300.0f, 84.0f}, 28.0f};

// References used for wiring right after the build; the components keep handles.
struct Copy {
    engine::SceneObject& canvas;
    game::Spinner& spinner;
    engine::Button& spin;
    engine::Button& back;
};

// The wheel: segment k sits k eighths of a turn clockwise from the pointer at the top.
game::Spinner& BuildWheel(engine::SceneObject& parent, const DemoWheelData& data, const Metrics& m) {
    // 24 wider than the wheel, which leaves a ring of 12 around it.
    engine::Image& rim = kit::MakePanel(parent, "Rim", {m.wheel + 24.0f, m.wheel + 24.0f}, kRim);
    rim.SetSprite("circle");
    engine::Image& wheel = kit::MakePanel(rim.gameObject(), "Wheel", {m.wheel, m.wheel}, kFace);
    wheel.SetSprite("circle");
    kit::RectOf(wheel.gameObject()).Place({0.5f, 0.5f}, {}, {m.wheel, m.wheel});
    // The two factors belong together. At a wheel of 400 the segment centres lie 144 out and the
    // cells are 96 wide, so they reach 192 of the 200 available, and neighbouring centres are
    // about 110 apart, so the circles don't touch. A larger cell or more segments would need new
    // factors.
    const float radius = m.wheel * 0.36f;
    const float cell = m.wheel * 0.24f;
    for (size_t k = 0; k < data.labels.size(); ++k) {
        // The step comes from the number of labels, 45 degrees for eight. Empty data skips the
        // loop, so there is no division by zero.
        const float degrees = 360.0f * static_cast<float>(k) / static_cast<float>(data.labels.size());
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        engine::Image& segment = kit::MakePanel(wheel.gameObject(), "Segment" + std::to_string(k), {cell, cell}, kSegments[k % 4]);
        segment.SetSprite("circle");
        segment.SetRaycastTarget(false);
        auto& rect = kit::RectOf(segment.gameObject());
        // y grows downwards, hence the minus on the cosine. At 400, segment 0 lands at (0, -144),
        // right under the pointer, and segment 2 at (144, 0), a quarter turn clockwise.
        rect.Place({0.5f, 0.5f}, {radius * std::sin(radians), -radius * std::cos(radians)}, {cell, cell});
        rect.SetLocalRotationZ(degrees);
        engine::Text& label = kit::MakeText(segment.gameObject(), "Label", data.labels[k], {cell, cell}, m.font * 0.8f);
        label.SetBold(true);
        label.SetBestFit(true);
        label.SetRaycastTarget(false);
    }
    engine::Text& hub = kit::MakeText(wheel.gameObject(), "Hub", "\U0001F3B2", {cell, cell}, m.font * 1.6f);
    kit::RectOf(hub.gameObject()).Place({0.5f, 0.5f}, {}, {cell, cell});
    // Sits on the wheel, the parent of the segments and the hub, while the rim and the pointer are
    // outside it and don't turn with it.
    auto& spinner = wheel.gameObject().AddComponent<game::Spinner>();
    // Weight k belongs to label k, so the two lists must keep the same order.
    spinner.weightList = data.weights;
    return spinner;
}

// The column lays its children out in the order they are made: title, pointer, wheel, buttons. The
// pointer has to come right before the wheel to point at its top.
Copy BuildCopy(engine::Scene& scene, std::string name, engine::CanvasOrientation orientation, const DemoWheelData& data) {
    const bool portrait = orientation == engine::CanvasOrientation::Portrait;
    const Metrics& m = portrait ? kPortrait : kLandscape;
    engine::SceneObject& canvas = kit::MakeCanvas(scene, std::move(name), orientation);
    kit::MakeBackdrop(canvas, "Background", kit::palette::Backdrop);
    engine::SceneObject& content = kit::MakeStretchedColumn(canvas, "Content", engine::Insets::All(20.0f), kit::LayoutOptions{14.0f});
    kit::MakeText(content, "Title", "Demo Wheel", {m.wheel, m.font * 2.2f}, m.font * 1.8f).SetBold(true);
    engine::Text& pointer = kit::MakeText(content, "Pointer", "\u25BC", {80.0f, m.font * 1.8f}, m.font * 1.8f);
    pointer.SetColor(kit::palette::Accent);
    game::Spinner& spinner = BuildWheel(content, data, m);
    kit::LayoutOptions row{24.0f};
    // Exactly two buttons and the gap between them: 504 wide in landscape.
    engine::SceneObject& buttons = kit::MakeRow(content, "Buttons", {2.0f * m.button.x + 24.0f, m.button.y}, row);
    kit::LabelledButton spin = kit::MakeLabelledButton(buttons, "SpinBtn", "SPIN", m.button, kit::palette::BarFill);
    spin.label.SetFontSize(m.font);
    kit::LabelledButton back = kit::MakeLabelledButton(buttons, "BackBtn", "Back", m.button, kit::palette::Panel);
    back.label.SetColor(engine::Color::White());
    back.label.SetFontSize(m.font);
    back.button.SetCancels(true);
    return {canvas, spinner, spin.button, back.button};
}

}  // namespace

// Gives either the complete table or the first error, never a partly filled wheel.
engine::Result<DemoWheelData> DemoWheelData::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    engine::TableReader segments;
    // Inside this member kSegments is the class's count of eight, which hides the array of colours
    // with the same name above.
    TRY(root->List("segments", segments, engine::ListSize::Exactly(kSegments)));
    DemoWheelData data;
    for (size_t i = 0; i < segments.size(); ++i) {
        engine::TableReader row;
        TRY(segments.Item(i, row));
        std::string label;
        double weight = 0.0;
        TRY(row.Text("label", label));
        // Zero is accepted; negative weights and those above a million are rejected with an error.
        TRY(row.Number("weight", weight, engine::NumberRange::Between(0.0, 1e6)));
        // Label and weight are added together, after both have been read, so the lists stay
        // equally long.
        data.labels.push_back(std::move(label));
        data.weights.push_back(static_cast<float>(weight));
    }
    return data;
}

std::filesystem::path DemoWheelData::DefaultFile() { return DataFolder() / "demo_wheel.json"; }

void BuildDemoWheelScene(engine::Scene& scene) {
    const std::filesystem::path file = DemoWheelData::DefaultFile();
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) {
        engine::Log::Error("demo wheel left out: " + text.message());
        // Builds the empty wheel and returns, so the scene isn't built a second time below.
        BuildDemoWheelScene(scene, DemoWheelData{});
        return;
    }
    engine::Result<DemoWheelData> data = DemoWheelData::Parse(text.value(), file.string());
    if (!data) engine::Log::Error("demo wheel left out: " + data.message());
    BuildDemoWheelScene(scene, data ? *data : DemoWheelData{});
}

// Expects labels and weights of equal length, as Parse delivers them.
void BuildDemoWheelScene(engine::Scene& scene, const DemoWheelData& data) {
    engine::SceneObject& root = scene.CreateObject("DemoWheel");
    const Copy land = BuildCopy(scene, "LandScape", engine::CanvasOrientation::Landscape, data);
    const Copy port = BuildCopy(scene, "Portrait", engine::CanvasOrientation::Portrait, data);
    for (const Copy* copy : {&land, &port}) {
        // One controller per copy, tied to that copy's own buttons and spinner, so a spin button
        // drives the wheel it is shown with.
        auto& controller = copy->canvas.AddComponent<game::UIController>();
        controller.spinButton = copy->spin.GetHandle<engine::Button>();
        controller.backButton = copy->back.GetHandle<engine::Button>();
        controller.spinner = copy->spinner.GetHandle<game::Spinner>();
    }
    auto& follower = root.AddComponent<game::CopyFollower>();
    // The follower is given whole canvases, so a copy is switched together with its background,
    // wheel and buttons.
    follower.landscapeCopies = {land.canvas.GetHandle()};
    follower.portraitCopies = {port.canvas.GetHandle()};
    AddGameTimer(scene);
    AddSaveNotice(scene);
}

}  // namespace scenes
