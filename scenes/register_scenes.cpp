/*
 * Tells the scene manager how to build each scene by name: first the fixed scenes, then one scene
 * per world file. Registration stores builders, and no scene is built here. World files are read
 * and checked at once, so a bad file shows up in the log at start-up instead of when its world is
 * opened.
 */
#include "scenes/register_scenes.h"

#include <memory>

#include "engine/core/log.h"
#include "game/common/scene_names.h"
#include "scenes/data_folder.h"
#include "scenes/demo_wheel.h"
#include "scenes/legacy_menu.h"
#include "scenes/load_scene.h"
#include "scenes/splash_scenes.h"
#include "scenes/world_data.h"
#include "scenes/world_scene.h"

void RegisterAllScenes(engine::SceneManager& sceneManager) {
    namespace names = game::scene_names;
    sceneManager.Register(std::string(names::sabelton_SplashScreen), scenes::BuildStudioSplash);
    sceneManager.Register(std::string(names::SplashScreen), scenes::BuildGameSplash);
    sceneManager.Register(std::string(names::LoadScene), scenes::BuildLoadScene);
    sceneManager.Register(std::string(names::MainMenu), scenes::BuildMainMenuScene);
    sceneManager.Register(std::string(names::DemoWheel), [](engine::Scene& scene) { scenes::BuildDemoWheelScene(scene); });

    const std::filesystem::path folder = scenes::DataFolder() / "worlds";
    const auto files = scenes::WorldData::Files(folder);
    if (files.empty()) engine::Log::Error("no world files in " + folder.string());
    // Files are handled one by one, and a failing file skips its own world without stopping the
    // rest.
    for (const auto& file : files) {
        engine::Result<scenes::WorldData> world = scenes::WorldData::Read(file);
        if (!world) {
            engine::Log::Error("world left out: " + world.message());
            continue;
        }
        // The fixed scenes are already registered, so a world can't take over one of their names.
        // Of two files with the same worldName, the one listed first wins.
        if (sceneManager.IsRegistered(world->worldName)) {
            engine::Log::Error("world left out: " + file.string() + ": field \"worldName\" names the scene \"" + world->worldName +
                               "\", which is already registered");
            continue;
        }
        // The builder outlives this loop, so it shares ownership of the data, which stays const.
        // After the move the name must be read from data, as world has been emptied.
        auto data = std::make_shared<const scenes::WorldData>(std::move(world).value());
        sceneManager.Register(data->worldName, [data](engine::Scene& scene) { scenes::BuildWorldScene(scene, *data); });
    }
}
