/*
 * Keeps a JSON mirror of the player's progress on the device, uploads it to the player's database
 * node and can restore a save from a staged copy of that node. Update counts down to
 * OnSaveDataBase, which merges the save store into the mirror file; UploadLater then sends that
 * file. In the other direction, HandleValueChanged writes the staged file and ApplyStaged copies
 * it into the save store before the game reloads. The saved key OnShowRestorDataPopup divides the
 * two: while it is absent cloud values are staged and saves are held back, and once it exists the
 * reverse holds. StartFirebaseDataBase must succeed before anything is watched or uploaded, as it
 * sets the user id and platform that form the node's path.
 */
#include "game/services/firebase_data_base_script.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/platform/cloud_names.h"
#include "engine/platform/platform.h"
#include "engine/save/data_files.h"
#include "engine/save/save_store.h"
#include "game/common/message_names.h"
#include "game/common/money_text.h"
#include "game/common/object_paths.h"
#include "game/common/save_keys.h"
#include "game/common/scene_names.h"
#include "game/economy/money_manager.h"
#include "game/services/sign_in_on_click.h"

namespace game {
namespace {

// A position counted from 0 in the TotalTutorial flags, so the list needs at least 12 entries
// before it can be read.
constexpr int kTutorialDoneStep = 11;

// "0" when the key is absent, "2" when it holds a value of 0 or less, "" when more.
std::string RoomState(const engine::SaveStore& store, std::string_view key) {
    if (!store.Exists(key)) return "0";
    return store.Load(key, 0.0f) <= 0.0f ? "2" : "";
}

// Entries are numbered from 0 and hold the texts "True" and "False", not JSON booleans: flags
// {true, false} with "CashUpgrade_" give "CashUpgrade_0": "True" and "CashUpgrade_1": "False".
// ApplyStaged reads back exactly these names and texts, so both sides must change together.
engine::Json FlagList(const std::vector<bool>& flags, const std::string& entryPrefix) {
    engine::Json list = engine::Json::object();
    for (size_t i = 0; i < flags.size(); ++i) list[entryPrefix + std::to_string(i)] = flags[i] ? "True" : "False";
    return list;
}

}  // namespace

void FirebaseDataBaseScript::OnEnable() {
    Listen(messages::OnAddIapProduct, &FirebaseDataBaseScript::OnAddIapProduct);
    Listen(messages::OnLoadFirebaseDatabase, &FirebaseDataBaseScript::OnLoadFirebaseDatabase);
    // Keeps the full period, because Update counts TimeToSave itself down and needs a value to
    // start again from.
    TimeToSaveTemp = TimeToSave;
    engine::DataFiles files(GetDevice().dataFolder());
    datalocation = (GetDevice().dataFolder() / cloud_record::kMirrorFile).string();
    // The presence of the mirror file decides whether this is a new install, so it must be tested
    // before anything creates that file; ReadMirror would write one if it were missing.
    if (files.Exists(cloud_record::kMirrorFile)) {
        isNewInstall = false;
        engine::Json mirror = ReadMirror();
        JsonString = mirror.dump();
    } else {
        OnCreateDatabaseScene();
        isNewInstall = true;
    }
}

// Writes the same creation record as mirror and as staged copy, so both files exist before the
// cloud has answered.
void FirebaseDataBaseScript::OnCreateDatabaseScene() {
    const engine::Json creation = cloud_record::Creation(names);
    WriteFile(cloud_record::kMirrorFile, creation);
    WriteFile(cloud_record::kStagedFile, creation);
    JsonString = creation.dump();
    engine::SaveStore& store = GetStore();
    const std::vector<bool> flags = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
    // The size is tested first because a shorter list has no such element. A finished tutorial
    // without a mirror file settles the restore question here, so cloud values are no longer
    // staged and saves may go ahead.
    if (flags.size() > kTutorialDoneStep && flags[kTutorialDoneStep]) {
        store.Save(save_keys::OnShowRestorDataPopup, int32_t{1});
        hasFinishTutorial = true;
    }
}

// A failed write is logged and not reported to the caller, which carries on with the record it
// holds in memory.
void FirebaseDataBaseScript::WriteFile(const char* name, const engine::Json& record) {
    engine::DataFiles files(GetDevice().dataFolder());
    if (engine::Status written = files.WriteText(name, record.dump()); !written) engine::Log::Warning("cloud copy: " + written.message());
}

// Returns a JSON object in every case, so callers can set members without checking. A good mirror
// is returned as it is; otherwise the creation record is written to the file and returned, after
// broken text has been put aside.
engine::Json FirebaseDataBaseScript::ReadMirror() {
    engine::DataFiles files(GetDevice().dataFolder());
    auto text = files.ReadText(cloud_record::kMirrorFile);
    if (text) {
        auto parsed = engine::ParseJson(text.value(), "cloud copy mirror");
        if (parsed && parsed.value().is_object()) return std::move(parsed).value();
        engine::Log::Warning(parsed ? std::string("cloud copy mirror: not an object") : parsed.message());
        // A mirror that does not parse would stop every save: keep it aside and start anew.
        const std::string aside = std::string(cloud_record::kMirrorFile) + ".broken";
        if (engine::Status kept = files.WriteText(aside, text.value()); !kept) engine::Log::Warning("cloud copy: " + kept.message());
    }
    engine::Json creation = cloud_record::Creation(names);
    WriteFile(cloud_record::kMirrorFile, creation);
    return creation;
}

bool FirebaseDataBaseScript::InMainScene() const { return GetScenes().activeSceneName() == scene_names::MainScene; }

// The name becomes part of the per-world save keys, so saving and restoring must arrive at the
// same one. The main scene's name stands in when the object, its component or the world name is
// missing.
std::string FirebaseDataBaseScript::HomeWorldName() const {
    engine::SceneObject* object = FindObject(object_paths::MoneyManager);
    MoneyManager* money = object ? object->GetComponent<MoneyManager>() : nullptr;
    return money && !money->worldName.empty() ? money->worldName : std::string(scene_names::MainScene);
}

void FirebaseDataBaseScript::StartFirebaseDataBase() {
    if (m_started) return;
    engine::Log::Info("StartFirebaseDataBase");
    auto* signIn = gameObject().GetComponent<SignInOnClick>();
    engine::Platform* services = engine::Platform::Of(GetEngine());
    if (!signIn || !services) return;
    // The id names a database path and a key: anything but a plain name gets no cloud copy.
    if (!engine::IsSafeCloudName(signIn->FirebaseUID)) {
        engine::Log::Warning("cloud copy: the signed-in user id is not a plain name; no cloud copy in this run");
        return;
    }
    // Set only after the checks above, so a call that came too early or with an unusable id can be
    // repeated. The id and platform below must be filled before the node is watched, since
    // NodePath is built from them.
    m_started = true;
    UserID = signIn->FirebaseUID;
    UserName = signIn->DisableName;
    platform = cloud_record::kPlatform;
    // The callbacks hold a handle instead of this and test it on each call, so they do nothing
    // once the component is gone.
    auto self = GetHandle<FirebaseDataBaseScript>();
    m_connectedWatch = services->database().WatchConnected([self](bool connected) {
        FirebaseDataBaseScript* me = self.Get();
        engine::Platform* p = me ? engine::Platform::Of(me->GetEngine()) : nullptr;
        // A watch id of 0 means that no watch is held. The first connection starts the node watch
        // and drops the connection watch; a later connection signal finds the id set and returns.
        if (!p || !connected || me->m_nodeWatch) return;
        p->database().Unwatch(me->m_connectedWatch);
        me->m_nodeWatch = p->database().Watch(me->NodePath(), [self](const engine::HostedDatabase::Value& value) {
            if (FirebaseDataBaseScript* target = self.Get()) target->HandleValueChanged(value);
        });
        // Starts the countdown in Update; the first periodic save comes one full period later
        // unless something else saves sooner.
        me->OnStartTime = true;
    });
}

void FirebaseDataBaseScript::HandleValueChanged(const engine::HostedDatabase::Value& value) {
    // Set before the record is looked at, so an empty node counts as an answer too.
    m_nodeAnswered = true;
    cloud_record::NodeValue node = cloud_record::ReadNode(value);
    if (!node.hasRecord) {
        engine::Log::Info("No Data");
        hasExistingData = false;
        return;
    }
    engine::Log::Info("Has Data");
    hasExistingData = true;
    // Staged while the question is open, so a run that missed the cloud earlier still offers
    // the cloud's progress, never the creation values.
    if (GetStore().Exists(save_keys::OnShowRestorDataPopup)) return;
    isNewInstall = false;
    engine::Log::Info("Save FirebaseGameData");
    auto mirror = engine::ParseJson(JsonString, "cloud copy mirror");
    // The base is the mirror last held in memory. Text that does not parse to an object is
    // replaced by the creation record, so Stage is given an object either way.
    const engine::Json base = mirror && mirror.value().is_object() ? mirror.value() : cloud_record::Creation(names);
    cloud_record::Staged staged = cloud_record::Stage(base, node.record, names, GetDevice().culture());
    // Once true it stays true for the run: a later value without a home world from the cloud does
    // not clear it.
    m_stagedFromCloud = m_stagedFromCloud || staged.homeFromCloud;
    const engine::Json* date = cloud_record::Member(node.record, "DateSave");
    // Taken from the node's record and not from the staged one, which is built on the local base.
    // A missing date, or one that is not text, gives an empty string.
    m_cloudDateSave = date && date->is_string() ? date->get<std::string>() : std::string();
    WriteFile(cloud_record::kStagedFile, staged.record);
}

// Reads the staged file anew on each call, so it reflects the latest staging. A missing file and
// text that does not parse both give 0.
double FirebaseDataBaseScript::FirebaseDataChips() const {
    engine::DataFiles files(GetDevice().dataFolder());
    auto text = files.ReadText(cloud_record::kStagedFile);
    if (!text) return 0.0;
    auto record = engine::ParseJson(text.value(), "staged cloud copy");
    const double chips = record ? cloud_record::Chips(record.value(), names, GetDevice().culture()) : 0.0;
    engine::Log::Info(cloud_record::AmountText(chips) + " Chips");
    return chips;
}

double FirebaseDataBaseScript::FirebaseDataCash() const {
    engine::DataFiles files(GetDevice().dataFolder());
    auto text = files.ReadText(cloud_record::kStagedFile);
    if (!text) return 0.0;
    auto record = engine::ParseJson(text.value(), "staged cloud copy");
    return record ? cloud_record::Cash(record.value(), names, GetDevice().culture()) : 0.0;
}

// Overwrites members in place and leaves the others in the record alone. UserCash must already
// hold the current text, which OnSaveDataBase sets just before calling this.
void FirebaseDataBaseScript::FillHomeWorld(engine::Json& home, const std::string& world) const {
    const engine::SaveStore& store = GetStore();
    // Amounts are stored as text, with "0" for a key the save lacks.
    auto amount = [&](std::string_view prefix) {
        const std::string key = save_keys::PerWorld(prefix, world);
        return store.Exists(key) ? cloud_record::AmountText(store.Load(key, 0.0)) : std::string("0");
    };
    home["UserCash"] = UserCash;
    home["Total" + names.Currency_2] = amount(save_keys::TotalAngel_);
    home["Total" + names.Currency_2 + "Claim"] = amount(save_keys::TotalAngelClaim_);
    home["Total" + names.Currency_2 + "Sacrifice"] = amount(save_keys::TotalAngelSacrifice_);
    home["BonusPer" + names.Currency_2] = amount(save_keys::BonusPerAngel);
    // Written as a JSON integer, unlike the amounts around it, because ApplyStaged accepts nothing
    // else for this member.
    home["TotalReset"] = store.Load(save_keys::PerWorld(save_keys::TotalReset, world), int32_t{0});
    home["TotalSeasonEarning"] = amount(save_keys::TotalSeasonEarning_);
    home["TotalLifeTimeEarning"] = amount(save_keys::TotalLifeTimeEarning_);
    // The restore needs every generator and both bought-flag lists: filled from the home world.
    engine::Json generators = engine::Json::object();
    // Positions count from 0 and record names from 1: "Miner" at position 0 becomes "Generator_1".
    // The order of generatorCodes is therefore part of the record's format; reordering it would
    // restore older levels to the wrong generators.
    for (size_t p = 0; p < generatorCodes.size(); ++p) {
        const std::string& code = generatorCodes[p];
        generators["Generator_" + std::to_string(p + 1)] =
            engine::Json{{"Manager", store.Load(save_keys::GeneratorEntry(code, save_keys::tags::HasManager), false)},
                         {"Accountant", store.Load(save_keys::GeneratorEntry(code, save_keys::tags::HasAccountant), false)},
                         {"Level", store.Load(save_keys::GeneratorEntry(code, save_keys::tags::Level), int32_t{0})}};
    }
    home["Generators"] = std::move(generators);
    const std::string cashList = save_keys::PerWorld(save_keys::UpgradeList_, world);
    // When the save has no such list, the one already in the mirror stays as it was. The same
    // holds for the other list below.
    if (store.Exists(cashList)) home["CashUpgradeList"] = FlagList(store.Load(cashList, std::vector<bool>{}), "CashUpgrade_");
    const std::string angelList = save_keys::PerWorld(save_keys::AngelUpgradeList_, world);
    if (store.Exists(angelList)) {
        home[names.Currency_2 + "UpgradeList"] = FlagList(store.Load(angelList, std::vector<bool>{}), names.Currency_2 + "Upgrade_");
    }
}

void FirebaseDataBaseScript::OnSaveDataBase() {
    if (!InMainScene()) return;
    engine::SaveStore& store = GetStore();
    // The presence of the key matters here, not its value.
    hasFinishTutorial = store.Exists(save_keys::OnShowRestorDataPopup);
    auto* signIn = gameObject().GetComponent<SignInOnClick>();
    const bool signedIn = signIn && signIn->isConnected;
    // Sent for any signed-in player in the main scene, even when the next line then ends the save.
    if (signedIn) GetBus().Send(messages::OnFirebaseReport, engine::Payload(int32_t{0}));
    if (!signedIn || !hasFinishTutorial || !m_started) return;
    engine::Log::Info("Saving");
    // The starting amounts, 10 here and 100 for cash below, are put into the save itself, so the
    // save and the uploaded record agree.
    if (!store.Exists(save_keys::TotalGold)) store.Save(save_keys::TotalGold, 10.0);
    Chips = store.Load(save_keys::TotalGold, 0.0);
    const std::string world = HomeWorldName();
    const std::string cashKey = save_keys::PerWorld(save_keys::TotalMoney_, world);
    if (!store.Exists(cashKey)) store.Save(cashKey, 100.0);
    UserCash = cloud_record::AmountText(store.Load(cashKey, 0.0));
    DataSave = cloud_record::DateSaveText(GetDevice().clock().LocalNow(), GetDevice().culture());

    // Starts from the file and not from an empty record, so members that this method does not
    // fill, such as "IAP_Purchase", survive the save.
    engine::Json mirror = ReadMirror();
    mirror["UserId"] = UserID;
    mirror["UserName"] = UserName;
    // JSON cannot express infinity or NaN, so 0 is written in their place.
    mirror[names.Currency_3] = std::isfinite(Chips) ? Chips : 0.0;
    mirror["DateSave"] = DataSave;
    mirror["OpenResort"] = RoomState(store, save_keys::OpenResort);
    mirror["OpenOldSchool"] = RoomState(store, save_keys::OpenOldSchool);
    engine::Json& home = mirror[names.mainsceneName];
    // Indexing a missing member creates a null one, which this test catches along with a member of
    // the wrong type. FillHomeWorld needs an object to write into.
    if (!home.is_object()) home = cloud_record::Creation(names)[names.mainsceneName];
    FillHomeWorld(home, world);
    if (!mirror.contains("TutorialTrigger")) mirror["TutorialTrigger"] = engine::Json::object();
    WriteFile(cloud_record::kMirrorFile, mirror);
    JsonString = mirror.dump();
    // Each save starts a routine of its own. The record is not handed over: the routine reads the
    // mirror file when its wait ends, so it sends whatever the file holds by then.
    StartRoutine(UploadLater());
}

engine::Routine FirebaseDataBaseScript::UploadLater() {
    // Three waits of kUploadDelaySeconds, 1 s each, make the 3 s delay.
    for (int i = 0; i < 3; ++i) co_await engine::WaitSeconds{kUploadDelaySeconds};
    OnSaveData();
}

void FirebaseDataBaseScript::OnSaveData() {
    engine::Platform* services = engine::Platform::Of(GetEngine());
    engine::DataFiles files(GetDevice().dataFolder());
    auto text = files.ReadText(cloud_record::kMirrorFile);
    if (services && text) services->database().Put(NodePath(), text.value());
    // The countdown starts afresh at the upload, not at the save. With a period of 10 s and an
    // upload 3 s after the save, periodic saves come about 13 s apart. Setting OnStartTime also
    // resumes a countdown that OnAddCash or OnAddGold stopped.
    TimeToSave = TimeToSaveTemp;
    OnStartTime = true;
}

void FirebaseDataBaseScript::Update() {
    if (!OnStartTime) return;
    TimeToSave -= GetTime().deltaTime();
    if (TimeToSave >= 0.0f) return;
    // Reset before the save, so a save that returns early at one of its checks is tried again
    // after a full period and not in the next frame.
    TimeToSave = TimeToSaveTemp;
    OnSaveDataBase();
}

void FirebaseDataBaseScript::OnApplicationPause(bool paused) {
    // The mirror is written within this call if the save is allowed, but its upload still has to
    // wait for the routine.
    if (paused) OnSaveDataBase();
}

void FirebaseDataBaseScript::OnAddIapProduct(const std::vector<std::string>& product) {
    // The message carries exactly a product name and an id, in that order; any other length is
    // ignored.
    if (product.size() != 2) return;
    OnStartTime = false;
    engine::Json mirror = ReadMirror();
    engine::Json& purchases = mirror["IAP_Purchase"];
    if (!purchases.is_object()) purchases = engine::Json::object();
    const std::string date = cloud_record::DateSaveText(GetDevice().clock().LocalNow(), GetDevice().culture());
    // The number is one more than the count before insertion, so with two purchases recorded the
    // next becomes "Product_3".
    purchases["Product_" + std::to_string(purchases.size() + 1)] =
        engine::Json{{"Product Name", product[0]}, {"IAP ID", product[1]}, {"Date Purchase", date}};
    // Must come before OnSaveDataBase, which reads the mirror from the file again. It also means
    // the purchase is recorded on the device when that save returns early.
    WriteFile(cloud_record::kMirrorFile, mirror);
    TimeToSave = TimeToSaveTemp;
    OnSaveDataBase();
    OnStartTime = true;
}

void FirebaseDataBaseScript::OnAddCash() {
    OnStartTime = false;
    OnSaveDataBase();
}

void FirebaseDataBaseScript::OnAddGold() {
    OnStartTime = false;
    engine::SaveStore& store = GetStore();
    Chips = store.Exists(save_keys::TotalGold) ? store.Load(save_keys::TotalGold, 0.0) + 10.0 : 10.0;
    // Stored before the save below, because OnSaveDataBase loads Chips from the store again.
    store.Save(save_keys::TotalGold, Chips);
    OnSaveDataBase();
}

void FirebaseDataBaseScript::OnTestSaveData() { JsonString = ReadMirror().dump(); }

void FirebaseDataBaseScript::OnTestload() { GetBus().Send(messages::OnLoadFirebaseDatabase, engine::Payload(0)); }

void FirebaseDataBaseScript::GetServerTime() {
    engine::Platform* services = engine::Platform::Of(GetEngine());
    // Before the start there is no user id to name the path.
    if (!services || !m_started || m_serverTimeWatch) return;
    m_serverTimeWatch =
        services->database().Watch("users/" + UserID + "/server_values/ServerTime", [](const engine::HostedDatabase::Value&) {});
}

std::string FirebaseDataBaseScript::GetStringForValue(double value) const { return MoneyText::ForValue(value, GetDevice().culture()); }

void FirebaseDataBaseScript::OnLoadFirebaseDatabase() {
    GetBus().Send(messages::OnFirebaseDatabaseGenerator, engine::Payload(0));
    StartRoutine(RestoreLater());
}

engine::Routine FirebaseDataBaseScript::RestoreLater() {
    co_await engine::WaitSeconds{kRestoreReloadSeconds};
    // There is no wait between this and the scene load, so no frame of the old run comes between
    // them. The reload follows even when ApplyStaged found nothing it could use.
    ApplyStaged();
    GetScenes().LoadScene(scene_names::SplashScreen);
}

void FirebaseDataBaseScript::ApplyStaged() {
    engine::SaveStore& store = GetStore();
    // Done before any early return, so the question counts as settled even if the staged copy
    // cannot be read, and later saves are no longer held back.
    store.Save(save_keys::OnShowRestorDataPopup, int32_t{1});
    engine::DataFiles files(GetDevice().dataFolder());
    auto text = files.ReadText(cloud_record::kStagedFile);
    if (!text) {
        engine::Log::Warning("cloud restore: " + text.message());
        return;
    }
    auto parsed = engine::ParseJson(text.value(), "staged cloud copy");
    if (!parsed || !parsed.value().is_object()) {
        engine::Log::Warning("cloud restore: the staged copy is not a record");
        return;
    }
    const engine::Json& staged = parsed.value();
    // The staged text becomes the mirror, so the next save builds on the restored record. If the
    // copy fails, the restore into the save still goes on.
    if (engine::Status copied = files.WriteText(cloud_record::kMirrorFile, text.value()); !copied)
        engine::Log::Warning("cloud restore: " + copied.message());
    JsonString = staged.dump();
    const engine::Culture& culture = GetDevice().culture();
    // An amount that cannot be read leaves the save's own value in place; the home world's amounts
    // below follow the same rule.
    if (auto chips = cloud_record::ReadAmount(cloud_record::Member(staged, names.Currency_3), culture))
        store.Save(save_keys::TotalGold, *chips);
    // Tutorial flags: positions the record lacks keep this device's flags.
    if (const engine::Json* tutorial = cloud_record::Member(staged, "TutorialTrigger");
        tutorial && tutorial->is_object() && !tutorial->empty()) {
        std::vector<bool> flags = store.Load(save_keys::TotalTutorial, std::vector<bool>{});
        // A shorter list is filled up with false to 14 entries: a device with 5 flags gets
        // positions 5 to 13 as false before the record is applied. A longer list keeps its length.
        if (flags.size() < 14) flags.resize(14, false);
        for (size_t i = 0; i < flags.size(); ++i) {
            const engine::Json* flag = cloud_record::Member(*tutorial, "Tutorial_" + std::to_string(i));
            if (flag && flag->is_string()) flags[i] = flag->get<std::string>() == "True";
        }
        store.Save(save_keys::TotalTutorial, flags);
        engine::Log::Info("TotalTutorial Done");
    }
    const engine::Json* home = cloud_record::Member(staged, names.mainsceneName);
    // The chips and tutorial flags are already saved by now; just the home world's part is
    // skipped.
    if (!home || !home->is_object()) return;
    const std::string world = HomeWorldName();
    auto amount = [&](const std::string& member, std::string_view prefix) {
        if (auto value = cloud_record::ReadAmount(cloud_record::Member(*home, member), culture))
            store.Save(save_keys::PerWorld(prefix, world), *value);
    };
    amount("UserCash", save_keys::TotalMoney_);
    auto list = [&](const std::string& member, const std::string& entry, std::string_view prefix) {
        const engine::Json* object = cloud_record::Member(*home, member);
        if (!object || !object->is_object()) return;
        std::vector<bool> flags;
        // Reads consecutive entries and stops at the first gap or entry that is not text: entries
        // 0, 1 and 3 give a list of two. An empty object saves an empty list, while a missing one
        // leaves the save alone.
        for (size_t i = 0;; ++i) {
            const engine::Json* flag = cloud_record::Member(*object, entry + std::to_string(i));
            if (!flag || !flag->is_string()) break;
            flags.push_back(flag->get<std::string>() == "True");
        }
        store.Save(save_keys::PerWorld(prefix, world), flags);
    };
    if (const engine::Json* unlocks = cloud_record::Member(*home, names.Currency_3 + "Unlock"); unlocks && unlocks->is_object()) {
        // The save receives the number of members; their names and values are not looked at.
        store.Save(save_keys::PerWorld(save_keys::GoldUnlock_, world), static_cast<int32_t>(unlocks->size()));
    }
    list(names.Currency_2 + "UpgradeList", names.Currency_2 + "Upgrade_", save_keys::AngelUpgradeList_);
    list("CashUpgradeList", "CashUpgrade_", save_keys::UpgradeList_);
    const engine::Json* generators = cloud_record::Member(*home, "Generators");
    for (size_t p = 0; generators && p < generatorCodes.size(); ++p) {
        const engine::Json* entry = cloud_record::Member(*generators, "Generator_" + std::to_string(p + 1));
        // A generator the record lacks keeps what the save holds for it.
        if (!entry || !entry->is_object()) continue;
        const std::string& code = generatorCodes[p];
        auto flag = [&](const char* member, std::string_view tag) {
            // Takes real JSON booleans, as FillHomeWorld writes them, and not the "True" texts of
            // the upgrade lists.
            if (const engine::Json* v = cloud_record::Member(*entry, member); v && v->is_boolean()) {
                store.Save(save_keys::GeneratorEntry(code, tag), v->get<bool>());
            }
        };
        flag("Manager", save_keys::tags::HasManager);
        flag("Accountant", save_keys::tags::HasAccountant);
        int32_t level = 0;
        if (const engine::Json* v = cloud_record::Member(*entry, "Level"); v && v->is_number_integer()) {
            const auto read = v->get<int64_t>();
            // Read as 64 bits and then clamped, so a large value cannot wrap: 3000000000 becomes
            // 2147483647, and -4 becomes 0.
            level = read < 0 ? 0 : read > INT32_MAX ? INT32_MAX : static_cast<int32_t>(read);
        }
        // The first generator is restored with at least level 1, also when its level is missing or
        // not an integer.
        if (level == 0 && p == 0) level = 1;
        store.Save(save_keys::GeneratorEntry(code, save_keys::tags::Level), level);
        store.Save(save_keys::GeneratorEntry(code, save_keys::tags::Unlocked), int32_t{0});
        // Status follows the level: a generator at position 3 with level 0 gets false, with level
        // 5 true. The Unlocked entry above is 0 whatever the level.
        store.Save(save_keys::GeneratorEntry(code, save_keys::tags::Status), level != 0 || p == 0);
    }
    // The member names must match those FillHomeWorld writes, since a name that is not found
    // leaves the save's amount unchanged without a message.
    amount("TotalSeasonEarning", save_keys::TotalSeasonEarning_);
    amount("TotalLifeTimeEarning", save_keys::TotalLifeTimeEarning_);
    amount("Total" + names.Currency_2 + "Claim", save_keys::TotalAngelClaim_);
    amount("Total" + names.Currency_2, save_keys::TotalAngel_);
    amount("Total" + names.Currency_2 + "Sacrifice", save_keys::TotalAngelSacrifice_);
    if (const engine::Json* resets = cloud_record::Member(*home, "TotalReset"); resets && resets->is_number_integer()) {
        const auto read = resets->get<int64_t>();
        // Clamped to the range of int32_t in the same way as the levels.
        store.Save(save_keys::PerWorld(save_keys::TotalReset, world), read < 0           ? 0
                                                                      : read > INT32_MAX ? INT32_MAX
                                                                                         : static_cast<int32_t>(read));
    }
    amount("BonusPer" + names.Currency_2, save_keys::BonusPerAngel);
}

}  // namespace game
