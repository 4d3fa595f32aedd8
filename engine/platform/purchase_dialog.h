#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Canvas;
class Text;

// The desktop's purchase confirmation: a dialog on its own persistent canvas, above every
// screen and the video overlay, with the product, its price, Buy and Cancel. Hidden while no
// purchase waits.
class PurchaseDialog : public Component {
public:
    using Answered = std::function<void(bool bought)>;
    static constexpr const char* kObjectName = "PurchaseDialog";
    static constexpr int kSortOrder = 1100;

    // The engine's dialog, built hidden on first use.
    static PurchaseDialog& Ensure(Engine& engine);

    // Shows the question; false (and no answer) when one is already open.
    bool Ask(const std::string& product, const std::string& price, Answered answered);
    bool open() const { return m_open; }
    void Buy() { Finish(true); }
    void Cancel() { Finish(false); }

private:
    void Build();
    void Finish(bool bought);

    Handle<Canvas> m_canvas;
    Handle<Text> m_product;
    Handle<Text> m_price;
    Answered m_answered;
    bool m_open = false;
};

}  // namespace engine
