/*
 * Carries a weekend deal from download to payout. A check runs as a chain of routines,
 * ConnectivityLoop(), DocumentCheck(), Icons() and then LoadDeal(), with m_checking held from the
 * first step until whichever exit ends the chain. LoadDeal() publishes the goods and starts the
 * countdown, Update() runs it down and EndDeal() closes the deal. Saved keys carry the state
 * between runs: the active day marks a running deal, the time left and its time stamp let the
 * countdown resume, and the end marks keep a finished deal from reopening the same day.
 */
#include "game/services/weekend_deals_handler.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/device/device.h"
#include "engine/net/png_check.h"
#include "engine/platform/platform.h"
#include "engine/save/data_files.h"
#include "engine/save/save_store.h"
#include "game/common/local_date.h"
#include "game/common/message_names.h"
#include "game/common/object_paths.h"
#include "game/common/time_stamp.h"
#include "game/services/weekend_deals.h"

namespace game {
namespace {

// These strings are keys in the save store, so changing one loses what earlier runs saved under
// it.
constexpr const char* kJsonVersion = "jsonversion";
// Holds the day name a running deal was opened under; its presence alone is what marks a deal as
// running.
constexpr const char* kActiveDealDate = "ActiveDealDate";
constexpr const char* kTimeLeft = "WeekendDealsTimeLeft";
constexpr const char* kTimeLeftOffline = "WeekendDealsTimeLeftOffline";
constexpr const char* kSetTime = "SetTime";
constexpr const char* kDealDate = "DealDate_";
constexpr std::string_view kOnDealsTimeWarp = "OnDealsTimeWarp";

constexpr float kRetrySeconds = 3.0f;
constexpr float kEndAfterPurchase = 0.5f;
constexpr size_t kMaxDocumentBytes = 256u * 1024u;
constexpr size_t kMaxIconBytes = 512u * 1024u;
constexpr uint32_t kMaxIconSide = 1024;

// The deal's time-warp days, cut toward zero as a cast does; the amount is finite and not negative.
int32_t WholeDays(double amount) { return amount >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(amount); }

}  // namespace

// The version is part of the name, so pictures of two versions never share a file: slot 2 of
// version "7" is "/digitalGood2_Icon7.png".
std::string WeekendDealsHandler::IconFile(int slot, const std::string& version) {
    return "/digitalGood" + std::to_string(slot) + "_Icon" + version + ".png";
}

void WeekendDealsHandler::Awake() {
    engine::SceneObject* existing = GetEngine().FindPersistent(object_paths::WeekendDealsHandler);
    if (existing && existing != &gameObject()) {
        // A later copy leaves before m_primary is set and before it listens, so it neither pays
        // out a purchase a second time nor writes over the saved time on pause or quit.
        gameObject().Destroy();
        return;
    }
    m_primary = true;
    gameObject().MakePersistent();
    hasData = false;
    StartTime = false;
    ScriptversionNum = GetDevice().random().Range(1, 10000);
    if (engine::Platform* platform = engine::Platform::Of(GetEngine())) {
        const auto& addresses = platform->settings().documentAddresses;
        if (const auto it = addresses.find(kAddressName); it != addresses.end()) url = it->second;
    }
    if (url.empty()) url = kDefaultUrl;
    // The number is drawn once here, so the fetches of one run share an address while different
    // runs mostly differ, which keeps a cache keyed by address from answering with an old
    // document.
    url += "?rand=" + std::to_string(ScriptversionNum);
    Listen(messages::OnSuccessBuyDeals, [this](const engine::Payload&) { OnSuccessBuyDeals(); });
}

void WeekendDealsHandler::OnEnable() {}

WeekendDeals* WeekendDealsHandler::Popup() const {
    engine::SceneObject* object = FindObject(object_paths::WeekEndDealPrefab);
    return object ? object->GetComponent<WeekendDeals>() : nullptr;
}

// Returns at once with a record that the reply fills in later; callers wait for done and then look
// at ok. A refused address or a lack of platform services gives a record that is already done and
// failed, so no caller waits forever on a request that was not sent.
std::shared_ptr<WeekendDealsHandler::Fetch> WeekendDealsHandler::Get(const std::string& address, size_t maxBytes) {
    auto fetch = std::make_shared<Fetch>();
    engine::Platform* platform = engine::Platform::Of(GetEngine());
    if (!platform || !DealDocument::IsAllowedAddress(address)) {
        fetch->done = true;
        fetch->error = platform ? "refused address " + address : "no platform services";
        return fetch;
    }
    engine::HttpRequest request;
    request.url = address;
    request.maxResponseBytes = maxBytes;
    // The callback shares ownership of the record, so a reply that comes after the waiting routine
    // is gone still has somewhere to write.
    platform->http().Send(std::move(request), [fetch](const engine::HttpResult& result) {
        fetch->done = true;
        fetch->ok = result.ok();
        if (result.ok()) fetch->body = result->body;
        else fetch->error = result.message();
    });
    return fetch;
}

void WeekendDealsHandler::OnStartWeekendDeal() {
    if (m_checking) {
        engine::Log::Info("weekend deal: a check is already running");
        return;
    }
    m_checking = true;
    // The day is taken once per check, so a check that runs past midnight goes on with the day it
    // began on.
    dayToday = std::string(LocalDate::Today(GetDevice().clock()).DayName());
    networkState = false;
    StartRoutine(ConnectivityLoop());
}

// Tries the document's address until it answers, pausing 3 s after each failure. Only the success
// counts here: the body is not used, and DocumentCheck() fetches it again. m_checking stays set
// while this retries, so new requests are turned away meanwhile.
engine::Routine WeekendDealsHandler::ConnectivityLoop() {
    while (!networkState) {
        std::shared_ptr<Fetch> fetch = Get(url, kMaxDocumentBytes);
        // The wait holds a plain pointer; the shared pointer in this routine's frame keeps the
        // record alive across it.
        const Fetch* waiting = fetch.get();
        co_await engine::WaitUntil([waiting] { return waiting->done; });
        if (!fetch->ok) {
            engine::Log::Warning("Netword Error: " + fetch->error);
        } else {
            networkState = true;
            StartRoutine(DocumentCheck());
            engine::Log::Info("WeekendDeal OnCheckUpdate");
            co_return;
        }
        co_await engine::WaitSeconds(kRetrySeconds);
    }
}

// Chooses between the cached document and a fresh one, then decides whether a deal may run. The
// first download serves to learn the current version; the cached text is used unless the saved
// version differs from it or the text does not parse. Each early exit clears m_checking, without
// which no later check could start.
engine::Routine WeekendDealsHandler::DocumentCheck() {
    EventInput = dayToday;
    engine::SaveStore& store = GetStore();
    engine::DataFiles& files = GetFiles();
    std::shared_ptr<Fetch> fetch = Get(url, kMaxDocumentBytes);
    const Fetch* first = fetch.get();
    co_await engine::WaitUntil([first] { return first->done; });
    if (!fetch->ok) {
        engine::Log::Warning("Error Link : " + fetch->error);
        m_checking = false;
        co_return;
    }
    engine::Result<DealDocument> downloaded = DealDocument::Parse(fetch->body);
    if (!downloaded) {
        engine::Log::Error(downloaded.message() + "; no deal this time");
        m_checking = false;
        co_return;
    }
    JsonVersion = downloaded->version;
    engine::Log::Info(JsonVersion + " Version");

    bool fetchAgain = true;
    if (files.Exists(kCacheFile)) {
        engine::Result<std::string> cached = files.ReadText(kCacheFile);
        JsonString = cached ? cached.value() : std::string();
        if (store.Exists(kJsonVersion) && store.Load(kJsonVersion, std::string()) != JsonVersion) {
            // Files already stored under the new version's names are removed, so that Icons()
            // downloads them instead of reusing them.
            for (int slot = 1; slot <= 4; ++slot) {
                if (files.Exists(IconFile(slot, JsonVersion))) (void)files.Remove(IconFile(slot, JsonVersion));
            }
        } else {
            engine::Result<DealDocument> inUse = DealDocument::Parse(JsonString);
            if (inUse) {
                checkjsondata = std::move(inUse).value();
                // The version follows the document really in use, because Icons() builds its file
                // names from it.
                JsonVersion = checkjsondata->version;
                fetchAgain = false;
            } else {
                // A cache that does not read is dropped and fetched again.
                engine::Log::Error(inUse.message() + " in the cached copy; it is fetched again");
                (void)files.Remove(kCacheFile);
            }
        }
    } else {
        engine::Log::Info("Downloading Json File");
    }
    if (fetchAgain) {
        std::shared_ptr<Fetch> again = Get(url, kMaxDocumentBytes);
        const Fetch* second = again.get();
        co_await engine::WaitUntil([second] { return second->done; });
        engine::Result<DealDocument> fresh =
            again->ok ? DealDocument::Parse(again->body) : engine::Result<DealDocument>::Fail(again->error);
        if (!fresh) {
            engine::Log::Error("weekend deal: " + fresh.message() + "; no deal this time");
            m_checking = false;
            co_return;
        }
        JsonString = again->body;
        checkjsondata = std::move(fresh).value();
        // A failed write is only logged: this run goes on with the document parsed in memory.
        if (engine::Status written = files.WriteText(kCacheFile, JsonString); !written) engine::Log::Error(written.message());
        JsonVersion = checkjsondata->version;
        store.Save(kJsonVersion, JsonVersion);
    }

    // The day gate: a running deal goes on whatever day it is; a new one needs an enabled day
    // and no deal ended earlier today.
    if (store.Exists(kActiveDealDate)) {
        // The stored day replaces today's. A deal opened on Friday and checked again on Saturday
        // still reads Friday's goods.
        EventInput = store.Load(kActiveDealDate, std::string());
        if (!checkjsondata->DayDeal(EventInput)) {
            DropRunningDeal("its day \"" + EventInput + "\" is not in the document");
            m_checking = false;
            co_return;
        }
    } else {
        const auto shown = checkjsondata->dayToShow.find(EventInput);
        engine::Log::Info("Day " + (shown == checkjsondata->dayToShow.end() ? std::string() : shown->second));
        if (!checkjsondata->Enabled(EventInput)) {
            m_checking = false;
            co_return;
        }
        const int32_t today = static_cast<int32_t>(LocalDate::Today(GetDevice().clock()).day);
        // EndDeal() writes both marks, a zero and the day's number. Both must match for a new deal
        // to be held back; the default of -1 matches neither.
        if (store.Exists(kSetTime) && store.Exists(kDealDate) && store.Load(kSetTime, int32_t{-1}) == 0 &&
            store.Load(kDealDate, int32_t{-1}) == today) {
            m_checking = false;
            co_return;
        }
        // Saved before the icons are fetched, so if they fail, the next check takes this deal up
        // again without passing the day gate.
        store.Save(kActiveDealDate, EventInput);
    }
    StartRoutine(Icons());
}

engine::Routine WeekendDealsHandler::Icons() {
    engine::DataFiles& files = GetFiles();
    const DealDocument::Day* day = checkjsondata ? checkjsondata->DayDeal(EventInput) : nullptr;
    if (!day) {
        m_checking = false;
        co_return;
    }
    // A copy, so the addresses used below stay valid across the waits whatever becomes of
    // checkjsondata.
    const std::array<DealDocument::Slot, 4> slots = day->slots;
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string file = IconFile(slot, JsonVersion);
        const std::string& address = slots[static_cast<size_t>(slot - 1)].iconUrl;
        IconScript[static_cast<size_t>(slot - 1)].clear();
        // An icon already on disk is not fetched again, so a check cut short resumes with the
        // pictures still lacking.
        if (files.Exists(file)) {
            IconScript[static_cast<size_t>(slot - 1)] = file;
            continue;
        }
        engine::Log::Info("Downloading " + address);
        std::shared_ptr<Fetch> fetch = Get(address, kMaxIconBytes);
        const Fetch* waiting = fetch.get();
        co_await engine::WaitUntil([waiting] { return waiting->done; });
        // Size and format are checked before anything is written, since a file that exists is
        // later taken as a good icon.
        engine::Status usable = fetch->ok ? engine::CheckPng(fetch->body, kMaxIconBytes, kMaxIconSide) : engine::Status::Fail(fetch->error);
        if (usable) {
            const std::vector<uint8_t> bytes(fetch->body.begin(), fetch->body.end());
            usable = files.WriteBytes(file, bytes);
        }
        if (!usable) {
            engine::Log::Warning("Error Download " + usable.message());
            // Without the time warp's picture the deal waits for the next check.
            if (slot == 4) {
                m_checking = false;
                co_return;
            }
            // The first three slots may go without a picture; their IconScript entry stays empty.
            continue;
        }
        IconScript[static_cast<size_t>(slot - 1)] = file;
    }
    LoadDeal();
    m_checking = false;
}

// Publishes the chosen day's goods, sets the countdown and refreshes the popup if the scene has
// one. A popup that appears later finds hasData set and fills itself in its Start().
void WeekendDealsHandler::LoadDeal() {
    const DealDocument::Day* day = checkjsondata ? checkjsondata->DayDeal(EventInput) : nullptr;
    if (!day) return;
    engine::SaveStore& store = GetStore();
    for (size_t k = 0; k < 4; ++k) {
        DealsAmounts[k] = day->slots[k].amount;
        DealsNames[k] = day->slots[k].name;
    }
    // A countdown already running keeps its time; a re-check must not restart it.
    if (!StartTime) {
        timerWeekend = day->time;
        StartTime = true;
        // A saved time means the deal was under way when the app was last left, so the document's
        // full time gives way to what remains.
        if (store.Exists(kTimeLeft)) {
            timerWeekend = store.Load(kTimeLeft, 0.0f);
            OnCalculateTime();
        }
    }
    store.Save(kSetTime, timerWeekend);
    bundleId = day->iapId;
    if (WeekendDeals* popup = Popup()) {
        popup->OnUpdatePriceAmount();
        popup->OnUpdateData();
    }
    hasData = true;
}

void WeekendDealsHandler::OnSuccessBuyDeals() {
    engine::MessageBus& bus = GetBus();
    bus.Send(messages::OnIncrementMoney, engine::Payload(DealsAmounts[0]));
    bus.Send(messages::OnIncrementGold, engine::Payload(DealsAmounts[1]));
    bus.Send(messages::OnPermanentMultiplier, engine::Payload(DealsAmounts[2]));
    // The days go out as a whole number: 2.9 becomes 2, and an amount too large for 32 bits is
    // held at 2147483647.
    bus.Send(kOnDealsTimeWarp, engine::Payload(WholeDays(DealsAmounts[3])));
    StartRoutine(EndAfterPurchase());
}

engine::Routine WeekendDealsHandler::EndAfterPurchase() {
    co_await engine::WaitSeconds(kEndAfterPurchase);
    // Ends the deal by way of Update(): its next subtraction takes the timer below zero, which
    // calls EndDeal().
    timerWeekend = 0.0f;
}

void WeekendDealsHandler::Update() {
    if (!StartTime) return;
    timerWeekend -= GetTime().deltaTime();
    if (timerWeekend < 0.0f) EndDeal();
}

void WeekendDealsHandler::EndDeal() {
    engine::SaveStore& store = GetStore();
    timerWeekend = 0.0f;
    StartTime = false;
    store.DeleteKey(kTimeLeft);
    // With the active day gone, the next check goes through the gate for new deals, where the two
    // marks saved below apply.
    store.DeleteKey(kActiveDealDate);
    store.Save(kSetTime, int32_t{0});
    store.Save(kDealDate, static_cast<int32_t>(LocalDate::Today(GetDevice().clock()).day));
    if (WeekendDeals* popup = Popup()) {
        popup->OnCloseWeekendDeal();
        // Must follow OnCloseWeekendDeal(), which shows the side buttons again.
        popup->OnHideButtons();
    }
}

// Unlike EndDeal() this writes no end marks, so dropping a deal does not itself rule out a new one
// today.
void WeekendDealsHandler::DropRunningDeal(const std::string& why) {
    engine::Log::Warning("weekend deal: the running deal is dropped: " + why);
    GetStore().DeleteKey(kActiveDealDate);
    GetStore().DeleteKey(kTimeLeft);
    StartTime = false;
    hasData = false;
}

// Takes the time spent away off the saved time: 3600 s saved and 600 s away leave 3000, while 5000
// s away leave 0, and Update() then ends the deal. If no time can be worked out from the stamp,
// nothing is taken off.
void WeekendDealsHandler::OnCalculateTime() {
    engine::SaveStore& store = GetStore();
    if (!store.Exists(kTimeLeft)) return;
    const float saved = store.Load(kTimeLeft, 0.0f);
    const std::optional<double> away = TimeStamp::SecondsSince(store.Load(kTimeLeftOffline, std::string()), GetDevice().clock());
    const double elapsed = away ? *away : 0.0;
    timerWeekend = elapsed > static_cast<double>(saved) ? 0.0f : static_cast<float>(static_cast<double>(saved) - elapsed);
    StartTime = true;
}

void WeekendDealsHandler::SaveLeaving() {
    // Without a running deal nothing is saved; otherwise the time left that EndDeal() deleted
    // would come back.
    if (!StartTime) return;
    GetStore().Save(kTimeLeftOffline, TimeStamp::Now(GetDevice().clock()));
    GetStore().Save(kTimeLeft, timerWeekend);
}

void WeekendDealsHandler::OnApplicationPause(bool paused) {
    if (!m_primary) return;
    if (paused) {
        SaveLeaving();
    } else if (StartTime) {
        // Update() does not run the clock while the app is away, so the timer is rebuilt from the
        // values saved on pausing. OnCalculateTime() turns StartTime back on only when it finds a
        // saved time.
        StartTime = false;
        OnCalculateTime();
    }
}

void WeekendDealsHandler::OnApplicationQuit() {
    // The stamp saved here lets LoadDeal() in the next run count the time the app was closed.
    if (m_primary) SaveLeaving();
}

}  // namespace game
