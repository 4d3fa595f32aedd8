/*
 * Records the lifecycle calls a component receives and lets a test run its own code inside them. A
 * call adds its line to a shared journal and then runs the matching hook, if one is set; Only
 * later picks out the lines a test wants to compare. The journal is held by reference and must
 * outlive the probe.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine_test {

// Writes every lifecycle call it gets into a shared journal as "tag:Call".
class Probe : public engine::Component, public engine::UpdatesEachFrame, public engine::LateUpdatesEachFrame {
public:
    Probe(std::vector<std::string>& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}

    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    // Pause and quit have no hook, and recordUpdates does not silence them.
    void OnApplicationPause(bool paused) override { m_journal.push_back(m_tag + (paused ? ":Pause" : ":Resume")); }
    void OnApplicationQuit() override { m_journal.push_back(m_tag + ":Quit"); }

    bool recordUpdates = true;

private:
    void Note(const char* call, std::function<void(Probe&)>& hook) {
        const bool frameCall = std::string(call) == "Update" || std::string(call) == "LateUpdate";
        if (!frameCall || recordUpdates) m_journal.push_back(m_tag + ":" + call);
        // Runs after the line is written, so what a hook causes follows it: "killer:Update", then
        // "victim:OnDisable".
        if (hook) hook(*this);
    }
    std::vector<std::string>& m_journal;
    std::string m_tag;
};

// Keeps only the journal lines whose call is one of `calls`.
inline std::vector<std::string> Only(const std::vector<std::string>& journal, std::vector<std::string> calls) {
    std::vector<std::string> out;
    for (const auto& line : journal) {
        // For "a1:Awake" this gives "Awake". With no colon, npos + 1 wraps to 0 and the whole line
        // is compared.
        const auto call = line.substr(line.find(':') + 1);
        for (const auto& c : calls) {
            if (c == call) out.push_back(line);
        }
    }
    return out;
}

}  // namespace engine_test
