/*
 * Turns the command line into either a printed answer with an exit code or a running app. Help and
 * version exit 0, a bad command line exits 2 with its message on stderr, and a run exits with
 * whatever App::Run returns.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"
#include "game/common/scene_names.h"
#ifdef IDLE_HAS_SCENES
#include "scenes/register_scenes.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const app::CommandLine::Outcome parsed = app::CommandLine::Parse(args);
    switch (parsed.action) {
        case app::CommandLine::Action::Help: std::cout << app::CommandLine::Usage(); return 0;
        case app::CommandLine::Action::Version: std::cout << app::CommandLine::Version() << '\n'; return 0;
        case app::CommandLine::Action::Error: std::cerr << "idle-empire: " << parsed.error << '\n'; return 2;
        case app::CommandLine::Action::Run: break;
    }
    app::App::Registrar registrar;
#ifdef IDLE_HAS_SCENES
    // Without IDLE_HAS_SCENES the registrar is passed on default-constructed.
    registrar = RegisterAllScenes;
#endif
    app::App application(parsed.options, std::string(game::scene_names::sabelton_SplashScreen), registrar, std::cout, std::cerr);
    return application.Run();
}
