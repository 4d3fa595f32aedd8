#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class Time;

// Owns every running routine; resumed once a frame by the engine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void ResumeDue();
    // Frees the frames of stopped and finished routines; never called while one runs.
    void Collect();

    size_t RunningCount() const;
    size_t RunningCount(const Component* owner) const;
    const Time& time() const { return m_time; }

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::handle_type handle;
        bool stopped = false;
    };
    bool Due(const Entry& entry) const;
    // Runs the routine to its next wait; true, and marked stopped, when it has finished.
    bool Resume(Entry& entry);

    const Time& m_time;
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
    int m_running = 0;
};

}  // namespace engine
