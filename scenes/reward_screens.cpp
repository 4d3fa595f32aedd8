/*
 * Builds the two diamond rewards: the free gift, opened by watching a video, and the daily reward
 * with its row of slots. Each has an entry point that reads its table, logging and building
 * nothing on failure, and one that takes the table ready made. The components are created first,
 * because the buttons capture handles to them; the landscape and portrait copies are then built,
 * and their parts are stored in the component's fields. Buttons carry no reward logic of their
 * own: they call the component, the ad manager or the screen frame. The free gift also puts an
 * entry into the shop, so the shop's offers row must already exist for it to appear.
 */
#include "scenes/reward_screens.h"

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/object_paths.h"
#include "game/services/ad_manager_script.h"
#include "game/services/daily_reward_script.h"
#include "game/services/reward_manager.h"
#include "scenes/main_screen_parts.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using GiftHandle = engine::Handle<game::RewardManager>;
using DailyHandle = engine::Handle<game::DailyRewardScript>;

// Over the screens (the shop's gift entry opens the offer), with the other offers.
constexpr int kPopupSortOrder = 42;
constexpr engine::Color kDiamondBlue = engine::Color::FromBytes(120, 200, 255);
constexpr engine::Color kSecondaryFace = engine::Color::FromBytes(110, 96, 140);
constexpr engine::Color kSlotFace = engine::Color::FromBytes(64, 54, 84);
// With an alpha of 210 out of 255, a covered slot still shows faintly through.
constexpr engine::Color kCover = engine::Color::FromBytes(12, 10, 18, 210);
constexpr const char* kGiftIcon = "\U0001F381";
constexpr const char* kDailyIcon = "\U0001F4C5";
constexpr const char* kDiamondIcon = "\U0001F48E";

// The gift and the daily reward share one place on the diamonds' amount in the top bar, since
// both pay diamonds: left of the wheel's free-spin button, with the compass and its badge right
// of the spin (the landscape compass past the panel's end).
Vec2 SharedSlot(const ScreenCopy& copy) { return copy.portrait ? Vec2{292.0f, 108.0f} : Vec2{780.0f, 20.0f}; }

// Moves a launcher from the place MakeLauncher gave it to the shared slot and returns it for
// chaining. Gift and daily launchers of one orientation get the same position, so they overlap
// whenever both are shown.
engine::SceneObject& PlaceLauncher(engine::SceneObject& launcher, const ScreenCopy& copy) {
    // A lighter face, so it stands out from the amount's panel it sits on.
    if (auto* face = launcher.GetComponent<engine::Image>()) face->SetColor(kSlotFace);
    // Place sets the size as well, so the launcher's present size is read first and passed back
    // unchanged.
    const Vec2 size = kit::RectOf(launcher).sizeDelta();
    kit::RectOf(launcher).Place({0.0f, 0.0f}, SharedSlot(copy), size);
    return launcher;
}

// Wraps a component's method as a button callback. The handle is looked up at each click, so a
// button that outlives the component does nothing.
template <class T>
std::function<void()> Call(engine::Handle<T> target, void (T::*action)()) {
    return [target, action] {
        if (T* t = target.Get()) (t->*action)();
    };
}

engine::Text& Line(engine::SceneObject& parent, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& line = kit::MakeText(parent, name, text, size, font);
    line.SetWrap(engine::TextWrap::Wrap);
    return line;
}

// ---- the free gift ----

struct GiftCopy {
    // Plain pointers to the parts of one copy, for use while building. The caller turns them into
    // handles before storing them in the component.
    engine::SceneObject* offer = nullptr;
    engine::Text* offerAmount = nullptr;
    engine::Button* watch = nullptr;
    engine::Text* watchText = nullptr;
    engine::SceneObject* claim = nullptr;
    engine::Text* claimAmount = nullptr;
    engine::SceneObject* launcher = nullptr;
};

GiftCopy BuildGiftCopy(const ScreenCopy& copy, GiftHandle gift, engine::Handle<engine::SceneObject> adManager) {
    const bool portrait = copy.portrait;
    const Vec2 size = portrait ? Vec2{620.0f, 640.0f} : Vec2{720.0f, 520.0f};
    const float font = portrait ? 30.0f : 26.0f;
    const float width = size.x - 60.0f;
    copy.panel.SetActive(true);  // a holder; each popup has its own shown flag
    GiftCopy out;

    kit::Popup offer = kit::MakePopup(copy.panel, "GiftPopup", "Free Gift", size);
    // The popup's own close action is dropped, so closing goes through the reward manager, which
    // would otherwise not hear of it. The removal has to come before the new listener is added.
    offer.close.button.onClick().RemoveAllListeners();
    offer.close.button.onClick().AddListener(Call(gift, &game::RewardManager::OncloseRewardPopup));
    // The column is 120 lower than the window, leaving room for the title: 520 of 640 in portrait
    // and 400 of 520 in landscape.
    engine::SceneObject& content = kit::MakeColumn(offer.body, "Content", {width, size.y - 120.0f}, kit::LayoutOptions{14.0f});
    kit::MakeText(content, "Icon", kGiftIcon, {font * 3.4f, font * 3.4f}, font * 2.8f);
    Line(content, "Caption", "A gift from the family, Boss. Watch a short video to open it:", {width, font * 2.6f}, font);
    engine::Text& amount = kit::MakeText(content, "RewardText", "", {width, font * 1.8f}, font * 1.4f);
    amount.SetBold(true);
    amount.SetColor(kDiamondBlue);
    kit::LabelledButton watch = kit::MakeLabelledButton(content, "okaybtn", "Watch", {260.0f, 76.0f}, kit::palette::BarFill);
    // The component is looked up at the click, not while building, and without an ad manager the
    // click does nothing. The ad's name is passed along to say which reward the video is for.
    watch.button.onClick().AddListener([adManager] {
        engine::SceneObject* object = adManager.Get();
        if (auto* ads = object ? object->GetComponent<game::AdManagerScript>() : nullptr)
            ads->OnWatchAd(std::string(game::RewardManager::kAdName));
    });
    out.offer = &offer.object;
    out.offerAmount = &amount;
    out.watch = &watch.button;
    out.watchText = &watch.label;

    // The claim popup is 80 narrower than the offer, and its amount text is narrowed by the same
    // 80. In portrait that gives a 540 window and a 480 text, keeping the margin of 60.
    kit::Popup claim = kit::MakePopup(copy.panel, "GiftClaimPopup", "Your gift", {size.x - 80.0f, size.y - 120.0f});
    claim.close.object.SetActive(false);  // the claim button closes it
    kit::MakeText(claim.body, "Icon", kDiamondIcon, {font * 3.0f, font * 3.0f}, font * 2.4f);
    engine::Text& claimAmount = kit::MakeText(claim.body, "RewardText", "", {width - 80.0f, font * 1.8f}, font * 1.4f);
    claimAmount.SetBold(true);
    claimAmount.SetColor(kDiamondBlue);
    kit::LabelledButton take = kit::MakeLabelledButton(claim.body, "ClaimBtn", "Claim", {240.0f, 76.0f}, kit::palette::Accent);
    take.label.SetColor(kit::palette::BarBack);
    // Claim is also the cancelling button, since the close button is hidden; leaving the popup and
    // claiming are the same step.
    take.button.SetCancels(true);
    take.button.onClick().AddListener(Call(gift, &game::RewardManager::OnCloseClaimReward));
    out.claim = &claim.object;
    out.claimAmount = &claimAmount;

    // The launcher calls the same method as the shop's ready entry, so both ways into the offer
    // behave alike.
    out.launcher = &PlaceLauncher(MakeLauncher(copy, 0, kGiftIcon, Call(gift, &game::RewardManager::OnStartRewardTime)), copy);
    return out;
}

// The two faces of the shop's entry. Both stay null when the shop has no offers row.
struct ShopEntry {
    engine::SceneObject* ready = nullptr;
    engine::SceneObject* greyed = nullptr;
};

// The gift's entry beside the shop's special offer: ready, it opens the offer; greyed, it says
// to come back later.
ShopEntry BuildShopEntry(engine::Scene& scene, bool portrait, GiftHandle gift) {
    // The path must match the names the shop gives its objects. Renaming any part of it there
    // makes the lookup fail, and the entry is then left out without a log line.
    const std::string row = portrait ? "ShopScreen/Portrait/ShopPanelPort/Window/Window/Body/Offers"
                                     : "ShopScreen/LandScape/ShopPanel/Window/Window/Body/Offers";
    engine::SceneObject* parent = scene.Find(row);
    if (!parent) return {};
    const Vec2 size = portrait ? Vec2{300.0f, 80.0f} : Vec2{340.0f, 72.0f};
    const float font = 24.0f;
    engine::SceneObject& entry = kit::MakeElement(*parent, "FreeGift", size);
    kit::LabelledButton ready = kit::MakeLabelledButton(entry, "Ready", std::string(kGiftIcon) + " Free Gift", size, kit::palette::BarFill);
    ready.label.SetFontSize(font);
    ready.button.onClick().AddListener(Call(gift, &game::RewardManager::OnStartRewardTime));
    // Both faces have the same size under one parent, so swapping them does not change the room
    // the entry takes in the row.
    kit::LabelledButton greyed = kit::MakeLabelledButton(entry, "Later", std::string(kGiftIcon) + " Next gift soon", size, kSecondaryFace);
    greyed.label.SetFontSize(font);
    greyed.button.SetInteractable(false);
    // The entry starts greyed, and the ready face stays hidden until it is activated through its
    // stored handle.
    ready.object.SetActive(false);
    return {&ready.object, &greyed.object};
}

// ---- the daily reward ----

struct DailyCopy {
    // Entry i of both lists belongs to slot i, and both lists end up with kSlots entries.
    std::vector<engine::Handle<engine::Text>> amounts;
    std::vector<engine::Handle<engine::SceneObject>> covers;
    engine::SceneObject* launcher = nullptr;
};

DailyCopy BuildDailyCopy(const ScreenFrame& frame, const ScreenCopy& copy, DailyHandle daily) {
    const bool portrait = copy.portrait;
    const Vec2 size = portrait ? Vec2{660.0f, 820.0f} : Vec2{940.0f, 540.0f};
    const Vec2 cell = portrait ? Vec2{190.0f, 220.0f} : Vec2{136.0f, 210.0f};
    // Portrait wraps after three cells, landscape puts every slot in one row. Three portrait cells
    // need 3 * 190 + 2 * 14 = 598 of the 600 available, so wider cells or gaps would not fit.
    const int columns = portrait ? 3 : game::DailyRewardScript::kSlots;
    const float font = portrait ? 28.0f : 24.0f;
    const float width = size.x - 60.0f;
    DailyCopy out;

    // The window starts shown because the panel around it is what opens and closes; a hidden
    // window would leave an opened screen empty.
    kit::Popup window = kit::MakePopup(copy.panel, "Window", "Daily Reward", size, kit::PopupStart::Shown);
    // The default close action would hide the window inside its panel. Closing the whole screen
    // instead keeps the window ready for the next opening.
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(CloseScreen(frame));
    Line(window.body, "Caption", "Come back every day, Boss: each day in a row pays more. Miss a day and the row starts again.",
         {width, font * 2.8f}, font);
    // Division rounded up, so a last row that is partly filled still counts: seven slots in three
    // columns would give (7 + 2) / 3 = 3 rows. In landscape, columns equals kSlots and the result
    // is one row.
    const int rows = (game::DailyRewardScript::kSlots + columns - 1) / columns;
    engine::SceneObject& slots =
        kit::MakeGrid(window.body, "Slots", {width, static_cast<float>(rows) * (cell.y + 14.0f)}, cell, columns, kit::LayoutOptions{14.0f});
    for (int slot = 0; slot < game::DailyRewardScript::kSlots; ++slot) {
        engine::Image& face = kit::MakePanel(slots, "Slot" + std::to_string(slot), cell, kSlotFace);
        face.SetCornerRadius(12.0f);
        engine::SceneObject& column =
            kit::MakeStretchedColumn(face.gameObject(), "Column", engine::Insets::All(8.0f),
                                     kit::LayoutOptions{6.0f, {}, engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle});
        const float w = cell.x - 16.0f;
        // Slots count from 0 and days from 1, so "Slot0" reads "Day 1".
        kit::MakeText(column, "Day", "Day " + std::to_string(slot + 1), {w, font * 1.3f}, font).SetBold(true);
        kit::MakeText(column, "Icon", kDiamondIcon, {w, cell.y * 0.3f}, font * 2.0f);
        engine::Text& amount = kit::MakeText(column, "Amount", "", {w, font * 1.4f}, font * 1.2f);
        amount.SetBold(true);
        amount.SetColor(kDiamondBlue);
        // Over the slot until the row reaches it.
        engine::Image& cover = kit::MakeBackdrop(face.gameObject(), "Cover", kCover);
        // Same radius as the slot's face, so the cover's corners do not stick out beyond it.
        cover.SetCornerRadius(12.0f);
        kit::MakeText(cover.gameObject(), "Lock", "\U0001F512", {w, cell.y * 0.3f}, font * 1.6f);
        out.amounts.push_back(amount.GetHandle<engine::Text>());
        out.covers.push_back(cover.gameObject().GetHandle());
    }
    kit::LabelledButton collect = kit::MakeLabelledButton(window.body, "CollectBtn", "Collect", {260.0f, 76.0f}, kit::palette::BarFill);
    // One click does two things through two listeners: the component collects the reward and the
    // screen closes. Both orientations call the same component.
    collect.button.onClick().AddListener(Call(daily, &game::DailyRewardScript::OnCollectReward));
    collect.button.onClick().AddListener(CloseScreen(frame));

    // The launcher opens the rewards screen by its number through the frame, not by showing the
    // panel directly.
    out.launcher = &PlaceLauncher(MakeLauncher(copy, 0, kDailyIcon, OpenScreen(frame, main_screen::screen_number::Rewards)), copy);
    return out;
}

}  // namespace

void BuildDailyReward(engine::Scene& scene) {
    engine::Result<DailyRewardTable> table = DailyRewardTable::Read(RewardTableFile("daily_reward.json"));
    if (!table) {
        engine::Log::Error("daily reward left out: " + table.message());
        return;
    }
    BuildDailyReward(scene, *table);
}

void BuildDailyReward(engine::Scene& scene, const DailyRewardTable& table) {
    // The component sits on an object of its own, apart from the screen, so it does not depend on
    // the panels being shown.
    auto& daily = scene.CreateObject(std::string(game::object_paths::DailyRewardManager)).AddComponent<game::DailyRewardScript>();
    const DailyHandle handle = daily.GetHandle<game::DailyRewardScript>();
    daily.rewardNum = table.rewardNum;
    // The main screen's rewards screen: it finds these panels and shows them as screen 13.
    const ScreenFrame frame =
        MakeScreenFrame(scene, "RewardsScreen", "RewardsPanel", main_screen::kScreenSortOrder, MainScreenParts::Canvas);
    const DailyCopy land = BuildDailyCopy(frame, frame.landscape, handle);
    const DailyCopy port = BuildDailyCopy(frame, frame.portrait, handle);
    // Fields ending in Port take the portrait parts, the others the landscape ones. The types are
    // the same, so a mix-up would compile and show only on one orientation.
    daily.rewardText = land.amounts;
    daily.rewardTextPort = port.amounts;
    daily.coverReward = land.covers;
    daily.coverRewardPort = port.covers;
    daily.dailyRewardbtn = land.launcher->GetHandle();
    daily.dailyRewardbtnPort = port.launcher->GetHandle();
}

void BuildFreeGift(engine::Scene& scene) {
    engine::Result<FreeGiftTable> table = FreeGiftTable::Read(RewardTableFile("free_gift.json"));
    if (!table) {
        engine::Log::Error("free gift left out: " + table.message());
        return;
    }
    BuildFreeGift(scene, *table);
}

void BuildFreeGift(engine::Scene& scene, const FreeGiftTable& table) {
    const ScreenFrame frame =
        MakeScreenFrame(scene, std::string(game::object_paths::RewardManager), "GiftPanel", kPopupSortOrder, MainScreenParts::Canvas);
    // Unlike the daily reward, the gift's component sits on the frame's root, beside the canvases
    // that hold its popups.
    auto& gift = frame.root.AddComponent<game::RewardManager>();
    const GiftHandle handle = gift.GetHandle<game::RewardManager>();
    gift.rewardTime = table.rewardTime;
    gift.rewardName = table.rewardName;
    gift.rewardNum = table.rewardNum;
    // The ad manager should be in the scene before this runs. If it isn't found, the handle stays
    // empty and the gift is still built, but its "Watch" button does nothing.
    engine::SceneObject* ads = scene.Find(game::object_paths::AdManager);
    const engine::Handle<engine::SceneObject> adManager = ads ? ads->GetHandle() : engine::Handle<engine::SceneObject>();
    const GiftCopy land = BuildGiftCopy(frame.landscape, handle, adManager);
    const GiftCopy port = BuildGiftCopy(frame.portrait, handle, adManager);
    gift.rewardbtn = land.launcher->GetHandle();
    gift.rewardbtnPort = port.launcher->GetHandle();
    gift.rewardPopup = land.offer->GetHandle();
    gift.rewardPopupPort = port.offer->GetHandle();
    gift.rewardPopupClaim = land.claim->GetHandle();
    gift.rewardPopupClaimPort = port.claim->GetHandle();
    gift.rewardText = land.offerAmount->GetHandle<engine::Text>();
    gift.rewardTextPort = port.offerAmount->GetHandle<engine::Text>();
    gift.rewardTextClaim = land.claimAmount->GetHandle<engine::Text>();
    gift.rewardTextClaimPort = port.claimAmount->GetHandle<engine::Text>();
    // The button and its label are stored together as one value, in this order.
    gift.okaybtn = {land.watch->GetHandle<engine::Button>(), land.watchText->GetHandle<engine::Text>()};
    gift.okaybtnPort = {port.watch->GetHandle<engine::Button>(), port.watchText->GetHandle<engine::Text>()};
    const ShopEntry shopLand = BuildShopEntry(scene, false, handle);
    const ShopEntry shopPort = BuildShopEntry(scene, true, handle);
    // The shop entry is optional: without the offers row these pointers are null, and the
    // component's fields keep their initial handles.
    if (shopLand.ready) gift.shoprewardLand = shopLand.ready->GetHandle();
    if (shopLand.greyed) gift.shoprewardLandDis = shopLand.greyed->GetHandle();
    if (shopPort.ready) gift.shoprewardPort = shopPort.ready->GetHandle();
    if (shopPort.greyed) gift.shoprewardPortDis = shopPort.greyed->GetHandle();
}

}  // namespace scenes
