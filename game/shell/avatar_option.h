#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace game {

// The older menu's profile card. Its scene buttons change the scene by name; the avatar and
// profile images are scene data that nothing reads.
class AvatarOption : public engine::Component {
public:
    engine::Handle<engine::Image> avatartImageLand, avatartImagePort;
    engine::Handle<engine::Image> profilePort, ProfileLand;
    engine::Handle<engine::SceneObject> loadingCanvas;

    // "Banker" goes to "Italy" and "Resort" to "Las Vegas"; any other name is the scene's own.
    // The named scene is loaded directly, the clock told of it on the way.
    void OnChangeScene(const std::string& namestring);
    void avatarChange(int i);

    static std::string SceneFor(const std::string& namestring);
};

}  // namespace game
