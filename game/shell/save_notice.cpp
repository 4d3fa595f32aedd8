/*
 * Turns the save store's notices into a timed banner with a landscape and a portrait copy. Each
 * frame Update drains the waiting notices, writes the text of each into both copies, sets when it
 * must vanish, and then follows turns of the device. m_shown ties the parts together: while it is
 * empty the banner counts as hidden, so a turn cannot switch a copy on.
 */
#include "game/shell/save_notice.h"

#include "engine/core/time.h"
#include "engine/device/device.h"

namespace game {

std::string SaveNotice::TextFor(engine::SaveStore::Notice notice) {
    using Notice = engine::SaveStore::Notice;
    switch (notice) {
        case Notice::Repaired:
            return "Your save was damaged. Everything that could be read was kept; a copy of the old file is in the data folder.";
        case Notice::PausedNoSpace: return "Saving is paused: the disk is full. Your progress is kept and saved as soon as there is space.";
        case Notice::PausedCannotWrite: return "Saving is paused: the save file cannot be written. Your progress is kept until it can.";
        case Notice::Resumed: return "Saving works again. Your progress is safe.";
    }
    return {};
}

void SaveNotice::Start() {
    const engine::Device& device = GetDevice();
    ApplyCopy(OrientationRule::AtStart(device.orientation(), device.screen()));
    Hide();
}

void SaveNotice::Update() {
    using Notice = engine::SaveStore::Notice;
    // Several notices in one frame overwrite each other, so the text and the hide time of the last
    // one stay.
    for (Notice notice : GetStore().TakeNotices()) {
        Show(TextFor(notice));
        // A pause is news until it is over; the rest fade after a while.
        m_hideAt = notice == Notice::PausedNoSpace || notice == Notice::PausedCannotWrite ? -1.0f : GetTime().time() + kShowSeconds;
    }
    // A notice shown at 10 s hides in the first frame at or after 16 s; a negative m_hideAt keeps
    // the banner up.
    if (!m_shown.empty() && m_hideAt >= 0.0f && GetTime().time() >= m_hideAt) Hide();
    if (const auto copy = m_follower.Next(GetDevice().orientation(), FlatDevice::KeepsCopy)) ApplyCopy(*copy);
}

void SaveNotice::Show(const std::string& text) {
    // Set first, because ApplyCopy returns early on an empty text.
    m_shown = text;
    for (auto* label : {&landScapeText, &portratText}) {
        if (engine::Text* t = label->Get()) t->SetText(text);
    }
    const engine::Device& device = GetDevice();
    ApplyCopy(OrientationRule::AtStart(device.orientation(), device.screen()));
}

void SaveNotice::Hide() {
    m_shown.clear();
    for (auto* copy : {&landScape, &portrat}) {
        if (engine::SceneObject* object = copy->Get()) object->SetActive(false);
    }
}

void SaveNotice::ApplyCopy(ScreenCopy copy) {
    if (m_shown.empty()) return;
    if (engine::SceneObject* landscape = landScape.Get()) landscape->SetActive(copy == ScreenCopy::Landscape);
    if (engine::SceneObject* portrait = portrat.Get()) portrait->SetActive(copy == ScreenCopy::Portrait);
}

}  // namespace game
