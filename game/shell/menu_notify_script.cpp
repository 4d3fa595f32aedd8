/*
 * Builds its message name from `name` at enable; the handler is empty.
 */
#include "game/shell/menu_notify_script.h"

namespace game {

void MenuNotifyScript::OnEnable() { Listen("On_" + name, &MenuNotifyScript::OnturnOnbutton); }

void MenuNotifyScript::OnturnOnbutton() {}

}  // namespace game
