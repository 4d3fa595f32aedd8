// Files in the data folder: names, atomic replacement, refusal of names that leave the folder.
#include "engine/save/data_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace engine_test {
using namespace engine;
namespace {

namespace fs = std::filesystem;

// Gives each test its own root with the data folder's path inside it. The folder itself is not
// created, so the tests also cover its creation, and looking at root reveals files written beside
// it.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        root = fs::temp_directory_path() / ("idle-data-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(root);
        folder = root / "data";
    }
    void TearDown() override {
        // With an error code, a failed cleanup does not throw and so does not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::vector<std::string> Listing(const fs::path& where) const {
        std::vector<std::string> names;
        for (const auto& item : fs::recursive_directory_iterator(where)) names.push_back(fs::relative(item.path(), where).string());
        // Directory iteration has no fixed order, so the names are sorted to make comparisons
        // stable. Folders are listed as well as files.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path folder;
};

TEST_F(DataFilesTest, WritesIntoAMissingFolderAndReadsBack) {
    DataFiles files(folder);
    ASSERT_TRUE(files.WriteText("/GameData_Zedorav.json", "{\"a\":1}").ok());
    // The zero bytes, one of them first, would cut the data short if it were handled as a C
    // string.
    const std::vector<uint8_t> bytes = {0x00, 0xff, 0x10, 0x00, 0x7f};
    ASSERT_TRUE(files.WriteBytes("cloud/icon.bin", bytes).ok());

    EXPECT_TRUE(files.Exists("GameData_Zedorav.json"));
    EXPECT_TRUE(files.Exists("/GameData_Zedorav.json"));
    // Exists answers for files; a folder of that name does not count.
    EXPECT_FALSE(files.Exists("cloud"));
    EXPECT_EQ(files.ReadText("GameData_Zedorav.json").value(), "{\"a\":1}");
    EXPECT_EQ(files.ReadBytes("/cloud/icon.bin").value(), bytes);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"GameData_Zedorav.json", "cloud", "cloud/icon.bin"}));

    ASSERT_TRUE(files.WriteText("empty.txt", "").ok());
    // An empty file reads back as a success with no content, unlike a missing one.
    EXPECT_EQ(files.ReadText("empty.txt").value(), "");
}

TEST_F(DataFilesTest, RewritingReplacesTheWholeFileAndLeavesNoTemporary) {
    DataFiles files(folder);
    ASSERT_TRUE(files.WriteText("deals.json", std::string(10000, 'x')).ok());
    // If the old file were overwritten in place without being cut, 9995 of the 10000 characters
    // would remain after "short".
    ASSERT_TRUE(files.WriteText("deals.json", "short").ok());
    EXPECT_EQ(files.ReadText("deals.json").value(), "short");
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"deals.json"});
}

TEST_F(DataFilesTest, MissingFilesAndRemoval) {
    DataFiles files(folder);
    const auto missing = files.ReadText("nothing.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.message().find("nothing.json"), std::string::npos) << missing.message();
    EXPECT_FALSE(files.ReadBytes("nothing.json").ok());

    ASSERT_TRUE(files.WriteText("a.json", "1").ok());
    EXPECT_TRUE(files.Remove("/a.json").ok());
    EXPECT_FALSE(files.Exists("a.json"));
    // Removing a file that is already gone counts as success, so callers need not check first.
    EXPECT_TRUE(files.Remove("a.json").ok());
}

TEST_F(DataFilesTest, AFolderThatCannotBeMadeIsAnError) {
    // A regular file takes the folder's path, so the folder cannot be created and the write has to
    // report that path.
    std::ofstream(root / "blocker") << "a file where the folder should be";
    DataFiles files(root / "blocker");
    const Status status = files.WriteText("x.json", "1");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find("blocker"), std::string::npos) << status.message();
}

struct NameCase {
    const char* name;
    const char* resolved;  // relative to the folder; null when refused
};

class DataFilesNames : public DataFilesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DataFilesNames, ResolveInsideTheFolderOrAreRefused) {
    DataFiles files(folder);
    const NameCase& c = GetParam();
    const auto path = files.Resolve(c.name);
    if (c.resolved) {
        ASSERT_TRUE(path.ok()) << path.message();
        // Paths compare element by element, without normalising, so "./here.json" must keep its
        // dot.
        EXPECT_EQ(*path, folder / c.resolved);
        return;
    }
    // The streamed text is evaluated only when the expectation fails, which is when the path holds
    // a value.
    EXPECT_FALSE(path.ok()) << path->string();
    EXPECT_FALSE(files.WriteText(c.name, "escaped").ok());
    EXPECT_FALSE(files.WriteBytes(c.name, {1}).ok());
    EXPECT_FALSE(files.ReadText(c.name).ok());
    EXPECT_FALSE(files.Remove(c.name).ok());
    EXPECT_FALSE(files.Exists(c.name));
    // Nothing was written anywhere, inside the folder or beside it.
    EXPECT_EQ(Listing(root), std::vector<std::string>{}) << c.name;
}

// Two dots are refused as a path element, not inside a name such as "a..b.json". "sub/.." does not
// leave the folder but names the folder itself, and "sub/" names no file, so both are refused.
INSTANTIATE_TEST_SUITE_P(Table, DataFilesNames,
                         ::testing::Values(NameCase{"GameData_Zedorav.json", "GameData_Zedorav.json"},
                                           NameCase{"/TVQDealsJson.json", "TVQDealsJson.json"}, NameCase{"//twice.json", "twice.json"},
                                           NameCase{"sub/deep/file.txt", "sub/deep/file.txt"}, NameCase{"./here.json", "./here.json"},
                                           NameCase{"a..b.json", "a..b.json"}, NameCase{"..", nullptr}, NameCase{"../x", nullptr},
                                           NameCase{"/../x", nullptr}, NameCase{"sub/../../x", nullptr}, NameCase{"sub/..", nullptr},
                                           NameCase{"", nullptr}, NameCase{"/", nullptr}, NameCase{"sub/", nullptr},
                                           NameCase{".", nullptr}),
                         [](const auto& row) {
                             // Test names may hold just letters, digits and underscores, so the
                             // row's index is used instead of the file name.
                             std::string name = std::to_string(row.index);
                             return name + (row.param.resolved ? "_Accepted" : "_Refused");
                         });

// A child rewrites one file over and over, alternating two contents of different sizes, and is
// killed at a random moment: the file must always be one of the two, whole.
TEST_F(DataFilesTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
    // The contents differ in both letter and length, so a mixed or shortened file matches neither.
    const std::string first(300000, 'a');
    const std::string second(700000, 'b');
    // Picks a delay of up to 20 milliseconds before each kill, so that it lands at different
    // points of a write.
    std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            DataFiles files(folder);
            for (int i = 0; i < 100000; ++i) {
                // _exit ends the child without running the test program's own exit handlers, which
                // belong to the parent.
                if (!files.WriteText("GameData.json", i % 2 ? second : first)) ::_exit(3);
                // Tells the parent that the first write is finished. From then on a whole file
                // must exist, whenever the kill comes.
                if (i == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(4);
            }
            ::_exit(5);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own writing end, so if the child dies early this returns 0 and
        // fails instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit codes 3, 4 and 5 mean a failed write, a failed signal and a finished loop. In those
        // cases the child was not killed while writing, and the round proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended early, status " << status;

        // The child has been reaped by now, so nothing is writing while the file is read.
        const auto text = DataFiles(folder).ReadText("GameData.json");
        ASSERT_TRUE(text.ok()) << text.message();
        EXPECT_TRUE(*text == first || *text == second) << "torn file of " << text->size() << " bytes";
    }
}

}  // namespace
}  // namespace engine_test
