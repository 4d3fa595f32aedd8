/*
 * Builds the Godfathers screen: a main window and six dialogs over it, once per orientation, all
 * driven by one InvestorManager. BuildInvestorsScreen creates that manager first, because the
 * buttons made in BuildCopy capture its handle. Each BuildCopy then returns the elements of its
 * copy, and these are stored in the manager as handles, in paired fields or in lists with
 * landscape first. From then on clicks go to the manager, which shows dialogs and writes texts;
 * two plain notices close themselves through Dismiss.
 */
#include "scenes/investors_screen.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/common/message_names.h"
#include "game/economy/money_manager.h"
#include "game/progression/investor_manager.h"
#include "scenes/screen_frame.h"
#include "scenes/ui_kit/labelled_button.h"
#include "scenes/ui_kit/layout.h"
#include "scenes/ui_kit/popup.h"
#include "scenes/ui_kit/widgets.h"

namespace scenes {
namespace {

namespace kit = ui_kit;
using engine::Vec2;
using Ledger = engine::Handle<game::InvestorManager>;

// Lower than the 42 of the info popups, which open on top of this screen.
constexpr int kScreenSortOrder = 20;

// The scene's own texts of the popups whose words the ledger does not write.
constexpr const char* kNoInvestorText =
    "No Godfathers want to join you yet, Boss. Keep earning: the bigger your empire grows, the more of them come knocking.";
constexpr const char* kDiamondClaimText =
    "Pay Diamonds and the Godfathers join you at once. Your businesses, managers and upgrades stay as they are.";

// Reads the price from the ledger's constant, so the caption follows a change of price. The cast
// makes it a whole number without decimals.
std::string DiamondChoiceCaption() {
    return "\U0001F48E " + std::to_string(static_cast<int>(game::InvestorManager::kDiamondClaimPrice)) + " Diamonds";
}
constexpr const char* kNotEnoughText = "Not enough Diamonds, Boss! Get more in the shop.";
// What a reset claim pays: every level of every business earns the bonus per Godfather, as a
// share of a dollar, for each Godfather held.
constexpr const char* kScreenInfo =
    "Godfathers join as your empire's lifetime earnings grow. Claim them with a reset and start over stronger: "
    "for each Godfather you hold, every level of every business earns the bonus below, as a share of a dollar, "
    "more each cycle (at 2%, $0.02).";

// `window` is the screen's main window and `dialog` the inner window of the dialogs over it. The
// other text sizes and line heights are multiples of `font`, so changing it alters the layout as
// well.
struct CopyMetrics {
    Vec2 window;
    Vec2 dialog;
    float font;
};
// The dialogs are nearly full here. The claim choice stacks 41.6 + 168 + 72 + 56 with three gaps
// of 14, 379.6 in all, and has 420 - 2 * 20 = 380 inside its padding. A larger font or one more
// line needs a taller dialog.
constexpr CopyMetrics kLandscape{{900.0f, 600.0f}, {760.0f, 420.0f}, 26.0f};
constexpr CopyMetrics kPortrait{{680.0f, 900.0f}, {640.0f, 560.0f}, 30.0f};

// Runs a ledger method that takes no arguments. Once the ledger is gone the handle gives null and
// the click does nothing.
void Call(const Ledger& ledger, void (game::InvestorManager::*method)()) {
    if (game::InvestorManager* m = ledger.Get()) (m->*method)();
}

// A dialog over a dim backdrop: child 0 the dialog's frame with its header glyph in a band
// along its top, child 1 the window (named as the ledger looks for it) below that band, with
// its contents stacked top to bottom. The frame starts under the screen's title, so neither
// the glyph nor the frame sits on it.
struct Dialog {
    // A reference to the object in the scene. BuildCopy can therefore keep its address after the
    // Dialog itself has gone out of scope.
    engine::SceneObject& object;
    engine::SceneObject& window;
};

// Counted twice in MakeDialog: it makes the frame taller than the window and moves the window down
// by as much, so both end at the same lower edge.
constexpr float kHeaderBand = 88.0f;
// The screen window's title band (the popup's title and its margins), and a gap below it.
constexpr float kScreenTitleBand = 88.0f;

// `top` is the distance from the parent's top to the frame. A landscape dialog of 420 gets a frame
// of 508 starting there, and its window starts 88 further down. The header is made before the
// window to keep the child order described above.
Dialog MakeDialog(engine::SceneObject& parent, const std::string& name, const std::string& windowName, Vec2 size, const std::string& glyph,
                  float top) {
    engine::SceneObject& object = kit::MakeStretched(parent, name);
    object.AddComponent<engine::Image>(kit::palette::Dim);
    const Vec2 frameSize{size.x, size.y + kHeaderBand};
    engine::Image& frame = kit::MakePanel(object, "Header", frameSize, kit::palette::Panel);
    frame.SetCornerRadius(16.0f);
    kit::RectOf(frame.gameObject()).Place({0.5f, 0.0f}, {0.0f, top}, frameSize);
    engine::Text& header = kit::MakeText(frame.gameObject(), "Glyph", glyph, {kHeaderBand, kHeaderBand}, 56.0f);
    // Takes up 4 to 84 of the band of 88, which leaves the same margin above and below the glyph.
    kit::RectOf(header.gameObject()).Place({0.5f, 0.0f}, {0.0f, 4.0f}, {kHeaderBand, kHeaderBand - 8.0f});
    engine::Image& face = kit::MakePanel(object, windowName, size, kit::palette::Panel);
    kit::RectOf(face.gameObject()).Place({0.5f, 0.0f}, {0.0f, top + kHeaderBand}, size);
    auto& column = face.gameObject().AddComponent<engine::LayoutGroup>(engine::LayoutKind::Vertical);
    column.SetSpacing(14.0f);
    column.SetPadding(engine::Insets::All(20.0f));
    column.SetChildAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    // Dialogs start hidden. The handles kept by the ledger are what they are shown through later.
    object.SetActive(false);
    return {object, face.gameObject()};
}

// The box is fixed: text wraps first and then shrinks to fit, so texts written later by the ledger
// cannot push the other lines of the column apart.
engine::Text& DialogText(engine::SceneObject& window, const std::string& name, const std::string& text, Vec2 size, float font) {
    engine::Text& label = kit::MakeText(window, name, text, size, font);
    label.SetWrap(engine::TextWrap::Wrap);
    label.SetBestFit(true);
    return label;
}

// The button keeps `onClick` long after the build has returned, so it must capture handles or
// values and not references to locals.
kit::LabelledButton DialogButton(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                                 std::function<void()> onClick, Vec2 size = {260.0f, 64.0f}) {
    kit::LabelledButton button = kit::MakeLabelledButton(parent, name, caption, size);
    button.button.onClick().AddListener(std::move(onClick));
    return button;
}

// Hides a dialog with the interface click, for the dialogs the ledger never closes itself.
std::function<void()> Dismiss(engine::SceneObject& dialog) {
    // Held as a handle, since the click may come after the dialog has been destroyed; the engine
    // and its bus are reached through the dialog, so it is checked first.
    const auto handle = dialog.GetHandle();
    return [handle] {
        engine::SceneObject* d = handle.Get();
        if (!d) return;
        d->SetActive(false);
        d->GetEngine().GetBus().Send(game::messages::PopButton, engine::Payload(1));
    };
}

// What one copy hands back to BuildInvestorsScreen. The plain pointers are turned into handles
// there; offerParts holds handles from the start.
struct ScreenParts {
    engine::Text* balance = nullptr;
    engine::Text* pending = nullptr;
    engine::Text* bonus = nullptr;
    engine::SceneObject* noInvestor = nullptr;
    engine::SceneObject* choice = nullptr;
    engine::SceneObject* diamonds = nullptr;
    engine::Text* price = nullptr;
    engine::SceneObject* notEnough = nullptr;
    engine::SceneObject* offer = nullptr;
    engine::SceneObject* claimed = nullptr;
    engine::Text* choiceText = nullptr;
    engine::Text* claimedText = nullptr;
    game::InvestorManager::OfferParts offerParts;
};

// Returns the value, which shows "0" until the ledger writes it. Caption, gap and value have to
// fit the row: 492 + 12 + 287 = 791 of 820 in landscape, 360 + 12 + 210 = 582 of 600 in portrait.
engine::Text& AmountLine(engine::SceneObject& body, const std::string& name, const std::string& caption, float width, float font) {
    engine::SceneObject& row = kit::MakeRow(body, name, {width, font * 1.8f}, kit::LayoutOptions{12.0f});
    engine::Text& label = kit::MakeText(row, "Caption", caption, {width * 0.6f, font * 1.6f}, font);
    label.SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    engine::Text& value = kit::MakeText(row, "Value", "0", {width * 0.35f, font * 1.6f}, font);
    value.SetAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
    value.SetColor(kit::palette::Accent);
    value.SetBold(true);
    value.SetBestFit(true);
    return value;
}

// Makes the main window and then the dialogs, all under the copy's panel. The dialogs are named
// with the "Port" suffix in portrait, but the windows inside them keep one name in both copies,
// because the ledger finds them by it.
ScreenParts BuildCopy(const ScreenFrame& frame, const ScreenCopy& copy, const CopyMetrics& m, const Ledger& ledger) {
    ScreenParts parts;
    const std::string port = copy.portrait ? "Port" : "";
    kit::Popup window = kit::MakePopup(copy.panel, "Window", "Godfathers", m.window, kit::PopupStart::Shown);
    // The popup's own listeners are removed so that its close button closes the screen's frame and
    // not just this window.
    window.close.button.onClick().RemoveAllListeners();
    window.close.button.onClick().AddListener(CloseScreen(frame));
    const float width = m.window.x - 80.0f;
    parts.balance = &AmountLine(window.body, "Balance", "\U0001F3A9 Godfathers", width, m.font);
    parts.bonus = &AmountLine(window.body, "Bonus", "Bonus per Godfather", width, m.font);
    parts.pending = &AmountLine(window.body, "Pending", "Ready to join you", width, m.font);
    DialogText(window.body, "Info", kScreenInfo, {width, m.font * 5.0f}, m.font * 0.8f);
    DialogButton(window.body, "ClaimBtn", "Claim Godfathers", [ledger] { Call(ledger, &game::InvestorManager::OnClaimInvestors); },
                 {340.0f, 72.0f});

    // 720 by 168 in landscape and 600 by 224 in portrait: the dialog's width without its side
    // paddings, and 40% of its height.
    const Vec2 textSize{m.dialog.x - 40.0f, m.dialog.y * 0.4f};
    // The main window is centred, so its upper edge is half the leftover height. For a landscape
    // copy 720 high, (720 - 600) / 2 + 88 = 148; the dialog's frame then ends at 148 + 508 = 656,
    // just inside the window's end at 660.
    const float top = (copy.size.y - m.window.y) / 2.0f + kScreenTitleBand;

    Dialog none = MakeDialog(copy.panel, "NoInvestor" + port, "Window", m.dialog, "\U0001F937", top);
    DialogText(none.window, "Text", kNoInvestorText, textSize, m.font);
    DialogButton(none.window, "OkBtn", "OK", Dismiss(none.object)).button.SetCancels(true);
    parts.noInvestor = &none.object;

    Dialog choice = MakeDialog(copy.panel, "ClaimChoice" + port, "Info", m.dialog, "\U0001F3A9", top);
    DialogText(choice.window, "Title", "Claim your Godfathers", {textSize.x, m.font * 1.6f}, m.font * 1.2f).SetBold(true);
    parts.choiceText = &DialogText(choice.window, "EnjoyText", "", textSize, m.font * 0.85f);
    // Two buttons of the default 260 with a gap of 20 take 540, which fits the 720 of landscape
    // and the 600 of portrait.
    engine::SceneObject& answers = kit::MakeRow(choice.window, "Buttons", {textSize.x, 72.0f}, kit::LayoutOptions{20.0f});
    DialogButton(answers, "ResetBtn", "Reset", [ledger] { Call(ledger, &game::InvestorManager::OnShowWatchAdsClaim); });
    DialogButton(answers, "DiamondsBtn", DiamondChoiceCaption(),
                 [ledger] { Call(ledger, &game::InvestorManager::OnClaimPopupNoReset_Chips); });
    DialogButton(choice.window, "CloseBtn", "Not now", [ledger] { Call(ledger, &game::InvestorManager::OnCloseClaimPopup); },
                 {200.0f, 56.0f})
        .button.SetCancels(true);
    parts.choice = &choice.object;

    Dialog diamonds = MakeDialog(copy.panel, "ClaimWithDiamonds" + port, "Window", m.dialog, "\U0001F48E", top);
    DialogText(diamonds.window, "Text", kDiamondClaimText, textSize, m.font);
    engine::Text& price = DialogText(diamonds.window, "Price", "", {textSize.x, m.font * 1.6f}, m.font);
    price.SetBold(true);
    price.SetColor(kit::palette::Accent);
    engine::SceneObject& yesNo = kit::MakeRow(diamonds.window, "Buttons", {textSize.x, 72.0f}, kit::LayoutOptions{20.0f});
    // The confirmation takes its answer as a string, which Call cannot pass on, so these two
    // buttons look the ledger up themselves.
    DialogButton(yesNo, "YesBtn", "Yes", [ledger] {
        if (game::InvestorManager* investors = ledger.Get()) investors->OnClaimInvestorsConfirmation("yes");
    });
    DialogButton(yesNo, "NoBtn", "No", [ledger] {
        if (game::InvestorManager* investors = ledger.Get()) investors->OnClaimInvestorsConfirmation("no");
    });
    DialogButton(diamonds.window, "CloseBtn", "Close", [ledger] { Call(ledger, &game::InvestorManager::OnCloseClaimWithChipsPopup); },
                 {200.0f, 56.0f})
        .button.SetCancels(true);
    parts.diamonds = &diamonds.object;
    parts.price = &price;

    Dialog notEnough = MakeDialog(copy.panel, "NotEnoughDiamonds" + port, "Window", m.dialog, "\U0001F48E", top);
    DialogText(notEnough.window, "Text", kNotEnoughText, textSize, m.font);
    DialogButton(notEnough.window, "OkBtn", "OK", Dismiss(notEnough.object)).button.SetCancels(true);
    parts.notEnough = &notEnough.object;

    // The ledger wires the offer's watch, claim and close buttons itself.
    Dialog offer = MakeDialog(copy.panel, "ClaimAdsOffer" + port, "InvestorsYesNoBg", m.dialog, "\U0001F3AC", top);
    // Made before the title, so it stands above it in the column.
    engine::Text& offerText = DialogText(offer.window, "GodfatherGet", "", textSize, m.font);
    DialogText(offer.window, "Title", "More Godfathers for a video", {textSize.x, m.font * 1.4f}, m.font * 0.8f);
    const kit::LabelledButton watch = kit::MakeLabelledButton(offer.window, "WatchBtn", "Watch Ad", {300.0f, 64.0f});
    const kit::LabelledButton claim = kit::MakeLabelledButton(offer.window, "ClaimBtn", "Claim and reset", {300.0f, 64.0f});
    const kit::LabelledButton close = kit::MakeLabelledButton(offer.window, "CloseBtn", "Close", {200.0f, 56.0f});
    close.button.SetCancels(true);
    parts.offer = &offer.object;
    // The order must match the fields of OfferParts: watch, claim, close, then the watch label and
    // the offer text. The three buttons share one type, so a swap would compile and wire the wrong
    // button.
    parts.offerParts = {watch.button.GetHandle<engine::Button>(), claim.button.GetHandle<engine::Button>(),
                        close.button.GetHandle<engine::Button>(), watch.label.GetHandle<engine::Text>(),
                        offerText.GetHandle<engine::Text>()};

    Dialog claimed = MakeDialog(copy.panel, "ClaimedGodfathers" + port, "InvestorsYesNoBg", m.dialog, "\U0001F389", top);
    // This dialog gets one text and no button. The text is empty until the ledger writes it.
    parts.claimedText = &DialogText(claimed.window, "GodfatherGet", "", textSize, m.font * 1.2f);
    parts.claimedText->SetBold(true);
    parts.claimed = &claimed.object;
    return parts;
}

}  // namespace

// The wallet in `parts` has to exist already, since its handle is given to the ledger here.
// `parts.investors` is filled for those who build on this screen afterwards.
void BuildInvestorsScreen(engine::Scene& scene, WorldParts& parts) {
    auto& ledger = parts.managers.AddChild("InvestorManager").AddComponent<game::InvestorManager>();
    parts.investors = &ledger;
    ledger.MoneyManagerObj = parts.wallet.GetHandle<game::MoneyManager>();
    // Taken before the copies are built, because their listeners capture it.
    const Ledger handle = ledger.GetHandle<game::InvestorManager>();

    const ScreenFrame frame = MakeScreenFrame(scene, "InvestorsScreen", "InvestorsPanel", kScreenSortOrder);
    const ScreenParts land = BuildCopy(frame, frame.landscape, kLandscape, handle);
    const ScreenParts port = BuildCopy(frame, frame.portrait, kPortrait, handle);

    // The amounts and the first notice have a separate field per orientation, the portrait one
    // ending in "Port". Each pair needs both lines, or one copy would keep its starting text.
    ledger.TotalAngelText = land.balance->GetHandle<engine::Text>();
    ledger.TotalAngelTextPort = port.balance->GetHandle<engine::Text>();
    ledger.TotalAngelToClaimText = land.pending->GetHandle<engine::Text>();
    ledger.TotalAngelToClaimTextPort = port.pending->GetHandle<engine::Text>();
    ledger.TotalAngelbonusPercent = land.bonus->GetHandle<engine::Text>();
    ledger.TotalAngelbonusPercentPort = port.bonus->GetHandle<engine::Text>();
    ledger.popNoInvestor = land.noInvestor->GetHandle();
    ledger.popNoInvestorPort = port.noInvestor->GetHandle();
    // Landscape first, so in each of these lists index 0 is the landscape copy and index 1 the
    // portrait one. A list filled in another order would mix the parts of the two copies.
    for (const ScreenParts* copy : {&land, &port}) {
        ledger.ClaimChipsPopup.push_back(copy->choice->GetHandle());
        ledger.ClaimWithChipsPopup.push_back(copy->diamonds->GetHandle());
        ledger.noresetPriceText.push_back(copy->price->GetHandle<engine::Text>());
        ledger.OnShowNotEnoughGold.push_back(copy->notEnough->GetHandle());
        ledger.ClaimAdsPopup.push_back(copy->offer->GetHandle());
        ledger.ClaimAdsPopupGet.push_back(copy->claimed->GetHandle());
        ledger.offerParts.push_back(copy->offerParts);
        ledger.claimChoiceText.push_back(copy->choiceText->GetHandle<engine::Text>());
        ledger.claimedText.push_back(copy->claimedText->GetHandle<engine::Text>());
    }
}

}  // namespace scenes
