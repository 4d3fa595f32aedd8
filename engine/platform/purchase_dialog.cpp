/*
 * Shows one purchase question at a time and passes back yes or no. Ensure finds the dialog or
 * builds it as an inactive persistent object, Ask fills in the texts and shows it, and Finish
 * hides it and runs the stored callback. m_open guards both ends: it refuses a second question and
 * ignores a second answer.
 */
#include "engine/platform/purchase_dialog.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/platform/overlay_parts.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

using overlay::Element;
using overlay::Label;

Button& MakeButton(SceneObject& panel, std::string name, std::string caption, Vec2 anchor, Color face, std::function<void()> onClick) {
    SceneObject& o = Element(panel, std::move(name), anchor, {}, {220.0f, 72.0f});
    o.AddComponent<Image>(face, "rounded");
    Button& button = o.AddComponent<Button>();
    button.onClick().AddListener(std::move(onClick));
    SceneObject& label = o.AddChild("Label");
    label.AddComponent<RectTransform>().SetStretch();
    Label(label, std::move(caption), 30.0f).SetBold(true);
    return button;
}

}  // namespace

PurchaseDialog& PurchaseDialog::Ensure(Engine& engine) {
    if (SceneObject* existing = engine.FindPersistent(kObjectName)) {
        if (auto* dialog = existing->GetComponent<PurchaseDialog>()) return *dialog;
    }
    SceneObject& root = engine.persistentScene().CreateObject(kObjectName);
    root.SetActive(false);
    root.AddComponent<Canvas>(Canvas::kLandscapeSize, kSortOrder);
    auto& dialog = root.AddComponent<PurchaseDialog>();
    // Build needs the Canvas to be on the root already, since it takes a handle to it unchecked.
    dialog.Build();
    return dialog;
}

void PurchaseDialog::Build() {
    SceneObject& root = gameObject();
    m_canvas = root.GetComponent<Canvas>()->GetHandle<Canvas>();

    SceneObject& backdrop = root.AddChild("Backdrop");
    backdrop.AddComponent<RectTransform>().SetStretch();
    backdrop.AddComponent<Image>(Color(0.0f, 0.0f, 0.0f, 0.7f));  // catches every click below it

    SceneObject& panel = Element(root, "Panel", {0.5f, 0.5f}, {}, {620.0f, 420.0f});
    panel.AddComponent<Image>(Color(0.13f, 0.12f, 0.18f, 1.0f), "rounded");
    Label(Element(panel, "Title", {0.5f, 0.15f}, {}, {560.0f, 60.0f}), "Confirm purchase", 38.0f).SetBold(true);
    m_product = Label(Element(panel, "Product", {0.5f, 0.36f}, {}, {560.0f, 56.0f}), "", 30.0f).GetHandle<Text>();
    Text& price = Label(Element(panel, "Price", {0.5f, 0.54f}, {}, {560.0f, 56.0f}), "", 36.0f);
    price.SetColor(Color::FromHex("#F5C542"));
    m_price = price.GetHandle<Text>();

    // A handle instead of a plain pointer lets a click that comes after the dialog is destroyed do
    // nothing.
    const Handle<PurchaseDialog> self = GetHandle<PurchaseDialog>();
    // Anchors 0.27 and 0.73 on a panel 620 wide put the buttons 285.2 apart, more than their 220
    // width, so they do not overlap.
    MakeButton(panel, "CancelButton", "Cancel", {0.27f, 0.82f}, Color(1.0f, 1.0f, 1.0f, 0.15f), [self] {
        if (PurchaseDialog* d = self.Get()) d->Cancel();
    }).SetCancels(true);
    (void)MakeButton(panel, "BuyButton", "Buy", {0.73f, 0.82f}, Color::FromHex("#2E9E4F"), [self] {
        if (PurchaseDialog* d = self.Get()) d->Buy();
    });
}

bool PurchaseDialog::Ask(const std::string& product, const std::string& price, Answered answered) {
    // The open question keeps its texts and callback; the refused one is never answered, so
    // callers must act on false.
    if (m_open) return false;
    m_open = true;
    m_answered = std::move(answered);
    if (Text* t = m_product.Get()) t->SetText(product);
    if (Text* t = m_price.Get()) t->SetText(price);
    if (Canvas* canvas = m_canvas.Get()) {
        const ScreenSize screen = gameObject().GetEngine().GetDevice().screen();
        // Chosen at each opening from the current screen: 1080 by 1920 takes the portrait size, a
        // square screen the landscape one.
        canvas->SetReferenceSize(screen.width >= screen.height ? Canvas::kLandscapeSize : Canvas::kPortraitSize);
    }
    gameObject().SetActive(true);
    return true;
}

void PurchaseDialog::Finish(bool bought) {
    if (!m_open) return;
    m_open = false;
    // The state is closed and the dialog hidden before the callback runs, so the callback may ask
    // a new question without it being refused or hidden afterwards.
    Answered answered = std::move(m_answered);
    m_answered = nullptr;
    gameObject().SetActive(false);
    if (answered) answered(bought);
}

}  // namespace engine
