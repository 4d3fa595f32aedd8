#pragma once
#include <string_view>

#include "engine/core/component.h"

namespace game {

// The older start menu's mode buttons. Each loads its mode's scene at once, without the
// loading scene; no such scene is built today, so a press is logged and the menu stays.
class MainMenu : public engine::Component {
public:
    void Go3PartMode();
    void Go4PartMode();
    void Go5PartMode();
    void Go6PartMode();
    void Go7PartMode();
    void Go8PartMode();
    void Go9PartMode();
    void Go10PartMode();

    // "3PartMode" ... "10PartMode"; parts outside 3..10 have no mode.
    static std::string_view ModeScene(int parts);

private:
    void GoMode(int parts);
};

}  // namespace game
