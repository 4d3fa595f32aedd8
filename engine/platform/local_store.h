#pragma once
#include <memory>

#include "engine/platform/store.h"

namespace engine {

class Engine;

// The store a desktop player meets: each purchase asks in a dialog above every screen, with the
// product's local price, Buy and Cancel. No money moves. Must not outlive its engine.
class LocalStore : public Store {
public:
    explicit LocalStore(Engine& engine) : m_engine(engine) {}

protected:
    void Decide(const Product& product) override;

private:
    Engine& m_engine;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace engine
