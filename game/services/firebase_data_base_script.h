#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/net/json.h"
#include "engine/platform/hosted_database.h"
#include "game/services/cloud_record.h"

namespace game {

// The cloud copy on "TimeTracker": keeps the local mirror of the home world's progress and, once
// the player is signed in and the restore question is settled, uploads it to the player's node
// of the hosted database, 3 s after each save. It watches that node and stages what the cloud
// holds while the question is open, for the restore to offer.
class FirebaseDataBaseScript : public engine::Component, public engine::UpdatesEachFrame {
public:
    static constexpr float kUploadDelaySeconds = 1.0f;  // waited three times
    static constexpr const char* kRestoreSettledKey = "OnShowRestorDataPopup";
    static constexpr float kRestoreReloadSeconds = 0.5f;

    std::string datalocation;
    CloudRecordNames names;
    // The home world's generator codes by position, shared with its catalogue.
    std::vector<std::string> generatorCodes{"Miner",  "ETH", "DodgeCoin",      "BTCCash",    "LiteCoin",
                                            "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};
    float TimeToSave = 10.0f;
    float TimeToSaveTemp = 10.0f;
    bool OnStartTime = false;
    bool isNewInstall = false;
    bool hasFinishTutorial = false;
    std::string UserID;
    std::string UserName;
    std::string platform;
    double Chips = 0.0;
    std::string UserCash;
    std::string DataSave;
    bool hasExistingData = false;
    std::string JsonString;

    // Called by the sign-in once the hosted sign-in has succeeded; a second call does nothing.
    void StartFirebaseDataBase();
    // One save: the mirror, and 3 s later its upload, when allowed.
    void OnSaveDataBase();
    // The staged copy's amounts (0 when absent) and the cloud record's own save date.
    double FirebaseDataChips() const;
    double FirebaseDataCash() const;
    const std::string& CloudDateSave() const { return m_cloudDateSave; }
    // The player's node has answered at least once in this run.
    bool nodeAnswered() const { return m_nodeAnswered; }
    // This run staged a home world that came from the cloud: only such a copy is offered.
    bool stagedFromCloud() const { return m_stagedFromCloud; }

    // Test operations; no flow calls them and no button is bound to them.
    // Stops the save timer, then one save; the timer runs again only once a save uploads.
    void OnAddCash();
    // As OnAddCash, after 10 more diamonds ("TotalGold" 10 when absent).
    void OnAddGold();
    void OnSaveCloudFirebase() { OnStartTime = true; }
    // Reads the mirror file into memory again.
    void OnTestSaveData();
    // A restore from the staged copy.
    void OnTestload();
    // Watches the user's server time, with nothing done on its values; once the database has started.
    void GetServerTime();
    // The wallet's money text.
    std::string GetStringForValue(double value) const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnCreateDatabaseScene();
    void HandleValueChanged(const engine::HostedDatabase::Value& value);
    void OnAddIapProduct(const std::vector<std::string>& product);
    // The restore: the running world stops its generators at once; the staged copy is written
    // into the save in the frame that reloads the game, so nothing of the old run saves over it.
    void OnLoadFirebaseDatabase();
    engine::Routine RestoreLater();
    void ApplyStaged();
    void FillHomeWorld(engine::Json& home, const std::string& world) const;
    engine::Json ReadMirror();
    void WriteFile(const char* name, const engine::Json& record);
    bool InMainScene() const;
    std::string HomeWorldName() const;
    std::string NodePath() const { return "users/" + UserID + "/" + platform; }
    engine::Routine UploadLater();
    void OnSaveData();

    engine::HostedDatabase::WatchId m_connectedWatch = 0;
    engine::HostedDatabase::WatchId m_nodeWatch = 0;
    engine::HostedDatabase::WatchId m_serverTimeWatch = 0;
    std::string m_cloudDateSave;
    bool m_started = false;
    bool m_nodeAnswered = false;
    bool m_stagedFromCloud = false;
};

}  // namespace game
