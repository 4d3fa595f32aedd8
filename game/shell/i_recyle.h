#pragma once

namespace game {

// A part of a pooled object that hears when the object is handed out again and given back.
class IRecyle {
public:
    virtual ~IRecyle() = default;
    virtual void Restart() = 0;
    virtual void Shutdown() = 0;
};

}  // namespace game
