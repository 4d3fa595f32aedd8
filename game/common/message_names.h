#pragma once
#include <string>
#include <string_view>

// Bus message types, spelled as the game sends them (misspellings included: other features
// listen for these exact strings).
namespace game::messages {

// Money and investors; payload a double.
inline constexpr std::string_view OnIncrementMoney = "OnIncrementMoney";
inline constexpr std::string_view OnDicrementMoney = "OnDicrementMoney";
inline constexpr std::string_view OnIncrementGold = "OnIncrementGold";
inline constexpr std::string_view OnDicrementGold = "OnDicrementGold";
inline constexpr std::string_view OnIncrementAngel = "OnIncrementAngel";
inline constexpr std::string_view OnDicrementAngel = "OnDicrementAngel";
inline constexpr std::string_view OnResetTotalMoney = "OnResetTotalMoney";
inline constexpr std::string_view OnUnlockedGenerator = "OnUnlockedGenerator";
inline constexpr std::string_view OnCheckInvestors = "OnCheckInvestors";
inline constexpr std::string_view OnResetAllGenerator = "OnResetAllGenerator";

// Scene change; payload the target scene's name.
inline constexpr std::string_view OnStartChangeScene = "OnStartChangeScene";

// Interface sound; payload the clip number (1-based). "OnSoundFx" plays a clip of the table
// directly (0-based), whatever the sound switch.
inline constexpr std::string_view PopButton = "PopButton";
inline constexpr std::string_view OnSoundFx = "OnSoundFx";
// The music around a rewarded video: int 0 stops it, int 2 resumes it.
inline constexpr std::string_view OnMusicSuspend = "OnMusicSuspend";

// Tutorial steps; payload the step number.
inline constexpr std::string_view OnShowTutorial = "OnShowTutorial";
inline constexpr std::string_view OnCloseTutorial = "OnCloseTutorial";
// Hides the bubble without marking its step (the wheel starts to turn).
inline constexpr std::string_view OnCloseTutorialTemp = "OnCloseTutorialTemp";
// The stage (0, 1, 2) of the talk after the spin wheel or the boost video.
inline constexpr std::string_view OnUpdateTextTutorial = "OnUpdateTextTutorial";
// Ends that talk at once (the wheel closes after it began).
inline constexpr std::string_view OnCloseSkipSideTutorial = "OnCloseSkipSideTutorial";
// Sent when the tutorial reaches the buy-mode button (shows it) and the spin wheel (unlocks its free spins).
inline constexpr std::string_view OnShowMultiplierBtn = "OnShowMultiplierBtn";
inline constexpr std::string_view OnStartSpinBtn = "OnStartSpinBtn";

// Analytics. "OnGA_Report" and "OnGA_NormalReport" have no listener; they are sent anyway.
inline constexpr std::string_view OnGA_Report_New = "OnGA_Report_New";  // {event, parameter}
inline constexpr std::string_view OnGA_Report = "OnGA_Report";
inline constexpr std::string_view OnGA_NormalReport = "OnGA_NormalReport";
inline constexpr std::string_view OnTapGA_Report = "OnTapGA_Report";
inline constexpr std::string_view OnGA_BusinessEvent = "OnGA_BusinessEvent";
inline constexpr std::string_view OnGA_Report_Iap = "OnGA_Report_Iap";  // {event, parameter}; no sender
// {event, parameter} for the second analytics service (a generator unlocked, a wheel spun ...).
inline constexpr std::string_view OnSendAnalytics_Orvask = "OnSendAnalytics_Orvask";
// A prestige reset: {reset count, cash text}.
inline constexpr std::string_view OnFirebaseReportResetReport = "OnFirebaseReportResetReport";

// Multipliers and boosts.
inline constexpr std::string_view OnSetAdMultiplier = "OnSetAdMultiplier";
inline constexpr std::string_view OnUpdateMultiplier = "OnUpdateMultiplier";

// The upgrade shops' per-generator families: prefix + the generator's code, payload ignored by
// the card, which reads the shop's sums anew; free levels are "OnLevelUpgrade_" + code + "_Level".
inline constexpr std::string_view OnUpgradeMultiplier = "OnUpgradeMultiplier";
inline constexpr std::string_view OnAngelMultiplier = "OnAngelMultiplier";
inline std::string LevelUpgrade(std::string_view code) { return "OnLevelUpgrade_" + std::string(code) + "_Level"; }
// The managers screen unlocks the buy-all and the easy-buy buttons.
inline constexpr std::string_view OnShowQuickBuyUpgrades = "OnShowQuickBuyUpgrades";
inline constexpr std::string_view OnShowEzBuyUpgrades = "OnShowEzBuyUpgrades";

// Rewarded videos.
inline constexpr std::string_view OnAdUpdate = "OnAdUpdate";

// Menu badges; payload the badge code (1 managers, 2 investors, 5 stats, 11-13 upgrades).
inline constexpr std::string_view OnTriggerMenuNotifyOn = "OnTriggerMenuNotifyOn";
inline constexpr std::string_view OnTriggerMenuNotifyOff = "OnTriggerMenuNotifyOff";
inline constexpr std::string_view OnRestMenuTriggers = "OnRestMenuTriggers";
inline constexpr std::string_view OnCheckReward = "OnCheckReward";

// The ad boost's side of the rewarded videos, and its reminder.
inline constexpr std::string_view OnUseAdsLimit = "OnUseAdsLimit";
inline constexpr std::string_view OnWatchingAds = "OnWatchingAds";
inline constexpr std::string_view OnStartAdMultiplierTime = "OnStartAdMultiplierTime";
inline constexpr std::string_view OnSetCustomNotification = "OnSetCustomNotification";
// Reminders: cancel every pending one, schedule the list, and schedule one {message, delay text}.
inline constexpr std::string_view OnCancelScheduleNotification = "OnCancelScheduleNotification";
inline constexpr std::string_view OnStartSchedulaNotification = "OnStartSchedulaNotification";
inline constexpr std::string_view OnSetupNotificationBusiness = "OnSetupNotificationBusiness";

// The store and what it grants; the shop's and the offers' sides of a purchase.
inline constexpr std::string_view OnBuyChips = "OnBuyChips";                  // int consumable index
inline constexpr std::string_view OnBuyWeekendDeal = "OnBuyWeekendDeal";      // text product id
inline constexpr std::string_view OnSetWhereIsButton = "OnSetWhereIsButton";  // "StoreBtn" or "GetMoreBtn"
inline constexpr std::string_view OnSuccessBuyDeals = "OnSuccessBuyDeals";    // text product id
inline constexpr std::string_view OnPermanentMultiplier = "OnPermanentMultiplier";
inline constexpr std::string_view OnCloseSpecialOffer = "OnCloseSpecialOffer";
inline constexpr std::string_view OnSuccessBuyStarterPack = "OnSuccessBuyStarterPack";
inline constexpr std::string_view OnCloseStarterPack = "OnCloseStarterPack";
inline constexpr std::string_view OnDonePurchaseEventIAP = "OnDonePurchaseEventIAP";
inline constexpr std::string_view OnBoostWithGold = "OnBoostWithGold";
// A time warp of whole hours of managed income, paid by the shop of the world being played.
inline constexpr std::string_view OnDealsTimeWarpInHour = "OnDealsTimeWarpInHour";

// Milestones: the particle burst at a position, and the prestige's restart of the
// all-businesses milestones.
inline constexpr std::string_view OnParticle = "OnParticle";
// The earnings ticker rebuilds its line.
inline constexpr std::string_view OnUpdateTickerData = "OnUpdateTickerData";
inline constexpr std::string_view OnGoldUnlockReset = "OnGoldUnlockReset";

// Replies of watched videos that features of other folders receive.
inline constexpr std::string_view OnDoubleScreen = "OnDoubleScreen";
// A launch video was watched (int 0).
inline constexpr std::string_view OnLaunchAds = "OnLaunchAds";

// The world rooms and the launch videos: a cut of every running opening countdown (a 32-bit
// float of seconds), a refresh of the rooms' watch button after a day check or a purchase
// (int 0), and the rooms' watch button opening the launch popup (int 0).
inline constexpr std::string_view OnReduceTimeLaunch = "OnReduceTimeLaunch";
inline constexpr std::string_view OnSetupAdsBtn = "OnSetupAdsBtn";
inline constexpr std::string_view OnShowWatchLauch = "OnShowWatchLauch";
inline constexpr std::string_view OnDoneWatchAdsGodFather = "OnDoneWatchAdsGodFather";

// The diamond-upgrade list's purchases, passed on: {multiplier, price} to the shop's permanent
// multiplier, the time-warp index to the shop's warp, the price to the claim without reset; the
// advisor buys a row by its index.
inline constexpr std::string_view OnAddPermanentMultiplierShop = "OnAddPermanentMultiplierShop";
inline constexpr std::string_view OnTimeWarpGoldUpgrade = "OnTimeWarpGoldUpgrade";
inline constexpr std::string_view OnClaimWithNoReset = "OnClaimWithNoReset";
inline constexpr std::string_view OnUpgradeAdviser = "OnUpgradeAdviser";

// The advisor: the "proTip" video was watched (shows the advice), and its manager advice (int
// generator index) for the managers screen.
inline constexpr std::string_view OnShowAdvisor = "OnShowAdvisor";
inline constexpr std::string_view OnHiremanagerFromAdvisor = "OnHiremanagerFromAdvisor";
// The cloud copy: a save report for analytics, a purchase for the record, the restore, the
// generator cards' stop before it, the restore question, and the events' check once settled.
inline constexpr std::string_view OnFirebaseReport = "OnFirebaseReport";
inline constexpr std::string_view OnAddIapProduct = "OnAddIapProduct";
inline constexpr std::string_view OnLoadFirebaseDatabase = "OnLoadFirebaseDatabase";
inline constexpr std::string_view OnFirebaseDatabaseGenerator = "OnFirebaseDatabaseGenerator";
inline constexpr std::string_view OnShowRestorDataPopup = "OnShowRestorDataPopup";
inline constexpr std::string_view OnCheckEventCall = "OnCheckEventCall";

// Explorations: the profit multiplier every card adds (a double, 0 for none), the entry
// buttons shown (int 0), the boost video's reply (int 0), the collected multiplier as
// {seconds, multiplier}, the walk backdrop's start and stop (int 0), and the tutorial's
// bubbles (int step).
inline constexpr std::string_view OnSetExplorationMultiplier = "OnSetExplorationMultiplier";
inline constexpr std::string_view OnShowExplorationBtn = "OnShowExplorationBtn";
inline constexpr std::string_view OnDoneWatchingBoost = "OnDoneWatchingBoost";
inline constexpr std::string_view OnStartMultiplierExploration = "OnStartMultiplierExploration";
inline constexpr std::string_view OnStartAnimWalk = "OnStartAnimWalk";
inline constexpr std::string_view OnStopAnimation = "OnStopAnimation";
inline constexpr std::string_view ExplorationTutorial = "ExplorationTutorial";
inline constexpr std::string_view ExplorationTutorialClose = "ExplorationTutorialClose";

// The timed events. World scenes ask the event clock to refresh (int 0); the clock answers a
// refresh with "OnUpdateEventStatus" and its start-up time request with
// "OnFailToRefreshEventStatus" (int 0), and announces an ended occurrence by its event code.
inline constexpr std::string_view OnRefreshEventStatus = "OnRefreshEventStatus";
inline constexpr std::string_view OnUpdateEventStatus = "OnUpdateEventStatus";
inline constexpr std::string_view OnFailToRefreshEventStatus = "OnFailToRefreshEventStatus";
inline constexpr std::string_view OnEventGameOver = "OnEventGameOver";
// The third card of "JapanEvent" was unlocked: the event pack's offer opens (int 0).
inline constexpr std::string_view OnTriggerEventIAp = "OnTriggerEventIAp";

}  // namespace game::messages
