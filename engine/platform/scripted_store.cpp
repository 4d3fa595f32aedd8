/*
 * Answers each purchase from a script by calling the base store's Approve or Refuse inside Decide.
 * A held purchase calls neither, so it stays in progress until Release approves it.
 */
#include "engine/platform/scripted_store.h"

namespace engine {

std::optional<StoreOutcome> ParseStoreOutcome(std::string_view word) {
    if (word == "approve") return StoreOutcome::Approve;
    if (word == "cancel") return StoreOutcome::Cancel;
    if (word == "fail") return StoreOutcome::Fail;
    if (word == "hold") return StoreOutcome::Hold;
    return std::nullopt;
}

void ScriptedStore::Decide(const Product&) {
    ++m_purchases;
    const StoreOutcome outcome = m_next.value_or(m_default);
    m_next.reset();
    switch (outcome) {
        case StoreOutcome::Approve: Approve(); break;
        case StoreOutcome::Cancel: Refuse(PurchaseFailureReason::UserCancelled); break;
        case StoreOutcome::Fail: Refuse(PurchaseFailureReason::PaymentDeclined); break;
        // While held, the base store fails other purchases with ExistingPurchasePending, or
        // ProductUnavailable if they cannot be bought.
        case StoreOutcome::Hold: m_holding = true; break;
    }
}

bool ScriptedStore::Release() {
    if (!m_holding) return false;
    m_holding = false;
    Approve();
    return true;
}

}  // namespace engine
