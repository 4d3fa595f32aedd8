#include "game/shell/avatar_option.h"

#include "engine/bus/message_bus.h"
#include "engine/core/scene_manager.h"
#include "game/common/message_names.h"
#include "game/common/scene_names.h"

namespace game {

std::string AvatarOption::SceneFor(const std::string& namestring) {
    if (namestring == "Banker") return "Italy";
    if (namestring == "Resort") return std::string(scene_names::LasVegas);
    return namestring;
}

void AvatarOption::OnChangeScene(const std::string& namestring) {
    const std::string name = SceneFor(namestring);
    const std::string report = (name == "Japan" ? "Event_Enter_Room_" : "Enter_Room_") + name;
    GetBus().Send(messages::OnGA_NormalReport, engine::Payload(report));
    // Three requests in one frame: the last load asked for wins, so the clock's request for the
    // loading scene in between is replaced by the direct load.
    GetScenes().LoadScene(name);
    GetBus().Send(messages::OnStartChangeScene, engine::Payload(name));
    GetScenes().LoadScene(name);
}

void AvatarOption::avatarChange(int /*i*/) {}

}  // namespace game
