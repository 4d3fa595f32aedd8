#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace game {

// The info popup of a world: the screens' info buttons open one of its entries (a title and a
// message) in every copy of the popup; the popup's close button hides them all.
class HelpManagerScript : public engine::Component {
public:
    // Set by the scene: the copies, each copy's title and message, and the entries.
    std::vector<engine::Handle<engine::SceneObject>> HelPopUp;
    std::vector<engine::Handle<engine::Text>> UI_Title, UI_Message;
    std::vector<std::string> TitleOfMessage;
    std::vector<std::string> helpMesssage;

    // An entry outside the list is logged and ignored.
    void OnShow(int32_t numMessage);
    void OnCloseAllHelp();

protected:
    void Start() override;
};

}  // namespace game
