// The save store on a disk that fills up: changes wait in memory, the player hears once that
// saving paused and once that it resumed, and nothing of the session is lost once space is back.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/save/save_store.h"
#include "tests/engine/support/run_in_child.h"

namespace engine_test {
using namespace engine;
namespace {

namespace fs = std::filesystem;
using Notice = SaveStore::Notice;

// How the child makes space run out and come back.
enum class Scarcity { SmallDisk, FileSizeLimit };

// One object drives a whole run in the child: Mount before the first file is written, then
// Exhaust, then Free. What it changes belongs to the child process, so nothing has to be undone in
// the parent.
class Space {
public:
    Space(Scarcity scarcity, fs::path folder) : m_scarcity(scarcity), m_folder(std::move(folder)) {}

    // A 1 MiB tmpfs over the folder, in a mount namespace of the child's own; false when the
    // machine does not allow one.
    bool Mount() {
        if (m_scarcity != Scarcity::SmallDisk) return true;
        // A private mount namespace needs privilege. Without it, a new user namespace, where the
        // process holds full capabilities, is made together with the mount namespace.
        if (::unshare(CLONE_NEWNS) != 0) {
            // The ids are read before the unshare, because inside the new user namespace they read
            // as the overflow id until a map is written.
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
            // An unprivileged process may write gid_map only after setgroups has been denied, so
            // this line must come before the gid map.
            WriteProc("/proc/self/setgroups", "deny");
            WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        // Mounts are made private first. On a shared root the tmpfs would otherwise propagate out
        // of the child's namespace and show up for the rest of the machine.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        return ::mount("none", m_folder.c_str(), "tmpfs", 0, "size=1m") == 0;
    }

    void Exhaust() {
        if (m_scarcity == Scarcity::FileSizeLimit) {
            // Just the soft limit drops, to one byte. The hard limit stays unlimited, so Free can
            // raise the soft one again without privilege. The limit applies to regular files, so
            // the report pipe still works.
            const rlimit limit{1, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return;
        }
        const int fd = ::open((m_folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::vector<char> chunk(65536, 'f');
        // Once a 64 KiB write no longer fits in full, the size is halved and tried again, down to
        // a single byte. Stopping at the first short write could leave room for a small log
        // record.
        for (size_t size = chunk.size(); size > 0; size /= 2) {
            while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {}
        }
        ::close(fd);
    }

    void Free() {
        if (m_scarcity == Scarcity::FileSizeLimit) {
            const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return;
        }
        // Exhaust has closed its descriptor, so removing the name releases the blocks at once.
        fs::remove(m_folder / "filler");
    }

private:
    // The text goes out in a single write because the kernel accepts an id map just once per
    // namespace. Errors are dropped here.
    static void WriteProc(const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY);
        if (fd < 0) return;
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    }

    Scarcity m_scarcity;
    fs::path m_folder;
};

// Failures found in the child, written to the parent one per line.
class Report {
public:
    explicit Report(int fd) : m_fd(fd) {}
    // A failed check does not stop the run, so one run can report several problems. The parent
    // expects empty output, so a single line is enough to fail the test.
    void Check(bool ok, const std::string& what) {
        if (ok) return;
        const std::string line = what + "\n";
        (void)!::write(m_fd, line.data(), line.size());
    }

private:
    int m_fd;
};

// Gives text for failure messages, such as "[PausedNoSpace,Resumed]", or "[]" when there are none.
std::string Names(const std::vector<Notice>& notices) {
    std::string text;
    for (Notice notice : notices) {
        text += text.empty() ? "" : ",";
        switch (notice) {
            case Notice::Repaired: text += "Repaired"; break;
            case Notice::PausedNoSpace: text += "PausedNoSpace"; break;
            case Notice::PausedCannotWrite: text += "PausedCannotWrite"; break;
            case Notice::Resumed: text += "Resumed"; break;
        }
    }
    return "[" + text + "]";
}

constexpr int kCards = 60;

// Must run while there is still space. The store is local, so it is gone before the caller opens
// the same path. Cash 5.0 and level 1 are the values FullDiskAtStart looks for later.
void WriteBase(const fs::path& db, Report& report) {
    SaveStore store;
    report.Check(store.Open(db).ok(), "the first open failed");
    store.Save("TotalMoney_MainScene", 5.0);
    for (int card = 0; card < kCards; ++card) store.Save("btnName_Card" + std::to_string(card) + "?tag=Level", 1);
    report.Check(store.Sync().ok(), "the base save did not sync");
}

// One frame of play: cash, levels and a growing text, so the log has to grow.
void PlayFrame(SaveStore& store, int frame) {
    store.Save("TotalMoney_MainScene", frame * 1000.5);
    for (int card = 0; card < kCards; ++card) store.Save("btnName_Card" + std::to_string(card) + "?tag=Level", frame + card);
    // The text is 60 characters longer than in the frame before and uses the next letter, so it is
    // a real change: frame 200 writes 12000 times 's'. The commit's status is dropped because
    // failing is expected here; the callers look at savingPaused and the notices instead.
    store.Save("History", std::string(static_cast<size_t>(frame) * 60, static_cast<char>('a' + frame % 26)));
    (void)store.CommitFrame();
}

// Reads through a fresh store, so the values come from disk and not from the playing store's
// memory. That store must be closed first. For frame 200 it expects cash 200100, card 5 at level
// 205 and 12000 characters of history.
void ExpectFrame(const fs::path& db, int frame, Report& report) {
    SaveStore store;
    report.Check(store.Open(db).ok(), "the save did not reopen cleanly");
    report.Check(store.Load("TotalMoney_MainScene", 0.0) == frame * 1000.5,
                 "cash is " + std::to_string(store.Load("TotalMoney_MainScene", 0.0)) + ", not that of frame " + std::to_string(frame));
    for (int card = 0; card < kCards; ++card) {
        const int level = store.Load("btnName_Card" + std::to_string(card) + "?tag=Level", 0);
        report.Check(level == frame + card, "card " + std::to_string(card) + " is at level " + std::to_string(level));
    }
    report.Check(store.Load("History", "").size() == static_cast<size_t>(frame) * 60, "the history text is not that of the last frame");
}

// Notices of a stretch without space: paused first, then alternating, ending resumed.
void ExpectPausedThenResumed(const std::vector<Notice>& notices, Report& report) {
    // An odd count means the stretch ended paused or a notice is missing. Several pairs are
    // allowed, since a small write may get through for a moment; two equal notices in a row are
    // not.
    bool ok = notices.size() >= 2 && notices.size() % 2 == 0;
    for (size_t i = 0; ok && i < notices.size(); ++i) ok = notices[i] == (i % 2 == 0 ? Notice::PausedNoSpace : Notice::Resumed);
    report.Check(ok, "notices were " + Names(notices));
}

void FullDiskDuringPlay(const fs::path& folder, Space& space, Report& report) {
    const fs::path db = folder / "save.db";
    WriteBase(db, report);
    SaveStore store;
    report.Check(store.Open(db).ok(), "the second open failed");
    // Notices from the open are kept in the list, so a Repaired there fails the order check at the
    // end.
    std::vector<Notice> notices = store.TakeNotices();
    space.Exhaust();
    for (int frame = 1; frame <= 200; ++frame) PlayFrame(store, frame);
    report.Check(store.savingPaused(), "saving is not paused on a full disk");
    // Taken before space returns, which proves that the player hears of the pause while it lasts
    // and not afterwards.
    const std::vector<Notice> whilePaused = store.TakeNotices();
    report.Check(!whilePaused.empty() && whilePaused.front() == Notice::PausedNoSpace, "no paused notice: " + Names(whilePaused));
    notices.insert(notices.end(), whilePaused.begin(), whilePaused.end());
    // Space comes back just before the player quits.
    space.Free();
    // No frame runs between Free and this call, so Sync itself has to write what was waiting,
    // without help from the retry in CommitFrame.
    report.Check(store.Sync().ok(), "the sync at quit failed with space again");
    report.Check(!store.savingPaused(), "saving still paused after the sync");
    const std::vector<Notice> atQuit = store.TakeNotices();
    notices.insert(notices.end(), atQuit.begin(), atQuit.end());
    ExpectPausedThenResumed(notices, report);
    store.Close();
    ExpectFrame(db, 200, report);
}

void FullDiskAtStart(const fs::path& folder, Space& space, Report& report) {
    const fs::path db = folder / "save.db";
    WriteBase(db, report);
    space.Exhaust();
    std::vector<std::string> errors;
    // The sink writes to a local vector, so the previous sink is put back before this function
    // ends.
    auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    SaveStore store;
    // The open fails, yet the store stays usable: the checks below load from it and play goes on
    // with it.
    const Status opened = store.Open(db);
    report.Check(!opened.ok() && opened.message().find("read-only") != std::string::npos, "opening said: " + opened.message());
    report.Check(errors.size() == 1, std::to_string(errors.size()) + " error lines at open");
    // The player goes on with the saved game, not a fresh one.
    report.Check(store.Load("TotalMoney_MainScene", 0.0) == 5.0, "the saved cash was not read");
    report.Check(store.Load("btnName_Card3?tag=Level", 0) == 1, "the saved levels were not read");
    report.Check(store.savingPaused(), "saving is not paused");
    std::vector<Notice> notices = store.TakeNotices();
    report.Check(notices == std::vector<Notice>{Notice::PausedNoSpace}, "notices at open were " + Names(notices));
    for (int frame = 1; frame <= 90; ++frame) PlayFrame(store, frame);
    // The notice at open was already taken, so anything found here would be a repeat during the 90
    // frames.
    report.Check(store.TakeNotices().empty(), "the pause was announced again");
    space.Free();
    // Saving resumes within the retry interval, without a quit.
    for (int frame = 91; frame <= 91 + SaveStore::kRetryFrames; ++frame) PlayFrame(store, frame);
    report.Check(!store.savingPaused(), "saving did not resume once there was space");
    notices = store.TakeNotices();
    report.Check(notices == std::vector<Notice>{Notice::Resumed}, "notices after space came back were " + Names(notices));
    store.Close();
    Log::SetSink(std::move(previous));
    ExpectFrame(db, 91 + SaveStore::kRetryFrames, report);
}

struct FullDiskCase {
    const char* name;
    Scarcity scarcity;
    void (*run)(const fs::path& folder, Space& space, Report& report);
};

class SaveStoreFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(SaveStoreFullDisk, LosesNothingOnceSpaceComesBack) {
    static int counter = 0;
    // The process id keeps parallel test runs apart, and the counter keeps the rows within one
    // process apart.
    const fs::path folder = fs::temp_directory_path() / ("idle-save-full-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto child = engine_test::RunInChild([&](int reportFd) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Failed writes are expected to log errors, so the child is silenced. What it finds goes
        // through the pipe alone.
        Log::SetSink([](LogLevel, std::string_view) {});
        Space space(GetParam().scarcity, folder);
        if (!space.Mount()) return engine_test::kChildSkipped;
        Report report(reportFd);
        GetParam().run(folder, space, report);
        return 0;
    });
    // Cleanup comes before the assertions, because a failed ASSERT or a skip returns at once. The
    // error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    fs::remove_all(folder, ec);
    // Checked first, since status is an exit code only when the child exited; after a signal it
    // holds the raw wait status.
    ASSERT_TRUE(child.exited) << "the child died, status " << child.status << "\n" << child.output;
    if (child.status == engine_test::kChildSkipped) GTEST_SKIP() << "no tmpfs can be mounted here; the file-size limit rows cover it";
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.output, "");
}

// Both scenarios run under both kinds of scarcity, so a machine without mounts still covers each
// scenario. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Table, SaveStoreFullDisk,
                         ::testing::Values(FullDiskCase{"DuringPlayOnASmallDisk", Scarcity::SmallDisk, &FullDiskDuringPlay},
                                           FullDiskCase{"DuringPlayUnderAFileSizeLimit", Scarcity::FileSizeLimit, &FullDiskDuringPlay},
                                           FullDiskCase{"AtStartOnASmallDisk", Scarcity::SmallDisk, &FullDiskAtStart},
                                           FullDiskCase{"AtStartUnderAFileSizeLimit", Scarcity::FileSizeLimit, &FullDiskAtStart}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace engine_test
