/*
 * Builds a fixed scene of shapes, texts and buttons with known names, places and colours, on one
 * canvas per orientation below "Screens". One component on that root shows the canvas that matches
 * the device, and another listens to the buttons and passes every click on to a label, the save
 * and the message bus. Labels are looked up by path and buttons counted by name, so a name changed
 * in the builder must be changed in the lookups as well.
 */
#include "app_test_scene.h"

#include "engine/bus/message_bus.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/device/clock.h"
#include "engine/device/device.h"
#include "engine/platform/platform.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace app_test {
namespace {

using engine::Color;
using engine::Vec2;

// Positions are offsets from the parent's (0, 0) anchor, so a box inside another box is placed
// relative to that box and not to the canvas.
engine::SceneObject& Box(engine::SceneObject& parent, std::string name, Vec2 position, Vec2 size) {
    engine::SceneObject& o = parent.AddChild(std::move(name));
    o.AddComponent<engine::RectTransform>().Place({0.0f, 0.0f}, position, size);
    return o;
}

// Returns the image rather than the object, so that callers can chain a corner radius, fill amount
// or raycast setting.
engine::Image& Fill(engine::SceneObject& o, const char* hex, std::string sprite = {}) {
    return o.AddComponent<engine::Image>(Color::FromHex(hex), std::move(sprite));
}

// Takes its size from the parent, which suits backgrounds, bar fills and captions that must cover
// it whatever its size.
engine::SceneObject& Stretched(engine::SceneObject& parent, std::string name) {
    engine::SceneObject& o = parent.AddChild(std::move(name));
    o.AddComponent<engine::RectTransform>().SetStretch();
    return o;
}

engine::SceneObject& ButtonBox(engine::SceneObject& parent, std::string name, Vec2 position, Vec2 size, const char* hex) {
    engine::SceneObject& o = Box(parent, std::move(name), position, size);
    Fill(o, hex);
    o.AddComponent<engine::Button>();
    return o;
}

}  // namespace

// Sets both children from one flag, so they are never both switched on by this call. Either child
// may be absent.
void OrientationFollower::Follow() {
    const bool portrait = GetDevice().orientation() == engine::Orientation::Portrait;
    if (engine::SceneObject* l = gameObject().Child("Landscape")) l->SetActive(!portrait);
    if (engine::SceneObject* p = gameObject().Child("Portrait")) p->SetActive(portrait);
}

int ClickRecorder::Count(const std::string& button) const {
    // Uses find instead of the index operator, which would add an entry for an unknown name and
    // could not be used in a const method.
    auto it = m_counts.find(button);
    return it == m_counts.end() ? 0 : it->second;
}

// Collects the buttons that exist at this moment; one added below this object later gets no
// listener and is not counted.
void ClickRecorder::Awake() {
    std::vector<engine::Button*> buttons;
    gameObject().GetComponentsInChildren(buttons);
    for (engine::Button* button : buttons) {
        const std::string name = button->gameObject().name();
        // The name is copied into the listener because the local variable is gone by the time of a
        // click. The recorder itself is held by pointer and must live as long as the listeners; it
        // sits on an ancestor of the buttons.
        button->onClick().AddListener([this, name] { Record(name); });
    }
}

void ClickRecorder::Start() { GetBus().Send("OnTestSceneStarted", engine::Payload(1)); }

void ClickRecorder::Update() {
    if (engine::SceneObject* clock = FindObject("Screens/Landscape/ClockText")) {
        clock->GetComponent<engine::Text>()->SetText(engine::FormatIsoTime(GetDevice().clock().UtcNow()));
    }
    if (engine::SceneObject* frames = FindObject("Screens/Landscape/FrameText")) {
        frames->GetComponent<engine::Text>()->SetText("frame " + std::to_string(GetTime().frameCount()));
    }
}

// The click is counted whether or not a video can be shown or is watched to its end. Two clicks on
// "Under" and one on "Over" give Count("Under") == 2 and the label "clicks: 3".
void ClickRecorder::Record(const std::string& button) {
    if (button == "WatchAd") {
        // A rewarded video through whatever network the app attached.
        if (engine::Platform* platform = engine::Platform::Of(GetEngine())) {
            platform->mediationAds().ShowRewardedVideo([this](bool completed) {
                // Looked up when the answer arrives rather than when the video is asked for, so a
                // label that is gone by then is simply skipped.
                if (engine::SceneObject* result = FindObject("Screens/Landscape/AdResult")) {
                    result->GetComponent<engine::Text>()->SetText(completed ? "watched" : "not watched");
                }
            });
        }
    }
    ++m_counts[button];
    ++m_total;
    if (engine::SceneObject* counter = FindObject("Screens/Landscape/Counter")) {
        counter->GetComponent<engine::Text>()->SetText("clicks: " + std::to_string(m_total));
    }
    GetStore().Save("Clicks", m_total);
    // Sent last, so a listener that reacts to the click finds the count, the label and the saved
    // total already up to date.
    GetBus().Send("OnTestClick", engine::Payload(button));
}

// Stores false on resuming as well, so the key holds the latest state and not whether a pause ever
// happened.
void ClickRecorder::OnApplicationPause(bool paused) { GetStore().Save("Paused", paused); }

// The headless tests read this key back to tell an ordinary quit from a run that was cut short.
void ClickRecorder::OnApplicationQuit() { GetStore().Save("QuitSeen", true); }

void BuildAppTestScene(engine::Scene& scene) {
    engine::SceneObject& screens = scene.CreateObject("Screens");

    engine::SceneObject& land = screens.AddChild("Landscape");
    land.AddComponent<engine::Canvas>(engine::CanvasOrientation::Landscape);
    // It covers the whole canvas, so it is taken out of the click search; otherwise it could be
    // hit wherever nothing else lies.
    Fill(Stretched(land, "Background"), "#203040").SetRaycastTarget(false);
    Fill(Box(land, "RedBox", {100, 100}, {200, 100}), "#FF0000");
    Fill(Box(land, "Rounded", {350, 100}, {200, 100}), "#00FF00", "rounded").SetCornerRadius(30.0f);
    Fill(Box(land, "Circle", {600, 100}, {100, 100}), "#0000FF", "circle");
    Fill(Box(land, "Emoji", {750, 100}, {100, 100}), "#FFFFFF", "\xF0\x9F\x8D\x95");  // pizza
    engine::SceneObject& faded = Box(land, "Faded", {900, 100}, {100, 100});
    // The alpha is set on the group while the white box inside stays opaque, so any fading of the
    // box must come from its parent.
    faded.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    Fill(Stretched(faded, "FadedBox"), "#FFFFFF");

    engine::SceneObject& bar = Box(land, "BarBack", {100, 250}, {400, 40});
    Fill(bar, "#000000");
    // Half of a bar 400 wide leaves 200 of the black back showing.
    Fill(Stretched(bar, "BarFill"), "#FFFF00").SetFillAmount(0.5f);
    engine::Image& radial = Fill(Box(land, "Radial", {600, 250}, {100, 100}), "#FF00FF");
    radial.SetFillMethod(engine::FillMethod::Radial360);
    radial.SetFillOrigin(engine::FillOrigin::Top);
    // A quarter of the circle, counted from the top.
    radial.SetFillAmount(0.25f);
    // Turned about its centre.
    engine::SceneObject& turned = Box(land, "Turned", {950, 300}, {100, 100});
    Fill(turned, "#00FFFF");
    turned.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
    // The diagonal of a 100 by 100 square is about 141, so the corners now reach about 71 from the
    // centre, beyond the unturned edges at 50.
    turned.GetComponent<engine::RectTransform>()->SetLocalRotationZ(45.0f);
    // Turned back inside it: upright again, but carried round with its parent.
    engine::SceneObject& upright = Box(turned, "Upright", {50, 10}, {20, 20});
    Fill(upright, "#FF8000");
    upright.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
    // Rotations add up along the parents: 45 - 45 = 0. If the parent's turn were left out, this
    // box would appear tilted.
    upright.GetComponent<engine::RectTransform>()->SetLocalRotationZ(-45.0f);

    engine::Text& label = Box(land, "Label", {100, 350}, {500, 60}).AddComponent<engine::Text>("Hello <b>World</b>");
    label.SetFontSize(32.0f);
    label.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    // Matches the wording Record writes, so the label reads the same way before the first click.
    Box(land, "Counter", {650, 350}, {300, 60}).AddComponent<engine::Text>("clicks: 0");
    // This label and the next start blank and are filled by ClickRecorder::Update.
    Box(land, "ClockText", {950, 350}, {320, 30}).AddComponent<engine::Text>("").SetFontSize(18.0f);
    Box(land, "FrameText", {950, 380}, {320, 30}).AddComponent<engine::Text>("").SetFontSize(18.0f);

    // Styled runs with an emoji, and a label turned like a sticker.
    Box(land, "Rich", {950, 460}, {320, 60})
        .AddComponent<engine::Text>("<size=20>Pay</size> <color=#FFCC00><b>$1.5 Million</b></color> \xF0\x9F\x8D\x95");
    engine::SceneObject& sticker = Box(land, "Sticker", {1110, 600}, {200, 50});
    sticker.AddComponent<engine::Text>("<b>Spin!</b>").SetFontSize(30.0f);
    sticker.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
    sticker.GetComponent<engine::RectTransform>()->SetLocalRotationZ(-20.0f);

    // Record compares against this exact name to ask for a video.
    ButtonBox(land, "WatchAd", {950, 650}, {150, 50}, "#206020");
    Box(land, "AdResult", {1110, 650}, {160, 50}).AddComponent<engine::Text>("no video").SetFontSize(18.0f);

    // Overlapping buttons: the later sibling is on top where they overlap (x 200..300).
    ButtonBox(land, "Under", {100, 450}, {200, 100}, "#808080");
    // A click at (250, 500) lies in both boxes and belongs to this one; at (150, 500) only "Under"
    // is there.
    ButtonBox(land, "Over", {200, 450}, {200, 100}, "#A0A0A0");
    // Blocked buttons over ones that would take the click.
    ButtonBox(land, "BehindInactive", {450, 450}, {100, 100}, "#404040");
    // Here the whole object is switched off, while "Locked" below stays active and only its button
    // refuses clicks. Each covers its partner exactly, so the recorded name tells which of the two
    // took the click.
    ButtonBox(land, "Inactive", {450, 450}, {100, 100}, "#FFFFFF").SetActive(false);
    ButtonBox(land, "BehindLocked", {560, 450}, {100, 100}, "#404040");
    ButtonBox(land, "Locked", {560, 450}, {100, 100}, "#FFFFFF").GetComponent<engine::Button>()->SetInteractable(false);
    // A button whose component is switched off, as a running card's icon is; nothing drawn.
    Box(land, "SwitchedOff", {1200, 20}, {40, 40}).AddComponent<engine::Button>().SetEnabled(false);

    engine::SceneObject& list = Box(land, "List", {700, 450}, {200, 200});
    Fill(list, "#101010");
    auto& scroll = list.AddComponent<engine::ScrollView>(engine::ScrollAxis::Vertical);
    engine::SceneObject& content = list.AddChild("Content");
    scroll.SetContent(content);
    // Three items of 200 make 600. The list shows 200 at a time, which leaves 400 to scroll.
    content.GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, 600.0f});
    for (int i = 0; i < 3; ++i) {
        // The items start at 0, 200 and 400 and touch without gaps; the alternating colours make
        // the borders visible. Another item would need a taller content.
        ButtonBox(content, "Item" + std::to_string(i), {0.0f, 200.0f * static_cast<float>(i)}, {200, 200}, i % 2 ? "#600060" : "#006060");
    }

    engine::SceneObject& port = screens.AddChild("Portrait");
    port.AddComponent<engine::Canvas>(engine::CanvasOrientation::Portrait);
    Fill(Stretched(port, "Background"), "#302010").SetRaycastTarget(false);
    engine::SceneObject& marker = Box(port, "PortraitOnly", {100, 100}, {300, 100});
    Fill(marker, "#7F00FF");
    Stretched(marker, "Caption").AddComponent<engine::Text>("Portrait");
    // Also lies below "Screens", so the same recorder counts it along with the landscape buttons.
    ButtonBox(port, "PortraitButton", {100, 300}, {300, 100}, "#008800");

    // Both components go on the common root: one looks for the two canvases among its direct
    // children, the other searches everything below for buttons. They are added last, when the
    // whole tree exists.
    screens.AddComponent<OrientationFollower>();
    screens.AddComponent<ClickRecorder>();
}

// Only ties the builder to the name that AppRun::Run asks for by default.
void RegisterAppTestScene(engine::SceneManager& scenes) { scenes.Register(kSceneName, BuildAppTestScene); }

}  // namespace app_test
