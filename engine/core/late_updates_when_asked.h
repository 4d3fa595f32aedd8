#pragma once

namespace engine {

// As LateUpdatesEachFrame, for a component that has work only now and then (a layout that was
// changed): it gets its LateUpdate only in frames where it called RequestLateUpdate, so at rest
// it costs a frame nothing.
class LateUpdatesWhenAsked {
public:
    virtual ~LateUpdatesWhenAsked() = default;

protected:
    virtual void LateUpdate() = 0;

private:
    friend class Engine;
};

}  // namespace engine
