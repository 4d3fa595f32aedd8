/*
 * Shows and hides an info popup that exists in several copies. OnShow checks the entry number
 * against both text lists, reports the press on the message bus, then activates each copy and
 * fills it by matching index; OnCloseAllHelp reports and hides them again.
 */
#include "game/shell/help_manager_script.h"

#include "engine/core/log.h"
#include "game/common/message_names.h"
#include "game/common/ui_handles.h"

namespace game {
namespace {
constexpr int kClick = 1;
}  // namespace

void HelpManagerScript::Start() {
    for (const auto& popup : HelPopUp) SetActive(popup, false);
}

// An entry needs both a title and a message: with five titles and four messages, number 4 is
// refused before anything is sent or shown.
void HelpManagerScript::OnShow(int32_t numMessage) {
    if (numMessage < 0 || static_cast<size_t>(numMessage) >= TitleOfMessage.size() ||
        static_cast<size_t>(numMessage) >= helpMesssage.size()) {
        engine::Log::Warning("info popup: no entry " + std::to_string(numMessage));
        return;
    }
    const size_t n = static_cast<size_t>(numMessage);
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("ShowInfoBtn_" + TitleOfMessage[n]));
    for (size_t i = 0; i < HelPopUp.size(); ++i) {
        SetActive(HelPopUp[i], true);
        // The text lists may be shorter than HelPopUp; a copy without its own title or message
        // field still opens.
        if (i < UI_Title.size()) SetText(UI_Title[i], TitleOfMessage[n]);
        if (i < UI_Message.size()) SetText(UI_Message[i], helpMesssage[n]);
    }
}

void HelpManagerScript::OnCloseAllHelp() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("CloseInfoBtn"));
    for (const auto& popup : HelPopUp) SetActive(popup, false);
}

}  // namespace game
