/*
 * Fills and toggles the deal's popup copies and side buttons from state held by the handler, which
 * this screen reads but does not change. The handler pushes price and goods through
 * OnUpdatePriceAmount() and OnUpdateData() when a deal loads, while Update() pulls the remaining
 * time each frame. Popup and buttons trade places: opening the popup hides the buttons and closing
 * it brings them back.
 */
#include "game/services/weekend_deals.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/countdown_text.h"
#include "game/common/message_names.h"
#include "game/common/money_text.h"
#include "game/common/object_paths.h"
#include "game/common/ui_handles.h"
#include "game/services/iap_script.h"
#include "game/services/weekend_deals_handler.h"

namespace game {
namespace {}  // namespace

// Looks the handler up by path until it is found, then answers from the stored handle; if that
// handle goes dead, the lookup runs again. Null when there is none, so callers check.
WeekendDealsHandler* WeekendDeals::Handler() {
    if (WeekendDealsHandler* handler = WeekendDealsHandlerObj.Get()) return handler;
    engine::SceneObject* object = FindObject(object_paths::WeekendDealsHandler);
    WeekendDealsHandler* handler = object ? object->GetComponent<WeekendDealsHandler>() : nullptr;
    if (handler) WeekendDealsHandlerObj = handler->GetHandle<WeekendDealsHandler>();
    return handler;
}

void WeekendDeals::ShowButtons(bool shown) {
    for (const SideButton& button : WeekendBtns) SetActive(button.object, shown);
}

void WeekendDeals::Start() {
    OnOpenWeekendDeal = false;
    for (const PopupCopy& copy : WeekendPanels) SetActive(copy.panel, false);
    ShowButtons(false);
    // A deal may have loaded before this screen existed, when the handler had no popup to fill;
    // hasData tells that the goods are there to be shown.
    if (WeekendDealsHandler* handler = Handler(); handler && handler->hasData) OnUpdateData();
}

void WeekendDeals::OnShowWeekendDeal() {
    for (const PopupCopy& copy : WeekendPanels) SetActive(copy.panel, true);
    ShowButtons(false);
    const WeekendDealsHandler* handler = Handler();
    // True only while a countdown runs, so Update() leaves the popup's timer texts alone when no
    // deal is on.
    OnOpenWeekendDeal = handler && handler->StartTime;
}

void WeekendDeals::OnCloseWeekendDeal() {
    for (const PopupCopy& copy : WeekendPanels) SetActive(copy.panel, false);
    ShowButtons(true);
    OnOpenWeekendDeal = false;
}

void WeekendDeals::OnHideButtons() { ShowButtons(false); }

void WeekendDeals::OnBuy() {
    if (const WeekendDealsHandler* handler = Handler()) GetBus().Send(messages::OnBuyWeekendDeal, engine::Payload(handler->bundleId));
}

void WeekendDeals::OnUpdatePriceAmount() {
    const WeekendDealsHandler* handler = Handler();
    std::string price;
    engine::SceneObject* timer = FindObject(object_paths::GameTimer);
    if (const IAP_Script* store = timer ? timer->GetComponent<IAP_Script>() : nullptr; store && handler) {
        // Ids and prices are paired by index, so the search stops at the end of the shorter list.
        for (size_t i = 0; i < store->WeekendDealIDs.size() && i < store->WeekendDealCurrency.size(); ++i) {
            if (store->WeekendDealIDs[i] == handler->bundleId) {
                price = store->WeekendDealCurrency[i];
                break;
            }
        }
    }
    for (const PopupCopy& copy : WeekendPanels) SetText(copy.price, "For Only " + price);
    ShowButtons(true);
}

void WeekendDeals::OnUpdateData() {
    const WeekendDealsHandler* handler = Handler();
    if (!handler) return;
    const engine::Culture& culture = GetDevice().culture();
    for (const PopupCopy& copy : WeekendPanels) {
        // The slot index fixes the kind of goods, in the order OnSuccessBuyDeals() grants them:
        // money, gold, multiplier, time-warp days. The same index reads the amount, name and icon.
        for (size_t j = 0; j < copy.slots.size(); ++j) {
            const Slot& slot = copy.slots[j];
            // Emptied first because only the multiplier writes over its icon.
            SetText(slot.iconText, "");
            const double amount = handler->DealsAmounts[j];
            const std::string plain = engine::FormatNumber(amount, "R", culture);
            std::string text;
            switch (j) {
                case 0: text = GEtNumberNoDecimal(amount); break;
                case 1: text = plain; break;
                case 2:
                    text = "x" + plain;
                    SetText(slot.iconText, text);
                    break;
                default: text = plain + " Days "; break;
            }
            if (engine::Image* icon = slot.icon.Get()) icon->SetPicture(handler->IconScript[j]);
            SetText(slot.label, text + " " + handler->DealsNames[j]);
            // An amount of zero means the deal lacks this item, and its slot is hidden.
            SetActive(slot.object, amount != 0.0);
        }
    }
}

std::string WeekendDeals::GEtNumberNoDecimal(double value) const {
    const engine::Culture& culture = GetDevice().culture();
    // Written as a negation so that NaN also takes this branch; infinity is caught by the second
    // test and never reaches the division.
    if (!(value > 999999.0) || !std::isfinite(value)) return engine::FormatNumber(value, "n0", culture);
    size_t k = 0;
    double power = 1.0;
    // Climbs by thousands while the next power still fits, and stops at the last name in the
    // table. For 2,500,000 it ends at power 1,000,000 and k = 2, so b is 2.5 and prints with two
    // decimals before PowerNames()[2].
    while (k + 1 < MoneyText::kPowerCount && power * 1000.0 <= value) {
        power *= 1000.0;
        ++k;
    }
    const double b = value / power;
    const std::string number = engine::FormatNumber(b, b == std::floor(b) ? "n0" : "n2", culture);
    return number + " " + std::string(MoneyText::PowerNames()[k]);
}

void WeekendDeals::Update() {
    const WeekendDealsHandler* handler = Handler();
    if (!handler) return;
    if (OnOpenWeekendDeal) {
        TimeCounter = handler->timerWeekend;
        const std::string text = CountdownText::TotalHours(TimeCounter);
        for (const PopupCopy& copy : WeekendPanels) SetText(copy.timer, text);
    }
    if (handler->StartTime) {
        const std::string text = CountdownText::TotalHours(handler->timerWeekend);
        for (const SideButton& button : WeekendBtns) SetText(button.countdown, text);
    }
}

}  // namespace game
