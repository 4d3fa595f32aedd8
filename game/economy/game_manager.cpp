/*
 * Runs a world's screen layer: which screen, upgrade tab, badge and orientation copy is shown, the
 * buy-mode button, and the offer of offline earnings. OnEnable subscribes to the bus messages,
 * Start sets the first state, and Update follows the orientation and pulses the menu dot. Parts
 * come as landscape and portrait twins that are changed together, so turning the device finds the
 * same state on the other copy. Money is not added here: OnCheckReward opens an offer, and
 * collecting it, singly or doubled, sends OnIncrementMoney only while m_offerOpen holds.
 */
#include "game/economy/game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/economy/time_manager.h"
#include "game/services/ad_manager_script.h"
#include "game/services/ad_messages.h"

namespace game {
namespace {

constexpr std::string_view kOnCloseSpecialOffer = messages::OnCloseSpecialOffer;
constexpr std::string_view kOnSetWhereIsButton = messages::OnSetWhereIsButton;

constexpr int kClick = 1;
constexpr float kBoostTutorialDelay = 0.5f;
constexpr float kSpinTutorialDelay = 10.0f;
constexpr engine::Color kPulseGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Tutorial steps that belong to these screens.
constexpr int32_t kManagersStep = 3;
constexpr int32_t kScreen5Step = 4;
constexpr int32_t kInvestorsStep = 5;
constexpr int32_t kBuyModeStep = 8;
constexpr int32_t kSpinStep = 9;
constexpr int32_t kBoostStep = 10;
constexpr int32_t kUpgradesStep = 12;
constexpr int32_t kUpgradeBuyStep = 13;
// Any of these done means the player has met the buy-mode button.
constexpr int32_t kBuyModeShownSteps[] = {8, 10, 11, 12};

// Screens the switch treats specially.
constexpr int32_t kManagers = 1;
constexpr int32_t kOffline = 2;
constexpr int32_t kUpgrades = 3;
constexpr int32_t kStats = 4;
constexpr int32_t kScreen5 = 5;
constexpr int32_t kInvestors = 7;
constexpr int32_t kBoost = 8;
constexpr int32_t kBoostNoVideos = 9;
constexpr int32_t kGetMore = 15;

// Upgrade badges share dot 0 and pick a tab.
constexpr int32_t kFirstUpgradeBadge = 11;
constexpr int32_t kLastUpgradeBadge = 13;
bool IsUpgradeBadge(int32_t code) { return code >= kFirstUpgradeBadge && code <= kLastUpgradeBadge; }

constexpr const char* kLandscapeOffline = "OfflineEarningSmallBg";
constexpr const char* kPortraitOffline = "OfflineEarningBigBg";

// Searches depth first, so a match deep inside an early child wins over a later sibling. The
// root's own name is never tested, and a destroyed child is skipped with everything under it.
engine::SceneObject* FindNamed(engine::SceneObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (const auto& child : root->children()) {
        if (child->isDestroyed()) continue;
        if (child->name() == name) return child.get();
        if (engine::SceneObject* found = FindNamed(child.get(), name)) return found;
    }
    return nullptr;
}

engine::Text* FirstText(engine::SceneObject* object) { return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr; }

void SetTextAt(engine::SceneObject* root, std::string_view name, const std::string& value) {
    if (engine::SceneObject* object = FindNamed(root, name)) {
        if (auto* text = object->GetComponent<engine::Text>()) text->SetText(value);
    }
}

// Gives an empty handle when the object or its text is absent, which SetTextOf then skips.
engine::Handle<engine::Text> TextHandleAt(engine::SceneObject* root, std::string_view name) {
    engine::SceneObject* object = FindNamed(root, name);
    engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetHandle<engine::Text>() : engine::Handle<engine::Text>();
}

void SetTextOf(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* shown = text.Get()) shown->SetText(value);
}

bool ActiveSelf(const engine::Handle<engine::SceneObject>& object) {
    const engine::SceneObject* o = object.Get();
    return o && o->activeSelf();
}

template <class List>
const engine::Handle<engine::SceneObject>* At(const List& list, size_t index) {
    // Null past the end lets the landscape and portrait lists differ in length. The pointer
    // reaches into the list itself, so it must not be kept across a change to that list.
    return index < list.size() ? &list[index] : nullptr;
}

// Two digits are a minimum, not a limit: 5 gives "05" and 125 gives "125".
std::string TwoDigits(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

// A rising and falling edge of one second each.
float TriangleWave(double seconds) {
    // Over each two seconds the value goes 0 at 0 s, 0.5 at 0.5 s, 1 at 1 s and 0.5 again at 1.5
    // s.
    const double phase = std::fmod(seconds, 2.0);
    return static_cast<float>(1.0 - std::fabs(phase - 1.0));
}

}  // namespace

void GameManager::OnEnable() {
    HideScreens();
    Listen(messages::OnCheckReward, [this](const engine::Payload& payload) {
        const std::vector<double>* pair = payload.AsDoubles();
        // The message carries the reward first and the seconds away second; a payload without both
        // is ignored.
        if (!pair || pair->size() < 2) return;
        OnCheckReward((*pair)[0], (*pair)[1]);
    });
    Listen(ad_messages::OnDoubleScreen, &GameManager::OnDoubleScreen);
    Listen(messages::OnTriggerMenuNotifyOn, &GameManager::OnTriggerMenuNotifyOn);
    Listen(messages::OnTriggerMenuNotifyOff, &GameManager::OnTriggerMenuNotifyOff);
    Listen(messages::OnRestMenuTriggers, &GameManager::OnRestMenuTriggers);
    Listen(kOnCloseSpecialOffer, &GameManager::OnCloseSpecialoffer);
    Listen(messages::OnShowMultiplierBtn, &GameManager::OnShowMultiplierBtn);
    Listen(messages::OnAdUpdate, &GameManager::OnCheckForAds);
}

void GameManager::Start() {
    multiplierNum = 1.0;

    const engine::SaveStore& store = GetStore();
    // One finished step from the list is enough. The size check lets a saved list shorter than the
    // step numbers count as not done.
    bool buyModeMet = false;
    if (store.Exists(save_keys::TotalTutorial)) {
        const std::vector<bool> flags = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
        for (const int32_t step : kBuyModeShownSteps) {
            if (static_cast<size_t>(step) < flags.size() && flags[static_cast<size_t>(step)]) buyModeMet = true;
        }
    }
    if (buyModeMet) {
        // This goes out over the bus, and the listener set up in OnEnable is what shows the button
        // here, so the subscription has to exist before Start runs.
        GetBus().Send(messages::OnShowMultiplierBtn, engine::Payload(0));
    } else {
        OnDisableMultiplier();
    }

    SetActive(menuPopup, false);
    SetActive(menuPopupPort, false);
    SetMainDots(false);
    menuNotify = false;

    // A desktop window turns by being resized, so there is no rotation lock to lift here.
    const engine::Device& device = GetDevice();
    // The start rule returns a copy in every case, so exactly one of the two panels is active from
    // here on.
    ShowCopy(OrientationRule::AtStart(device.orientation(), device.screen()));

    ForBoth(UpgradeScreen, UpgradeScreenPort, [](const auto& tabs) {
        for (const auto& tab : tabs) SetActive(tab, false);
    });
    for (size_t dot = 0; dot < std::max(menucircle.size(), menucirclePort.size()); ++dot) SetDot(dot, false);
    ForBoth(UpgradeScreen, UpgradeScreenPort, [](const auto& tabs) {
        if (!tabs.empty()) SetActive(tabs[0], true);
    });

    SetActive(popupDoubleErning, false);
    SetActive(popupDoubleErningPort, false);
    for (const auto& popup : specialOfferPopup) SetActive(popup, false);

    ForBoth(upBtn, upBtnPort, [this](const auto& buttons) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            engine::SceneObject* button = buttons[i].Get();
            engine::SceneObject* label = button ? button->Find("Name/Name") : nullptr;
            if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) {
                // Tab 0 was opened above, so its button gets the active colour to match, in both
                // copies.
                text->SetColor(i == 0 ? UpgradebtnActive : UpgradebtnDeactive);
            }
        }
    });
    // Set at the end, so Update leaves the orientation alone until the first copy has been chosen
    // here.
    StartApp = true;
}

void GameManager::Update() {
    if (StartApp) {
        // No value means the present copy is to stay, whatever the orientation reads.
        const std::optional<ScreenCopy> wanted = OrientationRule::EachFrame(GetDevice().orientation(), FlatDevice::KeepsCopy);
        // Comparing with the copy already shown limits the switch, the report and the log line to
        // real changes; otherwise they would repeat every frame.
        const bool change = (wanted == ScreenCopy::Landscape && !landscapecheck) || (wanted == ScreenCopy::Portrait && !portraitcheck);
        if (wanted && change) {
            ShowCopy(*wanted);
            const MoneyManager* wallet = MoneyManagerObj.Get();
            const std::string world = wallet ? wallet->worldName : std::string();
            const std::string orientation = engine::OrientationName(GetDevice().orientation());
            GetBus().Send(messages::OnGA_Report_New, engine::Payload(std::vector<std::string>{"Orientation", world + "_" + orientation}));
            engine::Log::Info(*wanted == ScreenCopy::Landscape ? "Landscape" : "Portrait");
        }
    }
    const float wave = TriangleWave(GetTime().timeAsDouble());
    PulseMainDot(menuMainCircle, wave);
    PulseMainDot(menuMainCirclePort, wave);
}

void GameManager::PulseMainDot(const engine::Handle<engine::SceneObject>& dot, float wave) {
    engine::SceneObject* object = dot.Get();
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    const engine::Color current = image->color();
    // The colour goes from solid green at wave 0 to fully transparent at wave 1. Without a
    // notification the alpha is held at 0, so the dot stays invisible even while its object is
    // active.
    image->SetColor(menuNotify ? engine::Color::Lerp(kPulseGreen, current.WithAlpha(0.0f), wave) : current.WithAlpha(0.0f));
}

void GameManager::ShowCopy(ScreenCopy copy) {
    const bool landscape = copy == ScreenCopy::Landscape;
    SetActive(landscapePanel, landscape);
    SetActive(portraitPanel, !landscape);
    // Update compares against these two flags, so they have to change together with the panels.
    landscapecheck = landscape;
    portraitcheck = !landscape;
    // Every screen of the world is a pair of canvases; the pair's shown flags stay the
    // screens' own, only the canvas of the other orientation stops drawing.
    const engine::Scene* scene = gameObject().scene();
    if (!scene) return;
    std::vector<engine::Canvas*> canvases;
    for (const auto& root : scene->roots()) root->GetComponentsInChildren(canvases);
    const engine::CanvasOrientation wanted = landscape ? engine::CanvasOrientation::Landscape : engine::CanvasOrientation::Portrait;
    for (engine::Canvas* canvas : canvases) canvas->SetEnabled(canvas->orientation() == wanted);
}

void GameManager::HideScreens() {
    // Counting starts at 1 because screen 0 is the base view and stays as it is. The longer of the
    // two lists sets the end, and ShowScreen skips the copy that has no such number.
    for (size_t n = 1; n < std::max(GameScreens.size(), GameScreensPort.size()); ++n) ShowScreen(n, false);
}

void GameManager::ShowScreen(size_t number, bool shown) {
    if (const auto* land = At(GameScreens, number)) SetActive(*land, shown);
    if (const auto* port = At(GameScreensPort, number)) SetActive(*port, shown);
}

// A dot lit in either copy counts, so a layout that lacks one twin still reports its badge.
bool GameManager::DotShown(size_t dot) const {
    const auto* land = At(menucircle, dot);
    const auto* port = At(menucirclePort, dot);
    return (land && ActiveSelf(*land)) || (port && ActiveSelf(*port));
}

void GameManager::SetDot(size_t dot, bool shown) {
    if (const auto* land = At(menucircle, dot)) SetActive(*land, shown);
    if (const auto* port = At(menucirclePort, dot)) SetActive(*port, shown);
}

void GameManager::SetMainDots(bool shown) {
    SetActive(menuMainCircle, shown);
    SetActive(menuMainCirclePort, shown);
}

// Closes the menu and every screen from 1 up, then opens the one asked for, so passing 0 returns
// to the base view and a negative number only closes. Some numbers are redirected, and some
// screens also put out their badge or move the tutorial on.
void GameManager::OnShowScreen(int32_t numScreen) {
    SetActive(menuPopup, false);
    SetActive(menuPopupPort, false);
    HideScreens();
    engine::MessageBus& bus = GetBus();
    // Both numbers open the same shop screen; the message tells its listeners which button led
    // there.
    if (numScreen == kShopScreen || numScreen == kGetMore) {
        ShowScreen(kShopScreen, true);
        bus.Send(kOnSetWhereIsButton, engine::Payload(numScreen == kShopScreen ? "StoreBtn" : "GetMoreBtn"));
    } else if (numScreen == kBoost) {
        const TimeManager* boost = adLimiter.Get();
        // With the daily videos used up, number 8 opens screen 9 instead. A missing TimeManager
        // counts as having videos left.
        const bool videosLeft = !boost || boost->adMultiplierLimit != 0;
        ShowScreen(videosLeft ? kBoost : kBoostNoVideos, true);
        bus.Send(messages::OnCloseTutorial, engine::Payload(kSpinStep));
        // The spin step is closed first and the boost step follows half a second later.
        bus.Send(messages::OnShowTutorial, engine::Payload(kBoostStep), kBoostTutorialDelay);
    } else if (numScreen >= 0) {
        ShowScreen(static_cast<size_t>(numScreen), true);
        switch (numScreen) {
            case kManagers:
                // The badge numbers are dot indexes, not screen numbers: screen 1 clears dot 1,
                // but screen 3 clears dot 0 and screen 7 clears dot 2.
                if (DotShown(1)) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(1));
                bus.Send(messages::OnCloseTutorial, engine::Payload(kManagersStep));
                break;
            case kOffline: OnCheckForAds(); break;
            case kUpgrades: {
                if (DotShown(0)) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(0));
                if (!InMainScene()) break;
                // A hook that is not set counts as nothing to buy. If something can be bought,
                // step 12 closes and step 13 shows. If nothing can and step 12 is still open, both
                // close, so the player is not asked to buy. If nothing can and step 12 is done, no
                // tutorial message goes out.
                const bool buyable = hasAvailableToBuy && hasAvailableToBuy();
                if (buyable) {
                    bus.Send(messages::OnCloseTutorial, engine::Payload(kUpgradesStep));
                } else if (!StepDone(kUpgradesStep)) {
                    bus.Send(messages::OnCloseTutorial, engine::Payload(kUpgradesStep));
                    bus.Send(messages::OnCloseTutorial, engine::Payload(kUpgradeBuyStep));
                }
                // The tutorial closes at once, so a close of 12 above already counts here.
                if (StepDone(kUpgradesStep) && buyable) bus.Send(messages::OnShowTutorial, engine::Payload(kUpgradeBuyStep));
                break;
            }
            case kStats:
                if (DotShown(5)) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(5));
                break;
            case kScreen5:
                if (DotShown(4)) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(4));
                bus.Send(messages::OnShowTutorial, engine::Payload(kScreen5Step));
                break;
            case kInvestors:
                if (DotShown(2)) bus.Send(messages::OnTriggerMenuNotifyOff, engine::Payload(2));
                bus.Send(messages::OnShowTutorial, engine::Payload(kInvestorsStep));
                break;
            default: break;
        }
    }
    // Sent for every call, including a negative number that only closed the screens.
    bus.Send(messages::PopButton, engine::Payload(kClick));
}

// Switches the upgrade tabs by clearing all of them and then marking one, so no memory of the
// previous tab is needed. OnTriggerMenuNotifyOn also calls this, so a new upgrade badge changes
// the open tab and sends PopButton without a tap.
void GameManager::OnSwitchScreen(int32_t numScreen) {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    ForBoth(UpgradeScreen, UpgradeScreenPort, [](const auto& tabs) {
        for (const auto& tab : tabs) SetActive(tab, false);
    });
    auto labelOf = [](const engine::Handle<engine::SceneObject>& button) -> engine::Text* {
        engine::SceneObject* object = button.Get();
        engine::SceneObject* label = object ? object->Find("Name/Name") : nullptr;
        return label ? label->GetComponent<engine::Text>() : nullptr;
    };
    ForBoth(upBtn, upBtnPort, [&](const auto& buttons) {
        for (const auto& button : buttons) {
            if (engine::Text* text = labelOf(button)) text->SetColor(UpgradebtnDeactive);
        }
    });
    // A negative number leaves every tab closed and every label in the inactive colour.
    if (numScreen < 0) return;
    const auto index = static_cast<size_t>(numScreen);
    ForBoth(upBtn, upBtnPort, [&](const auto& buttons) {
        // The button and tab lists are bounds-checked separately, so an index that only one of
        // them has changes just that one.
        if (const auto* button = At(buttons, index)) {
            if (engine::Text* text = labelOf(*button)) text->SetColor(UpgradebtnActive);
        }
    });
    ForBoth(UpgradeScreen, UpgradeScreenPort, [index](const auto& tabs) {
        if (const auto* tab = At(tabs, index)) SetActive(*tab, true);
    });
}

void GameManager::OnShowMenu() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    SetActive(menuPopup, true);
    SetActive(menuPopupPort, true);
    // Opening the menu stops the pulse, and Update makes the main dots transparent from its next
    // frame. Their objects stay active until OnCloseMenu switches them off; the dots inside the
    // menu keep their state.
    menuNotify = false;
    GetBus().Send(messages::OnCloseTutorial, engine::Payload(kManagersStep));
}

void GameManager::OnCloseMenu() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    menuNotify = false;
    SetMainDots(false);
    SetActive(menuPopup, false);
    SetActive(menuPopupPort, false);
}

// Lights the badge for a code. Codes 11 to 13 share dot 0 and also select an upgrade tab: code 12
// opens tab 1, is kept in numUpG and lights dot 0. Any other code that is not negative is the
// dot's own index.
void GameManager::OnTriggerMenuNotifyOn(int32_t code) {
    menuNotify = true;
    int32_t dot = code;
    if (IsUpgradeBadge(code)) {
        OnSwitchScreen(code - kFirstUpgradeBadge);
        numUpG = code;
        dot = 0;
    }
    // The main dot needs both its active object and menuNotify; with only one of them set nothing
    // can be seen.
    SetMainDots(true);
    if (dot >= 0) SetDot(static_cast<size_t>(dot), true);
}

void GameManager::OnTriggerMenuNotifyOff(int32_t code) {
    // If 11 and then 12 lit the shared dot, an off for 11 changes nothing and an off for 12 clears
    // it. The plain code 0 that OnShowScreen sends skips this check and clears it whichever badge
    // lit it.
    if (IsUpgradeBadge(code)) {
        // Another upgrade list may have lit the shared dot since; only its own badge puts it out.
        if (code == numUpG) SetDot(0, false);
        return;
    }
    if (code >= 0) SetDot(static_cast<size_t>(code), false);
}

void GameManager::OnRestMenuTriggers() {
    // Only the dots inside the menu are cleared; menuNotify and the main dots keep their state.
    for (size_t dot = 0; dot < std::max(menucircle.size(), menucirclePort.size()); ++dot) SetDot(dot, false);
}

void GameManager::SetMultiplierLabels(const std::string& label) {
    ForBoth(multiplierText, multiplierTextPort, [&label](const auto& button) {
        if (engine::Text* text = FirstText(button.Get())) text->SetText(label);
    });
}

void GameManager::OnShowMultiplierBtn() {
    SetMultiplierLabels("x1");
    SetActive(multiplierText, true);
    SetActive(multiplierTextPort, true);
}

void GameManager::OnDisableMultiplier() {
    SetMultiplierLabels("");
    SetActive(multiplierText, false);
    SetActive(multiplierTextPort, false);
}

// Steps the buy mode through 1, 10, 100, 0 and back to 1, where 0 stands for MAX. Any unexpected
// value also falls back to 1. The new number goes out on the bus before the labels change.
void GameManager::OnChangeMultiplier() {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::PopButton, engine::Payload(kClick));
    double next = 1.0;
    std::string label = "x1";
    if (multiplierNum == 1.0) {
        next = 10.0;
        label = "x10";
    } else if (multiplierNum == 10.0) {
        next = 100.0;
        label = "x100";
    } else if (multiplierNum == 100.0) {
        next = 0.0;
        label = "MAX";
    }
    multiplierNum = next;
    bus.Send(messages::OnUpdateMultiplier, engine::Payload(multiplierNum));
    SetMultiplierLabels(label);
    // The report takes the caption from the landscape button and falls back to the label when that
    // button or its text is absent.
    const engine::Text* shown = FirstText(multiplierText.Get());
    bus.Send(messages::OnGA_NormalReport, engine::Payload("ChangeMultiplier:" + (shown ? shown->text() : label)));
    bus.Send(messages::OnCloseTutorial, engine::Payload(kBuyModeStep));
    // The spin step waits 10 seconds after the buy-mode step is closed.
    bus.Send(messages::OnShowTutorial, engine::Payload(kSpinStep), kSpinTutorialDelay);
}

std::string GameManager::OfflineTimeText(double seconds) {
    // Whole seconds; hours are not wrapped at a day, so 25 hours away read 25.
    const double whole = std::isfinite(seconds) ? std::floor(std::max(seconds, 0.0)) : 0.0;
    // Converting a double beyond the 64-bit range is undefined, so huge values are capped before
    // the cast; 9.0e18 lies just under the limit of about 9.22e18.
    const auto total = whole >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(whole);
    // 90061.7 seconds away are cut to 90061 and read 25:01:01.
    return "You were offline for " + TwoDigits(total / 3600) + ":" + TwoDigits(total / 60 % 60) + ":" + TwoDigits(total % 60);
}

std::string GameManager::MoneyText(double value) const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    // Without a wallet the amount is blank, so callers that put "$" in front show the sign alone.
    return wallet ? wallet->GetStringForValue(value) : std::string();
}

// Opens the offer and fills both copies of the offline screen. The reward is kept in OfflineNum
// because the single and the doubled collect both work from it later; nothing is paid at this
// point.
void GameManager::OnCheckReward(double reward, double seconds) {
    OfflineNum = reward;
    // A new offer replaces one that was not paid.
    m_offerOpen = true;
    // The watch button is set before the screen appears, so it does not show an outdated state.
    OnCheckForAds();
    const std::string time = OfflineTimeText(seconds);
    const std::string money = "$" + MoneyText(reward);
    const std::string doubled = "Watch Ad for <color=#00FF01FF>double earnings </color> ($" + MoneyText(2.0 * reward) + ")";
    for (const bool portrait : {false, true}) {
        const auto* screen = At(portrait ? GameScreensPort : GameScreens, kOffline);
        if (!screen) continue;
        // The screen is activated directly, not through OnShowScreen, so other open screens and
        // the menu stay as they are and no click message is sent.
        SetActive(*screen, true);
        const OfflineOffer offer = OfferOf(portrait);
        SetTextOf(offer.time, time);
        SetTextOf(offer.money, money);
        SetTextOf(offer.doubled, doubled);
    }
}

// Enables the watch button of both copies only while the ad manager reports a video. A missing ad
// manager counts as none. It runs for a new offer, when screen 2 opens and on each OnAdUpdate
// message, so the button follows changes while the screen is up.
void GameManager::OnCheckForAds() {
    engine::SceneObject* adObject = FindObject(object_paths::AdManager);
    const auto* ads = adObject ? adObject->GetComponent<AdManagerScript>() : nullptr;
    const bool available = ads && ads->ifHasAdsAvailable;
    for (const bool portrait : {false, true}) {
        engine::SceneObject* watch = OfferOf(portrait).watch.Get();
        if (!watch) continue;
        if (auto* button = watch->GetComponent<engine::Button>()) button->SetInteractable(available);
        if (engine::Text* text = FirstText(watch)) text->SetText(available ? "Watch" : "No Ads Available");
    }
}

GameManager::OfflineOffer GameManager::OfferOf(bool portrait) const {
    const OfflineOffer& set = portrait ? offlineOfferPort : offlineOffer;
    // The watch handle alone decides whether the builder's set is used. Other handles in that set
    // may still be empty, and their texts are then skipped.
    if (set.watch.Get()) return set;
    // A scene built by hand: the parts by name under the offer's background.
    const auto* screen = At(portrait ? GameScreensPort : GameScreens, kOffline);
    engine::SceneObject* background = screen ? FindNamed(screen->Get(), portrait ? kPortraitOffline : kLandscapeOffline) : nullptr;
    // If the screen or its background is not found, every search below returns nothing and the
    // result is a set of empty handles. The search runs again on each call, since the result is
    // not stored.
    OfflineOffer found;
    found.time = TextHandleAt(background, "TimeText");
    found.money = TextHandleAt(background, "MoneyEarn");
    found.doubled = TextHandleAt(background, "DoubleEarnText");
    if (engine::SceneObject* watch = FindNamed(background, portrait ? "WatchAdBtn" : "WatchBtn")) found.watch = watch->GetHandle();
    return found;
}

void GameManager::OnCollectOffline() {
    // Paid once: a second tap, or the doubled claim after it, finds the offer closed.
    if (!m_offerOpen) return;
    // Closed before the money message goes out, so a listener that leads back here cannot collect
    // a second time.
    m_offerOpen = false;
    GetBus().Send(messages::OnIncrementMoney, engine::Payload(OfflineNum));
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("CollectOffline"));
    RateReviewTurn();
}

// Reacts to a finished video by swapping the offline screen for the doubled popup. It neither pays
// nor closes the offer; that waits for OnClaimDoubleEarningOffline, so OfflineNum has to stay
// unchanged until then.
void GameManager::OnDoubleScreen() {
    // A video finished after the single collect has nothing left to double.
    if (!m_offerOpen) return;
    // Screen 0 closes the offline screen, along with the single collect on it.
    OnShowScreen(0);
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("Done_WatchOffline"));
    SetActive(popupDoubleErning, false);
    SetActive(popupDoubleErningPort, false);
    OnSetTipMessage();
    const std::string doubled = "$" + MoneyText(2.0 * OfflineNum);
    const struct {
        const engine::Handle<engine::SceneObject>& popup;
        const engine::Handle<engine::Text>& money;
    } copies[] = {{popupDoubleErning, doubledMoney}, {popupDoubleErningPort, doubledMoneyPort}};
    // Each copy uses its builder's handle if there is one, and otherwise looks for the text under
    // the background, which has the landscape name in both popups.
    for (const auto& copy : copies) {
        SetActive(copy.popup, true);
        if (copy.money.Get()) {
            SetTextOf(copy.money, doubled);
        } else {
            SetTextAt(FindNamed(copy.popup.Get(), kLandscapeOffline), "MoneyEarn", doubled);
        }
    }
}

// Pays twice the kept reward if the offer is still open. The popup closes in either case, so a
// late or repeated tap only dismisses it and sends no money, report or review turn.
void GameManager::OnClaimDoubleEarningOffline() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    // The state is copied and then cleared before the payment, so the later checks see how the
    // offer stood at the tap while a repeated claim finds it closed.
    const bool open = m_offerOpen;
    m_offerOpen = false;
    if (open) GetBus().Send(messages::OnIncrementMoney, engine::Payload(2.0 * OfflineNum));
    SetActive(popupDoubleErning, false);
    SetActive(popupDoubleErningPort, false);
    if (!open) return;
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload("CollectOfflineDouble"));
    RateReviewTurn();
}

void GameManager::RateReviewTurn() {
    // The hook may be unset, and calling an empty std::function throws, so it is tested first.
    if (InMainScene() && OnCheckIfHasRateReview) OnCheckIfHasRateReview();
}

void GameManager::OnSpecialoffer() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    for (const auto& popup : specialOfferPopup) SetActive(popup, true);
    // The shop opens under the offer without hiding other screens, and OnCloseSpecialoffer hides
    // both again.
    ShowScreen(kShopScreen, true);
}

void GameManager::OnCloseSpecialoffer() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    for (const auto& popup : specialOfferPopup) SetActive(popup, false);
    ShowScreen(kShopScreen, false);
}

void GameManager::OnSetTipMessage() {
    // With no tips there is no valid index, and the texts keep what they show.
    if (tipsMessage.empty()) return;
    // One draw serves all the texts, so the landscape and portrait copies show the same tip.
    const int index = GetDevice().random().Range(0, static_cast<int>(tipsMessage.size()));
    for (const auto& handle : timeTextObj) {
        if (engine::Text* text = handle.Get()) text->SetText(tipsMessage[static_cast<size_t>(index)]);
    }
}

// Asks the tutorial hook when it is set, which gives the live state; otherwise reads the saved
// flags. A missing save, a negative step or one past the end of the list counts as not done.
bool GameManager::StepDone(int32_t step) const {
    if (tutorialStepDone) return tutorialStepDone(step);
    const std::vector<bool> flags = GetStore().Load(save_keys::TotalTutorial, std::vector<bool>{});
    return step >= 0 && static_cast<size_t>(step) < flags.size() && flags[static_cast<size_t>(step)];
}

bool GameManager::InMainScene() const {
    const engine::Scene* scene = gameObject().scene();
    // An object without a scene counts as outside the main scene, so the steps tied to that scene
    // are skipped.
    return scene && scene->name() == scene_names::MainScene;
}

}  // namespace game
