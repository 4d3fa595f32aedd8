#include "scenes/main_screen_parts.h"

// The screens whose feature is not built yet: a titled window that says so and closes back to
// the world; their feature fills the panel later.
namespace scenes::main_screen {
namespace {

namespace kit = ui_kit;

constexpr const char* kReservedText = "Coming soon, Boss.";

void BuildReserved(const ScreenCopy& copy, const ScreenName& name, GameManagerHandle manager) {
    const Metrics& m = MetricsOf(copy);
    kit::Popup window = MakeWindow(copy.panel, "Window", name.title, m.window, ShowScreen(manager, screen_number::World));
    BodyText(window.body, "Text", kReservedText, m.line, m.font);
}

}  // namespace

void BuildReservedScreen(const ScreenFrame& frame, const ScreenName& name, const ScreenContext& context) {
    BuildReserved(frame.landscape, name, context.manager);
    BuildReserved(frame.portrait, name, context.manager);
}

}  // namespace scenes::main_screen
