/*
 * Runs coroutines alongside the frame loop. Each wait's await_suspend records in the promise what
 * to wait for and the frame it suspended in; ResumeDue later asks Due about each entry and resumes
 * those that are ready. Stopping or finishing only marks an entry, and Collect destroys the marked
 * coroutines once no routine is executing. The scheduler owns each coroutine it takes over in
 * Start.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // No exception crosses the frame loop: log it and let the routine end.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void WaitSeconds::await_suspend(Routine::handle_type h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Seconds;
    // The first frame to reach this time resumes the routine: a 0.5 second wait begun at 2.0 gives
    // 2.5, so of frames at 2.4 and 2.6 the second one does.
    p.wakeTime = p.scheduler->time().timeAsDouble() + static_cast<double>(seconds);
    p.suspendFrame = p.scheduler->time().frameCount();
}

void NextFrame::await_suspend(Routine::handle_type h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Frame;
    p.suspendFrame = p.scheduler->time().frameCount();
}

void WaitUntil::await_suspend(Routine::handle_type h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Until;
    p.until.reset(m_predicate);
    p.suspendFrame = p.scheduler->time().frameCount();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : m_entries) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    handle.promise().scheduler = this;
    m_entries.push_back({m_nextId++, owner, handle});
    const uint64_t id = m_entries.back().id;
    // The first stretch runs right here, up to the first wait. When started from inside another
    // routine, cleanup is left to a later Collect.
    if (Resume(m_entries.back()) && m_running == 0) Collect();
    return {id};
}

bool RoutineScheduler::Resume(Entry& entry) {
    // The entry may move while the routine runs (it can start others), so only its id and
    // frame are used after the resumption.
    const auto handle = entry.handle;
    const uint64_t id = entry.id;
    ++m_running;
    handle.resume();
    --m_running;
    if (!handle.done()) return false;
    for (auto& e : m_entries) {
        if (e.id == id) e.stopped = true;
    }
    return true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : m_entries) {
        if (e.id == handle.id) e.stopped = true;
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : m_entries) {
        if (e.owner == owner) e.stopped = true;
    }
}

bool RoutineScheduler::Due(const Entry& entry) const {
    const auto& p = entry.handle.promise();
    const uint64_t frame = m_time.frameCount();
    // A wait begun in frame 10 is due in frame 11 at the earliest, even a WaitSeconds of zero.
    if (frame <= p.suspendFrame) return false;
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::Frame: return true;
        case Routine::WaitKind::Seconds: return m_time.timeAsDouble() >= p.wakeTime;
        case Routine::WaitKind::Until: return !p.until || !*p.until || (*p.until)();
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    // The count is taken first: routines started during this pass are appended behind it and have
    // already had their first run in Start.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_entries[i].stopped || !Due(m_entries[i])) continue;
        // The predicate may have stopped this routine.
        if (m_entries[i].stopped) continue;
        Resume(m_entries[i]);
    }
    Collect();
}

void RoutineScheduler::Collect() {
    // A routine may be stopped from its own body, and destroying a coroutine while it executes is
    // undefined, so marked entries wait for the outermost resume to return.
    if (m_running > 0) return;
    // Destroying a frame can run destructors that stop other routines; loop until stable.
    for (;;) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.stopped; });
        if (it == m_entries.end()) return;
        auto handle = it->handle;
        // Erased before the destroy, since destructors run by it may change the list and
        // invalidate the iterator.
        m_entries.erase(it);
        handle.destroy();
    }
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.stopped; }));
}

size_t RoutineScheduler::RunningCount(const Component* owner) const {
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [owner](const Entry& e) { return !e.stopped && e.owner == owner; }));
}

}  // namespace engine
