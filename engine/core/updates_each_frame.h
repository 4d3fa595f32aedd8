#pragma once

namespace engine {

// A component that needs a call every frame says so by deriving from this as well as from
// Component. Only such components sit in the engine's update list, so the many that never
// update cost a frame nothing. Overriding Update without this base does not compile.
class UpdatesEachFrame {
public:
    virtual ~UpdatesEachFrame() = default;

protected:
    virtual void Update() = 0;

private:
    friend class Engine;
};

}  // namespace engine
