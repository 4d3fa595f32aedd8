/*
 * Builds the lucky wheel's popup in landscape and portrait, with one object that holds its sound,
 * its SpinHandler and its SpinnerDG. One WheelTable feeds both the slices that BuildSegment draws
 * and the lists put in the two components, so a slice and its reward share an index. BuildCopy
 * returns pointers to the parts, and BuildSpinWheel stores them in the components as handles.
 * BindSpinWheelToRatePrompt links the rate prompt to the handler, and needs both to exist by then.
 */
#include "scenes/spin_wheel.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/services/rate_review_script.h"
#include "game/services/spin_handler.h"
#include "game/services/spinner_dg.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using HandlerHandle = engine::Handle<game::SpinHandler>;

// Above the screens and the offline offer, below the offers and the tutorial's talk over it.
constexpr int kWheelSortOrder = 32;
constexpr const char* kSpinClip = "wheel_spin";
constexpr const char* kWheelIcon = "\U0001F3A1";
constexpr engine::Color kRim = engine::Color::FromBytes(120, 86, 24);
constexpr engine::Color kDark = engine::Color::FromBytes(20, 16, 26);

// Apart from the launcher's, positions are offsets from the parent's centre with y growing
// downwards, so the window's top is its y minus half its height. The tables below fill the fields
// by position: keep their order in step.
struct CopyMetrics {
    Vec2 window;
    Vec2 windowAt;
    float wheel;  // diameter
    Vec2 wheelAt;
    Vec2 panelAt;
    Vec2 panel;
    float font;
    Vec2 button;
    // Inside "DefaultPanel", from its centre.
    float multiplierY, timeY, noteY;
    // SpinBtn's place overlaps SpinAgainBtn's in both layouts, so they are laid out to be shown in
    // turn. In portrait the again and add-time buttons stand side by side: 300 wide at -162 and
    // 162 leaves 24 between them.
    Vec2 spinAt, againAt, addTimeAt;
    Vec2 launcherAt;  // on the top bar's diamonds panel, between the gift and the compass
    Vec2 launcher;
};
// The buttons stay above where the tutorial's talk shows (the lower right in landscape, the
// bottom in portrait), so a beginner sees them while it speaks.
constexpr CopyMetrics kLandscape{
    {1060.0f, 660.0f}, {0.0f, 0.0f}, 480.0f, {-250.0f, 30.0f}, {275.0f, -60.0f}, {460.0f, 380.0f}, 24.0f,           {380.0f, 68.0f},
    -150.0f,           -100.0f,      -40.0f, {0.0f, 40.0f},    {0.0f, 40.0f},    {0.0f, 132.0f},   {842.0f, 22.0f}, {150.0f, 52.0f}};
// The window sits 170 above the centre: 880 high, it spans -610 to 270, which keeps the bottom of
// the screen free.
constexpr CopyMetrics kPortrait{
    {690.0f, 880.0f}, {0.0f, -170.0f}, 500.0f, {0.0f, -250.0f}, {0.0f, 120.0f}, {660.0f, 240.0f}, 26.0f,
    {300.0f, 72.0f},  -85.0f,          -45.0f, -5.0f,           {0.0f, 70.0f},  {-162.0f, 70.0f}, {162.0f, 70.0f},
    {354.0f, 108.0f}, {178.0f, 56.0f}};

// The handle is resolved at each click, so a button that outlives the handler does nothing.
std::function<void()> Call(HandlerHandle handler, void (game::SpinHandler::*action)()) {
    return [handler, action] {
        if (game::SpinHandler* h = handler.Get()) (h->*action)();
    };
}

engine::SceneObject& Centred(engine::SceneObject& object, Vec2 at, Vec2 size) {
    kit::RectOf(object).Place({0.5f, 0.5f}, at, size);
    return object;
}

// A text placed by its centre. It takes no raycasts, so it cannot catch a click meant for
// something under it.
engine::Text& Label(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size, float font) {
    engine::Text& label = kit::MakeText(parent, name, text, size, font);
    Centred(label.gameObject(), at, size);
    label.SetBestFit(true);
    label.SetRaycastTarget(false);
    return label;
}

engine::Image& Picture(engine::SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 at, float side) {
    engine::Image& image = kit::MakePanel(parent, name, {side, side}, engine::Color::White());
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    Centred(image.gameObject(), at, {side, side});
    return image;
}

// Segment j: a slice centred j slices clockwise from the pointer. The segment object is turned
// so the slice's fill starts at its top; its four parts sit on the slice's centre line.
void BuildSegment(engine::SceneObject& wheel, size_t j, const WheelTable& table, float diameter) {
    // Degrees per slice: 8 segments give 45. BuildCopy calls this once for each existing segment,
    // so the count is at least 1.
    const float unit = 360.0f / static_cast<float>(table.segments.size());
    // 10 units smaller than the rim on each side, which leaves the rim's colour showing as a
    // border.
    const float face = diameter - 20.0f;
    engine::Image& slice = kit::MakePanel(wheel, "Segment" + std::to_string(j), {face, face}, table.segments[j].colour);
    slice.SetSprite("circle");
    slice.SetFillMethod(engine::FillMethod::Radial360);
    slice.SetFillOrigin(engine::FillOrigin::Top);
    slice.SetFillDirection(engine::FillDirection::Clockwise);
    slice.SetFillAmount(1.0f / static_cast<float>(table.segments.size()));
    slice.SetRaycastTarget(false);
    engine::SceneObject& segment = Centred(slice.gameObject(), {}, {face, face});
    // The fill runs clockwise from the top, so turning back by half a slice centres it. With 8
    // segments, j = 2 turns by 90 - 22.5 = 67.5 degrees, and the slice covers 67.5 to 112.5,
    // centred on 90.
    kit::RectOf(segment).SetLocalRotationZ(static_cast<float>(j) * unit - unit * 0.5f);

    const float half = unit * 0.5f * std::numbers::pi_v<float> / 180.0f;
    // In the segment's own frame the slice runs from the top to `unit`, so its centre line lies at
    // half that angle. At 22.5 degrees and radius 100 this gives x 38.3 and y -92.4, up being
    // negative.
    auto along = [half](float radius) { return Vec2{radius * std::sin(half), -radius * std::cos(half)}; };
    // The text box stays inside its own slice: the next slice is drawn over anything beyond.
    const float radius = face * 0.31f;
    const Vec2 textSize{0.0f, face * 0.12f};
    // The slice is narrowest at the box's inner edge, so the width is measured there. On the
    // landscape wheel `face` is 460, and 8 segments give 2 * 115 * tan(22.5) * 0.95, about 90.
    // With 4 segments it would be about 218, so the cap of 0.34 * 460 = 156 holds instead.
    const float width = std::min(2.0f * (radius - textSize.y * 0.5f) * std::tan(half) * 0.95f, face * 0.34f);
    const float font = face * 0.05f;
    // The three labels share one place and start empty; giving text to more than one on the same
    // slice would make them overlap.
    const char* names[] = {"TimeWarp", "Multiplier", "Diamond"};
    for (size_t part = 0; part < 3; ++part) {
        // "Time-Warp" is one long word: its label is set smaller to fit the slice.
        const float size = part == 1 ? font * 1.6f : part == 0 ? font * 0.75f : font * 0.9f;
        engine::Text& text = Label(segment, names[part], "", along(radius), {width, textSize.y}, size);
        text.SetWrap(engine::TextWrap::Wrap);
        text.SetBold(true);
        // Undoes the segment's half-slice turn, so the text stands square to the slice's centre
        // line and is upright when the slice is at the pointer.
        kit::RectOf(text.gameObject()).SetLocalRotationZ(unit * 0.5f);
    }
    // Further out than the text: on the landscape wheel the icon spans radii of about 172 to 214,
    // and the text box ends near 170.
    engine::Image& icon = Picture(segment, "Icon", "", along(face * 0.42f), face * 0.09f);
    kit::RectOf(icon.gameObject()).SetLocalRotationZ(unit * 0.5f);
}

struct CopyParts {
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* wheel = nullptr;
    engine::SceneObject* notice = nullptr;
    engine::SceneObject* launcher = nullptr;
};

kit::LabelledButton Button(engine::SceneObject& parent, const std::string& name, const std::string& caption, Vec2 at, Vec2 size, float font,
                           engine::Color colour = kit::palette::Accent) {
    kit::LabelledButton button = kit::MakeLabelledButton(parent, name, caption, size, colour);
    button.label.SetFontSize(font);
    button.label.SetBestFit(true);
    kit::RectOf(button.label.gameObject()).SetStretch({12.0f, 0.0f, 12.0f, 0.0f});
    Centred(button.object, at, size);
    return button;
}

// Adds the panel's children in a fixed order, since they are found by place. A new child belongs
// after the prize popup, where it shifts no index.
CopyParts BuildCopy(const ScreenCopy& copy, const CopyMetrics& m, const WheelTable& table, HandlerHandle handler) {
    CopyParts parts;
    engine::SceneObject& panel = copy.panel;
    parts.panel = &panel;
    const float font = m.font;
    // The children's order is what the wheel and its handler address: 4 the close button,
    // 5 "DefaultPanel", 6 the wheel, 7 the prize popup.
    kit::MakeBackdrop(panel, "Dim", kit::palette::Dim);                                      // 0: swallows clicks to the world below
    engine::Image& window = kit::MakePanel(panel, "Window", m.window, kit::palette::Panel);  // 1
    window.SetCornerRadius(24.0f);
    Centred(window.gameObject(), m.windowAt, m.window);
    const float windowTop = m.windowAt.y - m.window.y * 0.5f;
    engine::Text& title =
        Label(panel, "Title", "Lucky Wheel", {m.windowAt.x, windowTop + 44.0f}, {m.window.x - 200.0f, font * 2.0f}, font * 1.6f);  // 2
    title.SetBold(true);
    title.SetColor(kit::palette::Accent);
    // A child of the panel, not of the wheel, so it stays still while the wheel turns.
    engine::Text& pointer =
        Label(panel, "Pointer", "\u25BC", {m.wheelAt.x, m.wheelAt.y - m.wheel * 0.5f - 16.0f}, {64.0f, 48.0f}, 48.0f);  // 3
    pointer.SetColor(kit::palette::Accent);
    kit::LabelledButton exit = Button(panel, "ExitBtn", "\u2715", {m.windowAt.x + m.window.x * 0.5f - 48.0f, windowTop + 48.0f},
                                      {64.0f, 64.0f}, font * 1.2f, engine::Color::FromBytes(110, 96, 140));  // 4
    exit.button.SetCancels(true);

    engine::SceneObject& defaults = Centred(kit::MakeElement(panel, "DefaultPanel", m.panel), m.panelAt, m.panel);  // 5
    Button(defaults, "SpinBtn", "WATCH A VIDEO TO SPIN", m.spinAt, m.button, font);                                 // 0
    Button(defaults, "SpinAgainBtn", "SPIN AGAIN", m.againAt, m.button, font);                                      // 1
    Button(defaults, "AddTimeBtn", "+4HRS TO TIME", m.addTimeAt, m.button, font, kit::palette::BarFill);            // 2
    engine::SceneObject& timeX = kit::MakeElement(defaults, "Time-x", m.panel);                                     // 3
    kit::RectOf(timeX).SetStretch();
    engine::Text& multiplier = Label(timeX, "Multiplier", "x0", {0.0f, m.multiplierY}, {m.panel.x, font * 2.4f}, font * 2.2f);
    multiplier.SetBold(true);
    multiplier.SetColor(kit::palette::Accent);
    Label(timeX, "Time", "00:00:00", {0.0f, m.timeY}, {m.panel.x, font * 1.6f}, font * 1.3f);
    engine::Text& count = Label(defaults, "Count", "", {0.0f, m.noteY}, {m.panel.x, font * 2.4f}, font * 0.8f);  // 4
    count.SetWrap(engine::TextWrap::Wrap);
    // Shown in the same place once the multiplier has run out, when the count is empty.
    engine::Text& notice = Label(defaults, "SpinAgainNotice", "Your wheel boost has run out. Spin again, Boss!", {0.0f, m.noteY},
                                 {m.panel.x, font * 2.4f}, font * 0.9f);
    notice.SetWrap(engine::TextWrap::Wrap);
    notice.SetColor(engine::Color::FromBytes(255, 150, 120));
    parts.notice = &notice.gameObject();
    // Hidden at first, since it lies right over the count. It is added last, so the numbered
    // places before it are unchanged.
    notice.gameObject().SetActive(false);

    engine::Image& rim = kit::MakePanel(panel, "Wheel", {m.wheel, m.wheel}, kRim);  // 6
    rim.SetSprite("circle");
    rim.SetRaycastTarget(false);
    engine::SceneObject& wheel = Centred(rim.gameObject(), m.wheelAt, {m.wheel, m.wheel});
    // The segments go in before the hub, so child j of the wheel is segment j and the hub is drawn
    // over their points. All of them turn with the wheel object.
    for (size_t j = 0; j < table.segments.size(); ++j) BuildSegment(wheel, j, table, m.wheel);
    engine::Image& hub = Picture(wheel, "Hub", "circle", {}, m.wheel * 0.16f);
    hub.SetColor(kit::palette::Accent);
    Picture(wheel, "HubIcon", kWheelIcon, {}, m.wheel * 0.1f);
    parts.wheel = &wheel;

    const Vec2 prizeSize{m.wheel * 0.9f, m.wheel * 0.66f};
    engine::Image& prizeFace = kit::MakePanel(panel, "PrizePopup", prizeSize, kDark);  // 7
    prizeFace.SetCornerRadius(24.0f);
    engine::SceneObject& prize = Centred(prizeFace.gameObject(), m.wheelAt, prizeSize);
    Label(prize, "Title", "You won!", {0.0f, -prizeSize.y * 0.36f}, {prizeSize.x - 40.0f, font * 1.8f}, font * 1.4f)
        .SetColor(kit::palette::Accent);
    Picture(prize, "RewardIcon", "", {0.0f, -prizeSize.y * 0.1f}, prizeSize.y * 0.3f);
    Label(prize, "RewardText", "", {0.0f, prizeSize.y * 0.14f}, {prizeSize.x - 40.0f, font * 1.8f}, font * 1.3f);
    kit::LabelledButton okay = Button(prize, "okaybtn", "Great!", {0.0f, prizeSize.y * 0.36f}, {220.0f, 64.0f}, font);
    okay.button.SetCancels(true);
    prize.SetActive(false);

    // The free-spin button: hidden until the tutorial reaches the wheel.
    if (copy.mainScreen) {
        kit::LabelledButton launcher =
            kit::MakeLabelledButton(*copy.mainScreen, "FreeSpinBtn", "Spin Now!", m.launcher, kit::palette::Accent);
        launcher.label.SetFontSize(m.launcher.y * 0.36f);
        launcher.label.SetBestFit(true);
        // The label starts one button height from the left, 52 in landscape, which leaves that end
        // to the icon, 0.8 * 52 = 41.6 wide.
        kit::RectOf(launcher.label.gameObject()).SetStretch({m.launcher.y, 0.0f, 8.0f, 0.0f});
        engine::Image& icon = Picture(launcher.object, "Icon", kWheelIcon, {}, m.launcher.y * 0.8f);
        kit::RectOf(icon.gameObject()).Place({0.0f, 0.5f}, {6.0f, 0.0f}, {m.launcher.y * 0.8f, m.launcher.y * 0.8f});
        kit::RectOf(launcher.object).Place({0.0f, 0.0f}, m.launcherAt, m.launcher);
        // The sole listener added in BuildCopy; the other buttons are left to be found by their
        // places.
        launcher.button.onClick().AddListener(Call(handler, &game::SpinHandler::OnShowSpinner));
        launcher.object.SetActive(false);
        parts.launcher = &launcher.object;
    }
    return parts;
}

}  // namespace

void BuildSpinWheel(engine::Scene& scene) {
    // If the table cannot be read, the wheel is left out whole: this call makes no SpinHandler
    // object, so BindSpinWheelToRatePrompt has nothing to bind.
    engine::Result<WheelTable> table = WheelTable::Read(WheelTable::DefaultFile());
    if (!table) {
        engine::Log::Error("spin wheel left out: " + table.message());
        return;
    }
    BuildSpinWheel(scene, *table);
}

void BuildSpinWheel(engine::Scene& scene, const WheelTable& table) {
    engine::SceneObject& object = scene.CreateObject(std::string(game::object_paths::SpinHandler));
    auto& sound = object.AddComponent<engine::AudioSource>(kSpinClip);
    // The clip loops and does not start by itself, so whatever plays it also has to stop it.
    sound.SetPlayOnAwake(false);
    sound.SetLoop(engine::AudioLoop::Loop);
    // The reward side first: the wheel's set-up reads its multiplier state.
    auto& handler = object.AddComponent<game::SpinHandler>();
    auto& wheel = object.AddComponent<game::SpinnerDG>();
    const HandlerHandle handle = handler.GetHandle<game::SpinHandler>();

    const ScreenFrame frame = MakeScreenFrame(scene, "SpinWheelPopup", "SpinWheelPanel", kWheelSortOrder, MainScreenParts::Canvas);
    const CopyParts land = BuildCopy(frame.landscape, kLandscape, table, handle);
    const CopyParts port = BuildCopy(frame.portrait, kPortrait, table, handle);

    wheel.defaultAngle = table.defaultAngle;
    // Entry j of all four lists belongs to segment j, across two components: the weights go to the
    // wheel, the rewards to the handler. Skipping an entry in one list alone would pair a slice
    // with another slice's prize.
    for (const WheelTable::Segment& segment : table.segments) {
        wheel.weightList.push_back(segment.weight);
        handler.Rewards.push_back(segment.kind);
        handler.giveRewards.push_back(segment.amount);
        handler.givetimeEvent.push_back(segment.seconds);
    }
    handler.rewardIcons.assign(table.icons.begin(), table.icons.end());
    wheel.wheelObj = land.wheel->GetHandle();
    wheel.wheelObjPort = port.wheel->GetHandle();
    // Place 0 is landscape and place 1 portrait in the first three lists. freespinBtn can be
    // shorter, as a copy without a launcher adds nothing, so its places need not match.
    for (const CopyParts* copy : {&land, &port}) {
        handler.SpinWheelPanel.push_back(copy->panel->GetHandle());
        handler.wheelObj.push_back(copy->wheel->GetHandle());
        handler.spinAgainPopup.push_back(copy->notice->GetHandle());
        if (copy->launcher) handler.freespinBtn.push_back(copy->launcher->GetHandle());
    }
}

void BindSpinWheelToRatePrompt(engine::Scene& scene) {
    engine::SceneObject* wheelObject = scene.Find(game::object_paths::SpinHandler);
    engine::SceneObject* rateObject = scene.Find(game::object_paths::RateReviewHandler);
    auto* handler = wheelObject ? wheelObject->GetComponent<game::SpinHandler>() : nullptr;
    auto* rate = rateObject ? rateObject->GetComponent<game::RateReviewScript>() : nullptr;
    // Needs the wheel and the rate prompt already built. If either is missing, the prompt's two
    // callbacks are left as they were.
    if (!handler || !rate) return;
    const HandlerHandle handle = handler->GetHandle<game::SpinHandler>();
    // The callbacks hold a handle, not a pointer, so the prompt may outlive the wheel; with the
    // handler gone, no popup counts as open.
    rate->spinPopupOpen = [handle] {
        const game::SpinHandler* h = handle.Get();
        return h && h->activePopup;
    };
    rate->OnCheckforSpinAgain = [handle] {
        if (game::SpinHandler* h = handle.Get()) h->OnCheckforSpinAgain();
    };
}

}  // namespace scenes
