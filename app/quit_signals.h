#pragma once

namespace app {

// SIGINT and SIGTERM ask the app to quit the ordinary way (quit, save sync, exit 0).
class QuitSignals {
public:
    // Installs the handlers; Restore puts the ones before back.
    static void Install();
    static void Restore();
    static bool Requested();
    static void Clear();
};

}  // namespace app
