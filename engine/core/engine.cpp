#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/audio/silent_audio.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/save/data_files.h"
#include "engine/save/data_folder_lock.h"
#include "engine/save/save_store.h"
#include "engine/tween/tween_manager.h"

namespace engine {

Engine::Engine(EngineOptions options)
    : m_store(std::make_unique<SaveStore>()),
      m_files(std::make_unique<DataFiles>(options.dataFolder)),
      m_device(std::make_unique<Device>(std::move(options.clock))),
      m_tweens(std::make_unique<TweenManager>()),
      m_audio(options.audio ? std::move(options.audio) : std::make_unique<SilentAudio>()),
      m_targetFrameRate(options.targetFrameRate) {
    m_persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    m_persistent->m_live = true;
    if (!options.dataFolder.empty()) {
        m_device->SetDataFolder(options.dataFolder);
        std::error_code ec;
        std::filesystem::create_directories(options.dataFolder, ec);
        // Two copies writing one save would undo each other's progress: the second keeps out,
        // and its owner reads why from dataFolderStatus(). A folder that cannot hold the lock
        // file is left to the store, which says what is wrong with it.
        DataFolderLock lock = DataFolderLock::Take(options.dataFolder);
        if (lock.state() == DataFolderLock::State::HeldByAnother) {
            m_dataFolderStatus = Status::Fail(lock.message());
            return;
        }
        if (!lock.held()) Log::Warning("data folder: " + lock.message() + "; a second copy would not be kept out");
        m_folderLock = std::make_unique<DataFolderLock>(std::move(lock));
        // The store logs what went wrong itself and keeps working in memory or on a fresh file.
        (void)m_store->Open(options.dataFolder / "save.db");
    }
}

Engine::~Engine() {
    // Tear down with the usual calls, so components can still save on the way out.
    // The scene stays reachable while it is torn down: components may still look things up.
    if (m_scene) DestroyScene(m_scene);
    DestroyScene(m_persistent);
    FreeDestroyed();
    (void)m_store->Sync();
}

void Engine::Register(Component* component) {
    component->m_serial = ++m_nextSerial;
    m_components.push_back(component->GetHandle());
    if (component->m_updates) m_updaters.push_back({component->GetHandle(), component->m_updates});
    if (component->m_lateUpdates) m_lateUpdaters.push_back({component->GetHandle(), component->m_lateUpdates});
}

void Engine::Activate(const std::vector<Component*>& components) {
    // Awake on every component first, then enable; an object destroyed in its awake is skipped.
    for (Component* c : components) {
        if (c->m_destroyed || !c->m_object->activeInHierarchy() || c->m_awoken) continue;
        c->m_awoken = true;
        c->Awake();
    }
    for (Component* c : components) {
        if (c->m_destroyed || !c->m_object->activeInHierarchy() || !c->m_enabled || c->m_enableCalled) continue;
        if (!c->m_object->scene() || !c->m_object->scene()->live()) continue;
        c->m_enableCalled = true;
        if (!c->m_started && !c->m_startQueued) {
            c->m_startQueued = true;
            m_startQueue.push_back({c->GetHandle(), c->m_serial});
        }
        c->OnEnable();
    }
}

void Engine::Deactivate(const std::vector<Component*>& components) {
    for (Component* c : components) {
        if (c->m_enableCalled) {
            c->m_enableCalled = false;
            c->OnDisable();
        }
        StopOwned(c);
    }
}

void Engine::StopOwned(Component* component) {
    m_routines.StopAll(component);
    component->m_listeners.clear();
}

void Engine::ScheduleDestroy(SceneObject* object) { m_toDestroy.push_back(object); }

void Engine::FreeDestroyed() {
    bool freedAny = false;
    while (!m_toDestroy.empty()) {
        std::vector<Handle<SceneObject>> batch;
        for (SceneObject* o : m_toDestroy) batch.push_back(o->GetHandle());
        m_toDestroy.clear();
        for (auto& handle : batch) {
            SceneObject* object = handle.Get();
            if (!object) continue;  // went with an ancestor
            std::vector<Component*> components;
            std::vector<SceneObject*> stack{object};
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                for (auto& c : o->m_components) components.push_back(c.get());
                for (auto& child : o->m_children) stack.push_back(child.get());
            }
            for (Component* c : components) {
                StopOwned(c);
                if (c->m_awoken) c->OnDestroy();
            }
            m_routines.Collect();
            freedAny = true;
            std::unique_ptr<SceneObject> owned;
            if (SceneObject* parent = object->m_parent) {
                auto& siblings = parent->m_children;
                auto it = std::find_if(siblings.begin(), siblings.end(), [object](const auto& c) { return c.get() == object; });
                if (it != siblings.end()) {
                    owned = std::move(*it);
                    siblings.erase(it);
                }
            } else if (object->m_scene) {
                owned = object->m_scene->Detach(object);
            }
        }
    }
    if (freedAny) CompactComponents();
}

void Engine::CompactComponents() {
    std::erase_if(m_components, [](const Handle<Component>& h) { return !h; });
    std::erase_if(m_updaters, [](const Updater& u) { return !u.component; });
    std::erase_if(m_lateUpdaters, [](const LateUpdater& u) { return !u.component; });
    std::erase_if(m_startQueue, [](const Queued& q) { return !q.component; });
    std::erase_if(m_lateAsked, [](const Queued& q) { return !q.component; });
}

void Engine::AskLateUpdate(Component* component) { m_lateAsked.push_back({component->GetHandle(), component->m_serial}); }

void Engine::RunAskedLateUpdates() {
    // A late update may ask for another (a layout resizing a nested one): those run in a further
    // pass of the same frame, up to a bound, so a chain settles without waiting a frame per link.
    constexpr int kPasses = 8;
    auto bySerial = [](const Queued& a, const Queued& b) { return a.serial < b.serial; };
    std::vector<Queued> notStarted;
    m_visits.lateAsked = 0;
    for (int pass = 0; pass < kPasses && !m_lateAsked.empty(); ++pass) {
        m_lateBatch.swap(m_lateAsked);
        if (!std::is_sorted(m_lateBatch.begin(), m_lateBatch.end(), bySerial)) std::sort(m_lateBatch.begin(), m_lateBatch.end(), bySerial);
        m_visits.lateAsked += m_lateBatch.size();
        for (const Queued& q : m_lateBatch) {
            Component* c = q.component.Get();
            if (!c) continue;
            if (c->m_enableCalled && !c->m_started) {
                notStarted.push_back(q);  // still asked: it runs once it has started
                continue;
            }
            c->m_lateAsked = false;
            if (c->m_enableCalled) c->m_lateWhenAsked->LateUpdate();
        }
        m_lateBatch.clear();
    }
    m_lateAsked.insert(m_lateAsked.end(), notStarted.begin(), notStarted.end());
}

void Engine::RunStarts() {
    // Whatever is enabled while these run waits for the next frame.
    m_startBatch.swap(m_startQueue);
    auto bySerial = [](const Queued& a, const Queued& b) { return a.serial < b.serial; };
    if (!std::is_sorted(m_startBatch.begin(), m_startBatch.end(), bySerial)) {
        std::sort(m_startBatch.begin(), m_startBatch.end(), bySerial);
    }
    m_visits.start = m_startBatch.size();
    for (const Queued& q : m_startBatch) {
        Component* c = q.component.Get();
        if (!c) continue;
        c->m_startQueued = false;
        // Disabled before its turn: it queues again when it is next enabled.
        if (!c->m_enableCalled || c->m_started) continue;
        c->m_started = true;
        c->Start();
    }
    m_startBatch.clear();
}

void Engine::GoLive(Scene& scene) {
    // Roots marked persistent while the scene was built move now, or go if a copy already lives.
    std::vector<SceneObject*> marked;
    for (auto& root : scene.m_roots) {
        if (root->m_persistent) marked.push_back(root.get());
    }
    for (SceneObject* root : marked) {
        if (FindPersistent(root->name())) {
            root->MarkDestroyed();
            ScheduleDestroy(root);
        } else {
            root->MoveToPersistentScene();
        }
    }
    std::vector<Component*> components;
    for (SceneObject* root : marked) {
        if (!root->isDestroyed()) root->CollectComponents(components, true);
    }
    scene.m_live = true;
    for (auto& root : scene.m_roots) root->CollectComponents(components, true);
    Activate(components);
}

void Engine::DestroyScene(std::unique_ptr<Scene>& scene) {
    FreeDestroyed();
    std::vector<Component*> components;
    for (auto& root : scene->m_roots) root->CollectComponents(components, false);
    if (scene->m_live) {
        Deactivate(components);
        for (Component* c : components) {
            if (c->m_awoken) c->OnDestroy();
        }
    }
    for (Component* c : components) {
        c->m_destroyed = true;
        StopOwned(c);
    }
    m_routines.Collect();
    // Anything destroyed during the teardown goes with the scene.
    std::erase_if(m_toDestroy, [&scene](SceneObject* o) { return o->scene() == scene.get(); });
    scene.reset();
    CompactComponents();
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    if (m_scene) DestroyScene(m_scene);
    m_scene = std::move(next);
    GoLive(*m_scene);
}

void Engine::Tick(float dt) {
    if (m_paused) return;
    dt = m_time.BeginFrame(dt);
    m_bus.SetFrame(m_time.frameCount());
    m_bus.AdvanceTo(m_time.timeAsDouble());
    m_scenes.Step();

    RunStarts();
    // Components added during a pass join the lists at the end and are not visited in it:
    // they have not started yet.
    const size_t updaters = m_updaters.size();
    m_visits.update = updaters;
    for (size_t i = 0; i < updaters && i < m_updaters.size(); ++i) {
        const Updater u = m_updaters[i];
        Component* c = u.component.Get();
        if (c && c->m_enableCalled && c->m_started) u.call->Update();
    }
    m_routines.ResumeDue();
    m_bus.DeliverDue();
    const size_t lateUpdaters = m_lateUpdaters.size();
    m_visits.lateUpdate = lateUpdaters;
    for (size_t i = 0; i < lateUpdaters && i < m_lateUpdaters.size(); ++i) {
        const LateUpdater u = m_lateUpdaters[i];
        Component* c = u.component.Get();
        if (c && c->m_enableCalled && c->m_started) u.call->LateUpdate();
    }
    RunAskedLateUpdates();
    m_tweens->Tick(dt);
    m_audio->Tick(dt);
    FreeDestroyed();
    // A failed commit stays pending for the next frame; the store logs it once per stretch.
    (void)m_store->CommitFrame();
}

void Engine::ForEachLive(const std::function<void(Component&)>& fn) {
    // Snapshot: handlers may create or destroy objects.
    std::vector<Handle<Component>> live;
    for (const auto& h : m_components) {
        if (Component* c = h.Get(); c && c->m_enableCalled) live.push_back(h);
    }
    for (auto& h : live) {
        if (Component* c = h.Get(); c && c->m_enableCalled) fn(*c);
    }
}

void Engine::Pause(bool paused) {
    if (paused == m_paused) return;
    if (paused) {
        ForEachLive([](Component& c) { c.OnApplicationPause(true); });
        m_paused = true;
        (void)m_store->Sync();
    } else {
        m_paused = false;
        ForEachLive([](Component& c) { c.OnApplicationPause(false); });
    }
}

void Engine::Quit() {
    if (m_quit) return;
    m_quit = true;
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
    (void)m_store->Sync();
}

SceneObject* Engine::FindObject(std::string_view path) const {
    if (m_scene) {
        if (SceneObject* found = m_scene->Find(path)) return found;
    }
    return m_persistent ? m_persistent->Find(path) : nullptr;
}

SceneObject* Engine::FindPersistent(std::string_view name) const {
    if (!m_persistent) return nullptr;
    for (const auto& root : m_persistent->m_roots) {
        if (!root->isDestroyed() && root->name() == name) return root.get();
    }
    return nullptr;
}

}  // namespace engine
