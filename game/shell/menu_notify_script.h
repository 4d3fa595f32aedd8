#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/color.h"
#include "engine/ui/text.h"

namespace game {

// A menu button's notice dot of the older menu: it listens to "On_" + name while enabled and
// does nothing when that arrives. Nothing in the game sends it.
class MenuNotifyScript : public engine::Component {
public:
    std::string name;
    engine::Handle<engine::Text> btnText;
    engine::Color disable = engine::Color::FromBytes(110, 104, 120);
    engine::Color availColor = engine::Color::White();

    void OnturnOnbutton();

protected:
    void OnEnable() override;
};

}  // namespace game
