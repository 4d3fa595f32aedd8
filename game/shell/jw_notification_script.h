#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/device/clock.h"

namespace engine {
class ILocalNotifications;
struct LocalNotification;
}  // namespace engine

namespace game {

// Reminders that call the player back, on the persistent "GameTimer": when the game goes to
// the background or quits, every pending one is cancelled and the list is scheduled anew;
// coming back cancels them all.
class JwNotificationSCript : public engine::Component {
public:
    std::vector<std::string> ShowPopupNotificationMessage;
    std::vector<float> ScheduleNotificationTime;

    // For a button.
    void OnScheduleNotification();

    // Seconds from local `now` to 00:00 of the next Wednesday or Sunday.
    static double SecondsToNextChallengeDay(engine::SystemTime localNow);

protected:
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Single {
        int id = 0;
        std::string message;
        engine::SystemTime due;
    };

    void Leave();
    void OnCancelScheduleNotification();
    void OnStartSchedulaNotification();
    void OnSetupNotificationBusiness(const std::vector<std::string>& messageAndDelay);
    engine::ILocalNotifications* Device() const;
    engine::LocalNotification Make(int id, double delay, std::string title, std::string message) const;
    std::string ProductName() const;

    int numMessageUsed = 0;
    // The singles scheduled since the last return: a cancel-all on the way out must not lose
    // one that was scheduled just before it.
    std::vector<Single> m_singles;
};

}  // namespace game
