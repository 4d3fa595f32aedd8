// One running copy per data folder: a second engine keeps out of the save while the first
// lives, and the folder is free again once the first is gone, however it ended.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/save/data_folder_lock.h"
#include "engine/save/save_store.h"
#include "harness/harness.h"

namespace engine_test {

namespace {

std::unique_ptr<engine::Engine> EngineOn(const std::filesystem::path& folder) {
    engine::EngineOptions options;
    options.dataFolder = folder;
    return std::make_unique<engine::Engine>(std::move(options));
}

TEST(DataFolderLock, ASecondEngineIsRefusedAndWritesNothingUntilTheFirstIsGone) {
    harness::Harness h;
    ASSERT_TRUE(h.engine().dataFolderStatus().ok());
    h.store().Save("Mine", 1);
    h.Step();

    {
        auto second = EngineOn(h.dataFolder());
        ASSERT_FALSE(second->dataFolderStatus().ok());
        EXPECT_EQ(second->dataFolderStatus().message(),
                  "the data folder " + h.dataFolder().string() + " is in use by another copy of the game");
        // Its writes stay in its memory: the first copy's save is untouched.
        second->GetStore().Save("Mine", 2);
        second->GetStore().Save("Intruder", 1);
        second->Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(h.store().Load("Mine", 0), 1);

    // A restart frees the folder before the next engine takes it.
    h.Restart();
    ASSERT_TRUE(h.engine().dataFolderStatus().ok());
    EXPECT_EQ(h.store().Load("Mine", 0), 1);
    EXPECT_FALSE(h.store().Exists("Intruder"));
}

TEST(DataFolderLock, AKilledCopyLeavesTheFolderFreeAndItsSaveWhole) {
    harness::Harness h;  // only for its temporary folder
    const std::filesystem::path folder = h.dataFolder() / "killed";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        auto engine = EngineOn(folder);
        if (!engine->dataFolderStatus().ok()) ::_exit(3);
        engine->GetStore().Save("Child", 7);
        engine->Tick(1.0f / 60.0f);  // commits the frame
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(4);
        while (true) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never held the folder";
    ::close(ready[0]);

    EXPECT_FALSE(EngineOn(folder)->dataFolderStatus().ok()) << "refused while the other copy runs";
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto next = EngineOn(folder);
    ASSERT_TRUE(next->dataFolderStatus().ok()) << next->dataFolderStatus().message();
    EXPECT_EQ(next->GetStore().Load("Child", 0), 7);
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileSaysWhyAndIsNotTakenForAnotherCopy) {
    const engine::DataFolderLock lock = engine::DataFolderLock::Take("/proc/no-such-folder");
    EXPECT_EQ(lock.state(), engine::DataFolderLock::State::Unavailable);
    EXPECT_NE(lock.message().find("cannot open /proc/no-such-folder/instance.lock"), std::string::npos) << lock.message();
}

}  // namespace

}  // namespace engine_test
