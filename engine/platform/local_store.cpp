/*
 * Settles each purchase by asking the player in the engine's purchase dialog: Decide builds the
 * title and price, then approves or refuses when the answer comes.
 */
#include "engine/platform/local_store.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/platform/purchase_dialog.h"

namespace engine {

void LocalStore::Decide(const Product& product) {
    const std::weak_ptr<int> alive = m_alive;
    const std::string price =
        product.metadata.isoCurrencyCode + " " + FormatNumber(product.metadata.localizedPrice, "n2", m_engine.GetDevice().culture());
    const std::string title = product.metadata.localizedTitle.empty() ? product.definitionId : product.metadata.localizedTitle;
    const bool asked = PurchaseDialog::Ensure(m_engine).Ask(title, price, [this, alive](bool bought) {
        if (alive.expired()) return;
        if (bought) Approve();
        else Refuse(PurchaseFailureReason::UserCancelled);
    });
    // A false return means the dialog is already open and will not call back, so the refusal is
    // given here.
    if (!asked) Refuse(PurchaseFailureReason::ExistingPurchasePending);
}

}  // namespace engine
