/*
 * Keeps one world's investor ledger and runs the claims made against it. Lifetime earnings less
 * the claimed total give the pending count, which recounts refresh; claims and spending arrive as
 * bus messages that update the totals and save them under keys ending in the world name. A claim
 * is opened by one handler and settled by another, with noresetClaim, noresetGoldAmount,
 * NumAngelGetAds and m_videoClaimInHand carrying the choice between them. Its answer runs through
 * Confirm into ClaimYes, which either charges diamonds or pays out and resets the run. The balance
 * text is redrawn by polling.
 */
#include "game/progression/investor_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "game/common/finite_amount.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/ui_handles.h"
#include "game/economy/money_manager.h"
#include "game/progression/investor_count.h"
#include "game/progression/upgrade_messages.h"
#include "game/services/ad_manager_script.h"
#include "game/services/ad_messages.h"

namespace game {
namespace {

constexpr std::string_view kTotalAngel = save_keys::TotalAngel_;
constexpr std::string_view kTotalAngelClaim = save_keys::TotalAngelClaim_;
constexpr std::string_view kTotalAngelSacrifice = save_keys::TotalAngelSacrifice_;
constexpr std::string_view kBonusPerAngel = save_keys::BonusPerAngel;
constexpr std::string_view kTotalReset = save_keys::TotalReset;
// The all-businesses milestone counts a reset starts again; the paid diamonds stay.
constexpr std::string_view kGoldUnlockKeys[] = {save_keys::GoldUnlock_, save_keys::GoldUnlock_DoubleSpeed_,
                                                save_keys::GoldUnlock_Multiplier_};

constexpr std::string_view kOnClaimWithNoReset = "OnClaimWithNoReset";
constexpr std::string_view kOnRestUpgradesAngel = "OnRestUpgradesAngel";
constexpr std::string_view kOnRestUpgradesCash = "OnRestUpgradesCash";

constexpr int kInvestorsBadge = 2;
constexpr int kClickSound = 1;
constexpr int kRefusedSound = 2;
constexpr float kFirstRecountDelay = 1.0f;
constexpr float kBalanceRedrawSeconds = 0.5f;
constexpr float kClaimedNoticeSeconds = 5.0f;
constexpr double kDeveloperAdd = 100.0;

void SetActiveAll(const std::vector<engine::Handle<engine::SceneObject>>& copies, bool active) {
    for (const auto& copy : copies) SetActive(copy, active);
}

void SetTextAll(const std::vector<engine::Handle<engine::Text>>& copies, const std::string& value) {
    for (const auto& copy : copies) SetText(copy, value);
}

// The rewarded videos of "Managers/AdManager"; a scene without them has none to offer.
AdManagerScript* Ads(const engine::Component& asker) {
    engine::SceneObject* object = asker.FindObject(object_paths::AdManager);
    return object ? object->GetComponent<AdManagerScript>() : nullptr;
}

}  // namespace

// The world name is appended without a separator, so it must be set before a ledger key is built.
// Without a wallet the name is empty and the key is the bare prefix.
std::string InvestorManager::Key(std::string_view prefix) const { return std::string(prefix) + nameWorld; }

// Number formatting is borrowed from the wallet, so without one the amount is left blank inside
// the sentence around it.
std::string InvestorManager::WholeText(double value) const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->GetStringForValueTemp(value) : std::string();
}

// Zero without a wallet makes the earned count 0, and Claimable then yields 0 as well, so nothing
// can be claimed.
double InvestorManager::LifetimeEarnings() const {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    return wallet ? wallet->lifeTimeEarnings : 0.0;
}

// The order matters: the world name comes first because LoadLedger builds its keys from it, and
// the ledger is loaded before the pending count and the bonus text that depend on it.
void InvestorManager::OnEnable() {
    const MoneyManager* wallet = MoneyManagerObj.Get();
    nameWorld = wallet ? wallet->worldName : std::string();
    HideAllPopups();
    WireOfferButtons();

    Listen(messages::OnCheckInvestors, &InvestorManager::OnCheckInvestors);
    Listen(messages::OnIncrementAngel, &InvestorManager::OnIncrementAngel);
    Listen(messages::OnDicrementAngel, &InvestorManager::OnDicrementAngel);
    Listen(upgrade_messages::OnUpgradePerBonus, &InvestorManager::OnUpgradePerBonus);
    Listen(kOnClaimWithNoReset, &InvestorManager::OnClaimWithNoReset);
    Listen(ad_messages::OnDoneWatchAdsGodFather, &InvestorManager::OnDoneWatchAdsGodFather);
    Listen(messages::OnAdUpdate, &InvestorManager::OnAdUpdate);

    LoadLedger();
    // No badge and no text at the start; the recount a second later draws them.
    numAngelInvestor = InvestorCount::Claimable(LifetimeEarnings(), totalclaimAngle);
    // The pending count was set just above to what is claimable now. The delayed recount compares
    // against it, so the badge lights only if the claimable count has grown in the meantime, not
    // merely because the world was opened.
    GetBus().Send(messages::OnCheckInvestors, engine::Payload(0.0), kFirstRecountDelay);
    StartRoutine(BalanceRoutine());
    DrawBonus();
}

// Drops a video claim still waiting for its reply, so one that arrives after the component was
// switched off and on again pays nothing.
void InvestorManager::OnDisable() { m_videoClaimInHand = false; }

void InvestorManager::LoadLedger() {
    engine::SaveStore& store = GetStore();
    // The value already in the field is the default: it is written to the store when the key is
    // absent and replaced when it is present. That is why each field is assigned just before its
    // call; a second enable would otherwise save the previous world's number as the new world's
    // default.
    auto loadOrSave = [&store](const std::string& key, auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        if (store.Exists(key)) {
            field = store.Load(key, Field{});
        } else {
            store.Save(key, field);
        }
    };
    // The claimed total is only read here, so a new world has no such key until investors are
    // first added or spent.
    totalclaimAngle = store.Load(Key(kTotalAngelClaim), 0.0);
    TotalAngel = 0.0;
    loadOrSave(Key(kTotalAngel), TotalAngel);
    TotalAngelSacrifice = 0.0;
    loadOrSave(Key(kTotalAngelSacrifice), TotalAngelSacrifice);
    TotalReset = 0;
    loadOrSave(Key(kTotalReset), TotalReset);
    // This is a percentage per investor, so 2.0 means each one adds 0.02 to a payout. ResetTheRun
    // returns to the same figure, and the two must agree for a reset world to match a new one.
    numAngelInvestorEffectiveness = 2.0;
    loadOrSave(Key(kBonusPerAngel), numAngelInvestorEffectiveness);
    // A save from before amounts were kept finite may hold "inf"; the counts are held finite.
    totalclaimAngle = FiniteAmount::Held(totalclaimAngle, 0.0);
    // The corrected values stay in memory; the store keeps the old ones until the next change to
    // the ledger saves over them.
    TotalAngel = FiniteAmount::Held(TotalAngel, 0.0);
    TotalAngelSacrifice = FiniteAmount::Held(TotalAngelSacrifice, 0.0);
}

void InvestorManager::HideAllPopups() {
    SetActive(popNoInvestor, false);
    SetActive(popNoInvestorPort, false);
    SetActiveAll(ClaimChipsPopup, false);
    SetActiveAll(ClaimWithChipsPopup, false);
    SetActiveAll(OnShowNotEnoughGold, false);
    SetActiveAll(ClaimAdsPopup, false);
    SetActiveAll(ClaimAdsPopupGet, false);
}

void InvestorManager::WireOfferButtons() {
    // OnEnable can run more than once, while listeners stay on the buttons. Without this guard a
    // second enable would make one tap act twice.
    if (m_offerWired) return;
    m_offerWired = true;
    const auto self = GetHandle<InvestorManager>();
    for (const OfferParts& offer : offerParts) {
        if (engine::Button* watch = offer.watch.Get()) {
            watch->onClick().AddListener([self] {
                if (InvestorManager* m = self.Get()) m->WatchAds();
            });
        }
        // Turning the video down is still a claim: it takes the pending investors without the
        // bonus. If the diamond confirmation set noresetClaim earlier and nothing has cleared it,
        // this answer settles that kind of claim.
        if (engine::Button* claim = offer.claim.Get()) {
            claim->onClick().AddListener([self] {
                if (InvestorManager* m = self.Get()) m->OnClaimInvestorsConfirmation("yes");
            });
        }
        if (engine::Button* close = offer.close.Get()) {
            close->onClick().AddListener([self] {
                if (InvestorManager* m = self.Get()) SetActiveAll(m->ClaimAdsPopup, false);
            });
        }
    }
}

// Lifetime earnings of 4e15 make 150 × 2 = 300 investors. With 100 claimed, 200 are pending, and
// the badge lights if fewer than 200 were shown before. With 250 claimed, 50 are pending and the
// badge stays unlit, because 50 does not pass 250.
void InvestorManager::OnCheckInvestors() {
    TotalAngelSacrifice = GetStore().Load(Key(kTotalAngelSacrifice), 0.0);
    const InvestorCount::Recount recount = InvestorCount::Recounted(LifetimeEarnings(), totalclaimAngle, numAngelInvestor);
    // The old count has to reach Recounted before it is overwritten here, or no recount could ever
    // exceed what was shown.
    numAngelInvestor = recount.pending;
    if (recount.lightBadge) GetBus().Send(messages::OnTriggerMenuNotifyOn, engine::Payload(kInvestorsBadge));
    DrawPending();
}

void InvestorManager::OnIncrementAngel(double amount) {
    // The pending count is left to the next recount; a claim zeroes it itself.
    if (!FiniteAmount::Accept(amount, messages::OnIncrementAngel)) return;
    engine::SaveStore& store = GetStore();
    // The claimed total starts from its saved value, the balance from the field in memory. Both
    // rise by the same amount and are saved at once, so a reload right after a claim does not
    // offer the same investors again.
    totalclaimAngle = FiniteAmount::Add(FiniteAmount::Held(store.Load(Key(kTotalAngelClaim), 0.0), 0.0), amount);
    TotalAngel = FiniteAmount::Add(TotalAngel, amount);
    store.Save(Key(kTotalAngelClaim), totalclaimAngle);
    store.Save(Key(kTotalAngel), TotalAngel);
}

void InvestorManager::OnDicrementAngel(double amount) {
    // The senders test affordability; spending has no floor here.
    if (!FiniteAmount::Accept(amount, messages::OnDicrementAngel)) return;
    // One spend moves all three totals by the same amount: with a balance of 100 and 10 already
    // spent, an amount of 30 leaves 70 and 40, and the claimed total drops by 30. They are saved
    // together so that a reload finds them in step.
    TotalAngel = FiniteAmount::Add(TotalAngel, -amount);
    totalclaimAngle = FiniteAmount::Add(totalclaimAngle, -amount);
    TotalAngelSacrifice = FiniteAmount::Add(TotalAngelSacrifice, amount);
    engine::SaveStore& store = GetStore();
    store.Save(Key(kTotalAngel), TotalAngel);
    store.Save(Key(kTotalAngelClaim), totalclaimAngle);
    store.Save(Key(kTotalAngelSacrifice), TotalAngelSacrifice);
}

// The bonus is added in percentage points rather than multiplied: 2.0 plus a bonus of 1 becomes
// 3.0. It lasts until ResetTheRun puts the figure back.
void InvestorManager::OnUpgradePerBonus(double bonus) {
    numAngelInvestorEffectiveness += bonus;
    GetStore().Save(Key(kBonusPerAngel), numAngelInvestorEffectiveness);
    DrawBonus();
}

void InvestorManager::OnClaimInvestors() {
    // This path leads to a claim with a reset. A diamond choice left over from an earlier window
    // would make ClaimYes charge diamonds instead.
    noresetClaim = false;
    if (std::floor(numAngelInvestor) > 0.0) {
        Click(kClickSound);
        Tap("ClaimInvestorBtn");
        SetActiveAll(ClaimChipsPopup, true);
        SetTextAll(claimChoiceText, "You have " + WholeText(numAngelInvestor) +
                                        " Godfathers waiting to join and boost your profits!To claim them you will need to reset your "
                                        "progress or use your Diamonds. Choose wisely!");
        Click(kClickSound);
        return;
    }
    Click(kRefusedSound);
    SetActive(popNoInvestor, true);
    SetActive(popNoInvestorPort, true);
}

void InvestorManager::OnShowWatchAdsClaim() {
    // The bonus is fixed when the offer opens and held until ClaimYes, so the number the player
    // was shown is the one paid even if a recount changes the pending count during the video. A
    // pending count of 50 gives slightly more than 10, because the share is a float widened to
    // double.
    NumAngelGetAds = InvestorCount::VideoBonus(numAngelInvestor);
    // Written as a negated comparison so that NaN also counts as no bonus. With nothing to offer,
    // the claim goes ahead without a video.
    if (!(NumAngelGetAds > 0.0)) {
        OnClaimInvestorsConfirmation("yes");
        return;
    }
    SetActiveAll(ClaimAdsPopup, true);
    const std::string offer = "Get " + WholeText(NumAngelGetAds) + " more Godfathers by Watching a quick Ad Now!";
    for (const OfferParts& copy : offerParts) SetText(copy.text, offer);
    // The offer opens with the availability of now, not of the last announcement.
    OnAdUpdate();
}

void InvestorManager::WatchAds() {
    SetActiveAll(ClaimChipsPopup, false);
    // Set before the video is requested, because a reply that came from within the call would
    // otherwise be turned away as stray.
    m_videoClaimInHand = true;
    if (AdManagerScript* ads = Ads(*this)) {
        ads->OnWatchAd("WatchAdsGodFather");
    } else {
        engine::Log::Warning("no rewarded videos in this scene for WatchAdsGodFather");
    }
    SetActiveAll(ClaimAdsPopup, false);
}

void InvestorManager::OnDoneWatchAdsGodFather() {
    // A reply with no video claim in hand (a stale or stray one) pays nothing.
    if (!m_videoClaimInHand) {
        engine::Log::Info("OnDoneWatchAdsGodFather without a video claim in hand");
        return;
    }
    SetActiveAll(ClaimAdsPopup, false);
    // Confirm closes the other claim windows but not this one, so the notice stays up until its
    // own routine hides it.
    SetActiveAll(ClaimAdsPopupGet, true);
    // The sum must be put into words before Confirm runs, since ClaimYes sets both numbers to
    // zero.
    SetTextAll(claimedText, "You Claimed " + WholeText(numAngelInvestor + NumAngelGetAds) + " more Godfathers");
    // Confirm also clears the claim in hand, so a second reply for the same video stops at the
    // test above.
    Confirm("yes", VideoBonus::Included);
    StartRoutine(HideClaimedNotice());
}

engine::Routine InvestorManager::HideClaimedNotice() {
    co_await engine::WaitSeconds{kClaimedNoticeSeconds};
    engine::Log::Info("OnHideGetMoreGodFather");
    SetActiveAll(ClaimAdsPopupGet, false);
}

// Goes over the bus instead of calling the handler directly, so this button takes the same route
// as a claim bought from the diamond-upgrade list, with its own fixed price.
void InvestorManager::OnClaimPopupNoReset_Chips() {
    noresetClaim = false;
    GetBus().Send(kOnClaimWithNoReset, engine::Payload(kDiamondClaimPrice));
}

// Opens the confirmation and takes nothing yet; the diamonds go when ClaimYes runs. The price is
// the sender's, so different sellers can ask different amounts.
void InvestorManager::OnClaimWithNoReset(double price) {
    // Diamonds for nothing would be a loss the player never chose: offer the claim only with
    // investors waiting.
    if (!(std::floor(numAngelInvestor) > 0.0)) {
        noresetClaim = false;
        Click(kRefusedSound);
        SetActive(popNoInvestor, true);
        SetActive(popNoInvestorPort, true);
        return;
    }
    const MoneyManager* wallet = MoneyManagerObj.Get();
    if (wallet && wallet->TotalGold >= price) {
        // These two fields are what ClaimYes later acts on: the flag selects the diamond path and
        // the amount is the charge. Both must match the price line shown.
        noresetClaim = true;
        noresetGoldAmount = price;
        const std::string priceLine = "This claim costs " + wallet->GetStringForValueNumbers(price) + " Diamonds.";
        for (const auto& text : noresetPriceText) SetText(text, priceLine);
        Click(kClickSound);
        Tap("ClaimInvestorBtnWithDiamond");
        SetActiveAll(ClaimWithChipsPopup, true);
        Click(kClickSound);
        return;
    }
    // A missing wallet ends up here too and is treated as too few diamonds. A confirmation still
    // open from an earlier request is closed, so it cannot be answered after this refusal.
    noresetClaim = false;
    Click(kRefusedSound);
    SetActiveAll(OnShowNotEnoughGold, true);
    OnCloseClaimWithChipsPopup();
}

void InvestorManager::OnClaimInvestorsConfirmation(const std::string& name) { Confirm(name, VideoBonus::None); }

void InvestorManager::Confirm(const std::string& name, VideoBonus bonus) {
    // Whatever the answer, the video claim is settled by it.
    m_videoClaimInHand = false;
    if (name == "yes") {
        // The claim must run before the windows close, because OnCloseClaimWithChipsPopup clears
        // noresetClaim. In the other order, a claim paid with diamonds would turn into a full
        // reset.
        ClaimYes(bonus);
        OnCloseClaimPopup();
        OnCloseClaimWithChipsPopup();
        return;
    }
    if (name == "no") {
        Click(kClickSound);
        OnCloseClaimPopup();
        OnCloseClaimWithChipsPopup();
        SetActive(popNoInvestor, false);
        SetActive(popNoInvestorPort, false);
    }
    // Every answer except "yes" gets here, and nothing has been claimed by then. An unknown word
    // therefore acts as a plain close.
    OnCloseClaimPopup();
    OnCloseClaimWithChipsPopup();
}

void InvestorManager::ClaimYes(VideoBonus bonus) {
    SetActiveAll(ClaimAdsPopup, false);
    Tap("YesClainInvestor");
    Click(kClickSound);
    // Only the diamond claim is stopped for lack of investors. A reset claim goes on with zero
    // pending, and its payout then rests on the balance alone.
    if (noresetClaim && !(std::floor(numAngelInvestor) > 0.0)) {
        // Nothing came in since the confirmation opened: no diamonds for no investors.
        SetActive(popNoInvestor, true);
        SetActive(popNoInvestorPort, true);
        return;
    }

    engine::SaveStore& store = GetStore();
    // The count is taken from the store and raised ahead of the branch below, so a claim paid with
    // diamonds adds to it as well.
    TotalReset = store.Load(Key(kTotalReset), int32_t{0}) + 1;
    store.Save(Key(kTotalReset), TotalReset);
    // The report is sent before the reset messages so that it carries the money the run ended
    // with, not the amount left after the reset.
    const MoneyManager* wallet = MoneyManagerObj.Get();
    GetBus().Send(messages::OnFirebaseReportResetReport,
                  engine::Payload(
                      std::vector<std::string>{std::to_string(TotalReset), wallet ? wallet->GetStringForValue(wallet->totalMoney) : "0"}));

    // These copies are taken before the increment is sent, because that message raises TotalAngel
    // before Send returns. With 100 pending, a bonus of 20, a balance of 50, 30 spent and 2
    // percent, the payout is 140 × 0.02 = 2.8. Read afterwards, the balance would be 170 and the
    // new investors would count twice, giving 5.2.
    const double pending = numAngelInvestor;
    const double videoBonus = bonus == VideoBonus::Included ? NumAngelGetAds : 0.0;
    const double balance = TotalAngel;
    const double spent = TotalAngelSacrifice;
    const double bonusPercent = numAngelInvestorEffectiveness;

    // This object's own OnIncrementAngel hears the message and saves the new totals. The bonus
    // travels in the same amount, so it enters the balance and the claimed total like the rest.
    GetBus().Send(messages::OnIncrementAngel, engine::Payload(pending + videoBonus));
    numAngelInvestor = 0.0;
    NumAngelGetAds = 0.0;
    // This is the balance last drawn, not a ledger value. Zeroing it makes BalanceRoutine redraw
    // any balance other than zero on its next turn.
    tempInvestorNum = 0.0;
    DrawPending();

    if (noresetClaim) {
        Tap("NoClainInvestor");
        // The charge is the price stored when the confirmation opened. Returning here is what
        // spares the run: the reset below is the only other way a claim ends.
        GetBus().Send(messages::OnDicrementGold, engine::Payload(noresetGoldAmount));
        engine::Log::Info(" no reset");
        return;
    }
    ResetTheRun(InvestorCount::ResetPayout(pending, videoBonus, balance, spent, bonusPercent));
}

// Restarts the run with a payout worked out beforehand, so putting the percentage back to its
// starting value further down cannot change it. The investor totals are not written here and carry
// over into the new run.
void InvestorManager::ResetTheRun(double payout) {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnResetAllGenerator, engine::Payload(payout));
    bus.Send(upgrade_messages::OnResetAllDataAngle, engine::Payload(0));
    bus.Send(upgrade_messages::OnResetAllData, engine::Payload(0));
    bus.Send(messages::OnRestMenuTriggers, engine::Payload(0));
    bus.Send(messages::OnResetTotalMoney, engine::Payload(0));
    // Every reset listener has run by now (delay 0), so the all-generator milestones start
    // again from zero rather than being rewritten by a late listener.
    engine::SaveStore& store = GetStore();
    for (std::string_view prefix : kGoldUnlockKeys) store.Save(save_keys::PerWorld(prefix, nameWorld), int32_t{0});
    numAngelInvestorEffectiveness = 2.0;
    store.Save(Key(kBonusPerAngel), numAngelInvestorEffectiveness);
    DrawBonus();
    // Sent after the zeros are saved, so a listener that reads the milestone counts on this
    // message finds them already cleared.
    bus.Send(messages::OnGoldUnlockReset, engine::Payload(0));
    engine::Log::Info("reset");
}

void InvestorManager::OnCloseClaimPopup() {
    Click(kClickSound);
    Tap("CloseClaimInvestorBtn");
    SetActiveAll(ClaimChipsPopup, false);
}

void InvestorManager::OnCloseClaimWithChipsPopup() {
    Click(kClickSound);
    Tap("CloseClaimInvestorBtnWithDiamond");
    // Closing the window withdraws the diamond choice, so a later "yes" from elsewhere is not
    // charged at this window's price.
    noresetClaim = false;
    SetActiveAll(ClaimWithChipsPopup, false);
}

// A scene without the ad manager counts as having no videos, which greys the button out. An offer
// copy with no watch button is skipped together with its label.
void InvestorManager::OnAdUpdate() {
    const AdManagerScript* ads = Ads(*this);
    const bool available = ads && ads->ifHasAdsAvailable;
    for (const OfferParts& offer : offerParts) {
        engine::Button* watch = offer.watch.Get();
        if (!watch) continue;
        watch->SetInteractable(available);
        SetText(offer.watchLabel, available ? "Watch Ad" : "No Ads Available");
    }
}

// Polling keeps the code that changes the balance free of drawing, and several changes within half
// a second cost one redraw. The loop has no end condition of its own.
engine::Routine InvestorManager::BalanceRoutine() {
    for (;;) {
        co_await engine::WaitSeconds{kBalanceRedrawSeconds};
        // An exact comparison of doubles is enough here, since the drawn value is a plain copy of
        // the balance and differs only once the balance has moved.
        if (TotalAngel != tempInvestorNum) {
            const std::string text = MoneyManagerObj ? MoneyManagerObj->GetStringForValueNumbers(TotalAngel) : std::string();
            SetText(TotalAngelText, text);
            SetText(TotalAngelTextPort, text);
            tempInvestorNum = TotalAngel;
        }
        co_await engine::NextFrame{};
    }
}

void InvestorManager::DrawPending() {
    const std::string text = WholeText(numAngelInvestor);
    SetText(TotalAngelToClaimText, text);
    SetText(TotalAngelToClaimTextPort, text);
}

void InvestorManager::DrawBonus() {
    // The "G" format drops trailing zeros: 2.0 shows as 2% and 2.5 keeps its decimal, written with
    // the device culture's separator.
    const std::string text = engine::FormatNumber(numAngelInvestorEffectiveness, "G", GetDevice().culture()) + "%";
    SetText(TotalAngelbonusPercent, text);
    SetText(TotalAngelbonusPercentPort, text);
}

void InvestorManager::Click(int clip) { GetBus().Send(messages::PopButton, engine::Payload(clip)); }

void InvestorManager::Tap(const char* name) { GetBus().Send(messages::OnTapGA_Report, engine::Payload(name)); }

void InvestorManager::tempAngel() {
    Click(kClickSound);
    GetBus().Send(messages::OnIncrementAngel, engine::Payload(kDeveloperAdd));
}

// A balance of zero would add ten times nothing, so it is lifted to 1 first. From zero the message
// then carries 10 and the balance ends at 11, while the claimed total rises by 10. A balance of 5
// would grow to 55.
void InvestorManager::tempAngel2() {
    Click(kClickSound);
    if (TotalAngel == 0.0) TotalAngel = 1.0;
    GetBus().Send(messages::OnIncrementAngel, engine::Payload(10.0 * TotalAngel));
}

// Unlike ResetTheRun, this gives no payout and also zeroes the claim counter and the investor
// balance. The percentage per investor is left as it stands.
void InvestorManager::TempResetAll() {
    engine::MessageBus& bus = GetBus();
    engine::SaveStore& store = GetStore();
    bus.Send(messages::OnResetAllGenerator, engine::Payload(0.0));
    bus.Send(messages::OnResetTotalMoney, engine::Payload(0));
    TotalReset = 0;
    store.Save(Key(kTotalReset), TotalReset);
    // The balance in memory is cleared along with its saved value, because OnIncrementAngel adds
    // to the field and would otherwise write the old balance back.
    TotalAngel = 0.0;
    store.Save(Key(kTotalAngel), TotalAngel);
    for (std::string_view prefix : kGoldUnlockKeys) store.Save(save_keys::PerWorld(prefix, nameWorld), int32_t{0});
    bus.Send(messages::OnGoldUnlockReset, engine::Payload(0));
    bus.Send(kOnRestUpgradesAngel, engine::Payload(0));
    bus.Send(kOnRestUpgradesCash, engine::Payload(0));
    bus.Send(messages::OnIncrementAngel, engine::Payload(0.0));
}

}  // namespace game
