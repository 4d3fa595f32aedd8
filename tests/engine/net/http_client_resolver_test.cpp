// A name server that never answers must not hold a frame or the quit: the client is polled
// like the game polls it, with the connectivity probe's request every few seconds.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "tests/engine/support/run_in_child.h"

namespace engine_test {
using namespace engine;
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// In the child: its own network with only a loopback, whose port 53 takes questions and never
// answers, and a resolv.conf that sends every lookup there.
bool SilenceTheResolver(const fs::path& folder) {
    if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const fs::path conf = folder / "resolv.conf";
    std::ofstream(conf) << "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    if (::mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) return false;
    const int control = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    loopback.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
    const bool up = ::ioctl(control, SIOCSIFFLAGS, &loopback) == 0;
    ::close(control);
    if (!up) return false;
    // Left open and never read: the questions queue up unanswered.
    const int silent = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::bind(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

struct Measured {
    double longestPollMs = 0.0;
    double quitMs = 0.0;
    int answered = 0;
    int failedAnswers = 0;
    int sent = 0;
};

Measured PollLikeTheGame(double seconds) {
    Measured m;
    auto client = std::make_unique<HttpClient>();
    const auto start = Clock::now();
    auto nextProbe = start;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        if (Clock::now() >= nextProbe) {
            HttpRequest request;
            request.url = "http://probe.idle-empire-test.example/generate_204";
            request.connectTimeoutSeconds = 2.0f;
            request.totalTimeoutSeconds = 3.0f;
            client->Send(request, [&m](const HttpResult& result) {
                ++m.answered;
                if (!result.ok()) ++m.failedAnswers;
            });
            ++m.sent;
            nextProbe += std::chrono::seconds(3);
        }
        const auto before = Clock::now();
        client->Poll();
        m.longestPollMs = std::max(m.longestPollMs, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // Quit with a lookup still pending.
    const auto quitting = Clock::now();
    client.reset();
    m.quitMs = std::chrono::duration<double, std::milli>(Clock::now() - quitting).count();
    return m;
}

TEST(HttpClientResolver, ALookupThatNeverAnswersHoldsNoFrameAndNoQuit) {
    const fs::path folder = fs::temp_directory_path() / ("idle-resolver-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto child = engine_test::RunInChild([&](int reportFd) {
        Log::SetSink([](LogLevel, std::string_view) {});
        if (!SilenceTheResolver(folder)) return engine_test::kChildSkipped;
        const Measured m = PollLikeTheGame(20.0);
        (void)!::write(reportFd, &m, sizeof m);
        return 0;
    });
    std::error_code ec;
    fs::remove_all(folder, ec);
    ASSERT_TRUE(child.exited) << "status " << child.status;
    if (child.status == engine_test::kChildSkipped) GTEST_SKIP() << "no private network and mount namespace here";
    ASSERT_EQ(child.output.size(), sizeof(Measured));
    Measured m;
    std::memcpy(&m, child.output.data(), sizeof m);
    // A lookup that blocks holds the poll for the whole 2 s connect time-out (or for ever); the
    // bounds leave room for a machine loaded by a parallel test run.
    EXPECT_LT(m.longestPollMs, 1000.0);
    EXPECT_LT(m.quitMs, 1500.0);
    // Every request but the last ones ended, as failures, by their own time-out.
    EXPECT_EQ(m.answered, m.failedAnswers);
    EXPECT_GE(m.answered, m.sent - 2);
}

}  // namespace
}  // namespace engine_test
