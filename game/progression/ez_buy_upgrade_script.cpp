/*
 * Keeps a group of quick-buy buttons in step with messages that show them, change their icon or
 * report whether a purchase stands. Enabling looks up each button's parts once by child path, and
 * the handlers then write through the stored handles. Whether the buttons show at the start
 * depends on a save key for the current world.
 */
#include "game/progression/ez_buy_upgrade_script.h"

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/progression/up_grade_script.h"
#include "game/progression/upgrade_messages.h"

namespace game {
namespace {

namespace um = upgrade_messages;

constexpr const char* kUnlockKey = "OnShowEzBuyUpgrades_";

// Gives an empty handle when the child or its component is missing, so an incomplete button still
// keeps the parts it has.
template <class T>
engine::Handle<T> PartAt(const engine::SceneObject& object, std::string_view path) {
    const engine::SceneObject* part = object.Find(path);
    const T* component = part ? part->GetComponent<T>() : nullptr;
    return component ? component->template GetHandle<T>() : engine::Handle<T>();
}

}  // namespace

void EzBuyUpgradeScript::OnEnable() {
    // Cleared first, so enabling again does not list each button twice.
    m_buttons.clear();
    for (const auto& handle : EzBuyBtn) {
        Parts parts;
        parts.object = handle;
        if (const engine::SceneObject* object = handle.Get()) {
            parts.face = PartAt<engine::Image>(*object, "buyBTn");
            parts.button = PartAt<engine::Button>(*object, "buyBTn");
            parts.border = PartAt<engine::Image>(*object, "buyBTn/Image");
            parts.multiplier = PartAt<engine::Text>(*object, "Name/xMultiplier");
            parts.icon = PartAt<engine::Image>(*object, "IconBg/Icon");
        }
        m_buttons.push_back(parts);
    }
    Listen(messages::OnShowEzBuyUpgrades, &EzBuyUpgradeScript::OnShowEzBuyUpgrades);
    Listen(um::OnChangeStatusEzBuy, &EzBuyUpgradeScript::OnChangeStatusEzBuy);
    Listen(um::OnChangeIconEzBuy, &EzBuyUpgradeScript::OnChangeIconEzBuy);
    // Only the key's existence counts, not its value.
    SetShown(GetStore().Exists(UnlockKey()));
}

std::string EzBuyUpgradeScript::UnlockKey() const {
    const MoneyManager* wallet = mainMoney.Get();
    return save_keys::PerWorld(kUnlockKey, wallet ? wallet->worldName : std::string());
}

void EzBuyUpgradeScript::SetShown(bool shown) {
    for (const Parts& b : m_buttons) {
        SetActive(b.object, shown);
    }
}

void EzBuyUpgradeScript::OnShowEzBuyUpgrades() {
    engine::Log::Info("On Active Quick Buy");
    // Saved as well as shown, so the next enabling in this world finds the key and shows the
    // buttons by itself.
    GetStore().Save(UnlockKey(), int32_t{1});
    SetShown(true);
}

void EzBuyUpgradeScript::OnChangeIconEzBuy(const std::string& icon) {
    for (const Parts& b : m_buttons) {
        if (engine::Image* image = b.icon.Get()) image->SetSprite(icon);
    }
}

void EzBuyUpgradeScript::OnChangeStatusEzBuy(const std::vector<double>& status) {
    // Expects a first number of exactly 0 or 1 and a second for the text; anything else leaves the
    // buttons unchanged. {1, 8} writes the text for 8, sets the available colours and makes the
    // buttons pressable; {0, 8} writes the same text but greys them out of use; {0.5, 8} is
    // ignored.
    if (status.size() < 2 || (status[0] != 1.0 && status[0] != 0.0)) return;
    const bool stands = status[0] == 1.0;
    const std::string text = "x" + CashAmountText(static_cast<float>(status[1]), GetDevice().culture());
    for (const Parts& b : m_buttons) {
        SetText(b.multiplier, text);
        SetColor(b.face, stands ? ColorAvail : ColorNotAvail);
        SetColor(b.border, stands ? availToBuyBoarder : notAvailToBuyBoarder);
        if (engine::Button* button = b.button.Get()) button->SetInteractable(stands);
    }
}

}  // namespace game
