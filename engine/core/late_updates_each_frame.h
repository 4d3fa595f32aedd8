#pragma once

namespace engine {

// As UpdatesEachFrame, for the call after routines and delayed messages have run.
class LateUpdatesEachFrame {
public:
    virtual ~LateUpdatesEachFrame() = default;

protected:
    virtual void LateUpdate() = 0;

private:
    friend class Engine;
};

}  // namespace engine
