/*
 * Keeps the buy-all buttons of two upgrade screens in step with status messages from the bus. On
 * enable it looks up the price, image and button inside each scene object and keeps handles to
 * them. The status handlers then pass the cash or the angel set to SetAvailable or
 * SetNotAvailable, which repaint every button of that set.
 */
#include "game/progression/quick_buy_manager.h"

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/progression/upgrade_messages.h"

namespace game {
namespace {

namespace um = upgrade_messages;

constexpr const char* kUnlockKey = "OnShowQuickBuyUpgrades_";

}  // namespace

// The parts are resolved before the handlers are registered, since the handlers work on m_cash and
// m_angel and would have nothing to paint while those are empty.
void QuickBuyManager::OnEnable() {
    m_cash = Resolve(quickBuyBtn);
    m_angel = Resolve(quickBuyBtn_Angle);
    Listen(um::OnChangeStatusBuy, &QuickBuyManager::OnChangeStatusBuy);
    Listen(um::OnChangeStatusBuy_Angle, &QuickBuyManager::OnChangeStatusBuy_Angle);
    Listen(um::OnChangeStatusBuying, &QuickBuyManager::OnChangeStatusBuying);
    Listen(um::OnChangeStatusBuying_Angle, &QuickBuyManager::OnChangeStatusBuying_Angle);
    Listen(messages::OnShowQuickBuyUpgrades, &QuickBuyManager::OnShowQuickBuyUpgrades);
    OnActiveQuickBuy();
}

// Follows the child layout by index, so reordering children in the scene breaks the lookup. Each
// button gets an entry even if its object or a part is missing; the handles not found stay empty.
std::vector<QuickBuyManager::Parts> QuickBuyManager::Resolve(const std::vector<engine::Handle<engine::SceneObject>>& buttons) {
    std::vector<Parts> out;
    for (const auto& handle : buttons) {
        Parts parts;
        parts.object = handle;
        if (const engine::SceneObject* object = handle.Get()) {
            const engine::SceneObject* label = object->Child(size_t{0});
            const engine::SceneObject* price = label ? label->Child(size_t{2}) : nullptr;
            if (const auto* text = price ? price->GetComponent<engine::Text>() : nullptr) parts.price = text->GetHandle<engine::Text>();
            if (const engine::SceneObject* face = object->Child(size_t{1})) {
                if (const auto* image = face->GetComponent<engine::Image>()) parts.image = image->GetHandle<engine::Image>();
                if (const auto* button = face->GetComponent<engine::Button>()) parts.button = button->GetHandle<engine::Button>();
            }
        }
        out.push_back(parts);
    }
    return out;
}

void QuickBuyManager::SetAvailable(const std::vector<Parts>& buttons, double total) {
    const MoneyManager* wallet = mainMoney.Get();
    // The wallet formats the total once for the whole set; without a wallet the price is blank,
    // yet the buttons are still enabled.
    const std::string text = wallet ? wallet->GetStringForValueNumbers(total) : std::string();
    for (const Parts& b : buttons) {
        SetText(b.price, text);
        SetColor(b.image, ColorAvail);
        if (engine::Button* button = b.button.Get()) button->SetInteractable(true);
    }
}

void QuickBuyManager::SetNotAvailable(const std::vector<Parts>& buttons) {
    for (const Parts& b : buttons) {
        SetText(b.price, "0");
        SetColor(b.image, ColorNotAvail);
        if (engine::Button* button = b.button.Get()) button->SetInteractable(false);
    }
}

// The payload is {flag, total}. {1, 2500} enables the cash buttons and shows 2500 as the wallet
// formats it; {0, 2500} greys them and shows "0", leaving the total unread. Another flag, or fewer
// than two values, changes nothing.
void QuickBuyManager::OnChangeStatusBuy(const std::vector<double>& status) {
    if (status.size() < 2) return;
    if (status[0] == 1.0) SetAvailable(m_cash, status[1]);
    if (status[0] == 0.0) SetNotAvailable(m_cash);
}

void QuickBuyManager::OnChangeStatusBuy_Angle(const std::vector<double>& status) {
    if (status.size() < 2) return;
    if (status[0] == 1.0) SetAvailable(m_angel, status[1]);
    if (status[0] == 0.0) SetNotAvailable(m_angel);
}

// Only 0 has an effect here. Other values leave the buttons as they are, because this message
// carries no total to show.
void QuickBuyManager::OnChangeStatusBuying(int status) {
    if (status == 0) SetNotAvailable(m_cash);
}

void QuickBuyManager::OnChangeStatusBuying_Angle(int status) {
    if (status == 0) SetNotAvailable(m_angel);
}

// Saves the flag under the current world's name before showing the buttons, so each world has its
// own entry.
void QuickBuyManager::OnShowQuickBuyUpgrades() {
    engine::Log::Info("On Active Quick Buy");
    const MoneyManager* wallet = mainMoney.Get();
    GetStore().Save(save_keys::PerWorld(kUnlockKey, wallet ? wallet->worldName : std::string()), int32_t{1});
    OnActiveQuickBuy();
}

// Works on the scene's own handles instead of the resolved parts, and changes visibility only;
// colour, price and whether a tap is accepted stay as the last status left them.
void QuickBuyManager::OnActiveQuickBuy() {
    for (const auto* buttons : {&quickBuyBtn, &quickBuyBtn_Angle}) {
        for (const auto& handle : *buttons) {
            SetActive(handle, true);
        }
    }
}

}  // namespace game
