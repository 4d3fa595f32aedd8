/*
 * Builds the profit boost of a world: the component that runs it, the popup that offers a video
 * for it, and its factor and countdown on the main screen. BuildBoostPopup creates the component
 * first and publishes it in the world's parts, then BuildCopy lays out the landscape and the
 * portrait view and returns their texts and buttons. Those are stored in the component as handles,
 * which is how it reaches the views. A tap on the watch button goes through RequestBoostVideo to
 * the ad manager, not to the boost component.
 */
#include "scenes/boost_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "game/services/ad_manager_script.h"
#include "scenes/no_ads_popup.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;

// Sort order of the popup's screen, passed to MakeScreenFrame.
constexpr int kScreenSortOrder = 20;
constexpr int kLauncherSlot = 0;
constexpr int32_t kBoostScreen = 8;
constexpr const char* kLauncherIcon = "\U0001F680";  // a rocket: the boost
// Every text of the boost announces four hours a video.
constexpr float kSecondsPerVideo = 14400.0f;
constexpr const char* kBoostAdName = "admultiplier";

// The sizes that differ between the orientations; the other text sizes in the window are multiples
// of the font.
struct CopyMetrics {
    Vec2 window;
    float font;
};
constexpr CopyMetrics kLandscape{{760.0f, 560.0f}, 26.0f};
constexpr CopyMetrics kPortrait{{660.0f, 760.0f}, 30.0f};

// What BuildCopy hands back for wiring. The pointers start null and BuildCopy sets every one of
// them, so the caller reads them without checks.
struct CopyParts {
    engine::Text* label = nullptr;
    engine::Text* countdown = nullptr;
    engine::Text* message = nullptr;
    engine::Text* remaining = nullptr;
    engine::SceneObject* watch = nullptr;
    engine::SceneObject* cont = nullptr;
    engine::Text* mainLabel = nullptr;
    engine::Text* mainCountdown = nullptr;
};

// Adds one text row to the window, with a height of one and a half fonts per line: two lines at
// font 26 give 78. Best fit adapts longer texts to that box.
engine::Text& Line(engine::SceneObject& body, const std::string& name, const std::string& text, float width, float font,
                   float lines = 1.0f) {
    engine::Text& label = kit::MakeText(body, name, text, {width, font * 1.5f * lines}, font);
    label.SetBestFit(true);
    return label;
}

// Looks up the ad manager at the moment of the tap, so the popup can be built in a scene without
// one. A tap ends in one of three ways: a logged warning without a manager, the no-ads popup
// without a video, or the request itself.
void RequestBoostVideo(engine::SceneObject& from) {
    engine::SceneObject* adManager = from.GetEngine().FindObject(game::object_paths::AdManager);
    auto* ads = adManager ? adManager->GetComponent<game::AdManagerScript>() : nullptr;
    if (!ads) {
        engine::Log::Warning("no rewarded videos in this scene for the boost");
        return;
    }
    // The button follows the daily limit only, so a tap may find no video: say so rather
    // than send a request that shows nothing.
    if (!ads->ifHasAdsAvailable) {
        ShowNoAdsPopup(from.GetEngine());
        return;
    }
    ads->OnWatchAd(kBoostAdName);
}

// Builds the window and the main screen texts of one orientation. Needs copy.mainScreen to be set,
// as the boost's factor and countdown are placed on it.
CopyParts BuildCopy(const ScreenFrame& frame, const ScreenCopy& copy, const CopyMetrics& m) {
    CopyParts parts;
    kit::Popup window = kit::MakePopup(copy.panel, "Window", "Profit Boost", m.window, kit::PopupStart::Shown);
    // Drops whatever the popup helper attached to its close button, so that the X runs CloseScreen
    // alone and the screen frame stays in charge of opening and closing.
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(CloseScreen(frame));
    // Leaves 30 on either side: 700 of 760 in landscape, 600 of 660 in portrait.
    const float width = m.window.x - 60.0f;
    parts.label = &Line(window.body, "Multiplier", "x2", width, m.font * 2.2f);
    parts.label->SetBold(true);
    parts.label->SetColor(kit::palette::Accent);
    parts.countdown = &Line(window.body, "Countdown", "00:00:00", width, m.font);
    parts.message = &Line(window.body, "Message", "", width, m.font, 2.0f);
    parts.message->SetWrap(engine::TextWrap::Wrap);
    parts.remaining = &Line(window.body, "Remaining", "", width, m.font * 0.8f, 2.0f);
    parts.remaining->SetWrap(engine::TextWrap::Wrap);

    kit::LabelledButton watch = kit::MakeLabelledButton(window.body, "WatchBtn", "\U0001F3AC Watch Ad", {320.0f, 72.0f});
    engine::SceneObject* watchObject = &watch.object;
    // The listener holds a handle and passes the button itself on, which is how RequestBoostVideo
    // gets to the engine.
    const auto watchHandle = watchObject->GetHandle();
    watch.button.onClick().AddListener([watchHandle] {
        if (engine::SceneObject* w = watchHandle.Get()) RequestBoostVideo(*w);
    });
    parts.watch = &watch.object;
    kit::LabelledButton cont = kit::MakeLabelledButton(window.body, "ContinueBtn", "Continue", {320.0f, 72.0f});
    // Does the same as the X; it stands in for the watch button once no video is left today.
    cont.button.onClick().AddListener(CloseScreen(frame));
    parts.cont = &cont.object;

    // On the main screen, beside the boost's launcher: its factor and its countdown.
    engine::SceneObject& launcher = MakeLauncher(copy, kLauncherSlot, kLauncherIcon, OpenScreen(frame, kBoostScreen));
    // The two texts are placed from the launcher's actual position and size, so they follow it if
    // its slot changes.
    const Vec2 at = kit::RectOf(launcher).anchoredPosition();
    const float side = kit::RectOf(launcher).sizeDelta().x;
    // Portrait: two lines right of the launcher; landscape: one line under it, above the cards.
    const Vec2 labelSize = copy.portrait ? Vec2{150.0f, 26.0f} : Vec2{60.0f, 20.0f};
    const Vec2 countdownSize = copy.portrait ? Vec2{150.0f, 26.0f} : Vec2{128.0f, 20.0f};
    const Vec2 labelAt = copy.portrait ? Vec2{at.x + side + 8.0f, at.y} : Vec2{at.x - 8.0f, at.y + side + 2.0f};
    const Vec2 countdownAt = copy.portrait ? Vec2{labelAt.x, at.y + labelSize.y} : Vec2{labelAt.x + labelSize.x, labelAt.y};
    parts.mainLabel = &kit::MakeText(*copy.mainScreen, "BoostFactor", "x2", labelSize, labelSize.y * 0.9f);
    kit::RectOf(parts.mainLabel->gameObject()).Place({0.0f, 0.0f}, labelAt, labelSize);
    parts.mainLabel->SetColor(kit::palette::Accent);
    parts.mainCountdown = &kit::MakeText(*copy.mainScreen, "BoostCountdown", "00:00:00", countdownSize, countdownSize.y * 0.9f);
    kit::RectOf(parts.mainCountdown->gameObject()).Place({0.0f, 0.0f}, countdownAt, countdownSize);
    return parts;
}

}  // namespace

// Needs parts.wallet to be set already, since the boost takes its handle from it. Code that reads
// parts.boost has to run after this.
void BuildBoostPopup(engine::Scene& scene, WorldParts& parts) {
    auto& boost = scene.CreateObject(std::string(game::object_paths::TimeManager)).AddComponent<game::TimeManager>();
    parts.boost = &boost;
    boost.MoneyManagerObj = parts.wallet.GetHandle<game::MoneyManager>();
    boost.adMultiplierTimer = kSecondsPerVideo;

    const ScreenFrame frame = MakeScreenFrame(scene, "BoostPopup", "BoostPanel", kScreenSortOrder, MainScreenParts::Canvas);
    const CopyParts land = BuildCopy(frame, frame.landscape, kLandscape);
    const CopyParts port = BuildCopy(frame, frame.portrait, kPortrait);
    // All four texts that show the factor share one list: first the two popups, then the two main
    // screens.
    boost.multiplierText = {land.label->GetHandle<engine::Text>(), port.label->GetHandle<engine::Text>(),
                            land.mainLabel->GetHandle<engine::Text>(), port.mainLabel->GetHandle<engine::Text>()};
    // The onGame fields take the main screen's countdowns and the onPopup fields the window's;
    // both are plain texts, so the compiler would not notice a swap.
    boost.onGameTextTimer = land.mainCountdown->GetHandle<engine::Text>();
    boost.onGameTextTimerPort = port.mainCountdown->GetHandle<engine::Text>();
    boost.onPopupTextTimer = land.countdown->GetHandle<engine::Text>();
    boost.onPopupTextTimerPort = port.countdown->GetHandle<engine::Text>();
    boost.onPopupMessage = land.message->GetHandle<engine::Text>();
    boost.onPopupMessagePort = port.message->GetHandle<engine::Text>();
    boost.onPopupAdRemaining = land.remaining->GetHandle<engine::Text>();
    boost.onPopupAdRemainingPort = port.remaining->GetHandle<engine::Text>();
    boost.watchbtn = land.watch->GetHandle();
    boost.watchbtnPort = port.watch->GetHandle();
    boost.continueBtn = land.cont->GetHandle();
    boost.continueBtnPort = port.cont->GetHandle();
}

}  // namespace scenes
