#include "game/shell/help_manager_script.h"

#include "engine/core/log.h"
#include "game/common/message_names.h"

namespace game {
namespace {
constexpr int kClick = 1;
}  // namespace

void HelpManagerScript::Start() {
    for (const auto& popup : HelPopUp) {
        if (engine::SceneObject* p = popup.Get()) p->SetActive(false);
    }
}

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
        if (engine::SceneObject* popup = HelPopUp[i].Get()) popup->SetActive(true);
        if (i < UI_Title.size()) {
            if (engine::Text* title = UI_Title[i].Get()) title->SetText(TitleOfMessage[n]);
        }
        if (i < UI_Message.size()) {
            if (engine::Text* message = UI_Message[i].Get()) message->SetText(helpMesssage[n]);
        }
    }
}

void HelpManagerScript::OnCloseAllHelp() {
    GetBus().Send(messages::PopButton, engine::Payload(kClick));
    GetBus().Send(messages::OnTapGA_Report, engine::Payload("CloseInfoBtn"));
    for (const auto& popup : HelPopUp) {
        if (engine::SceneObject* p = popup.Get()) p->SetActive(false);
    }
}

}  // namespace game
