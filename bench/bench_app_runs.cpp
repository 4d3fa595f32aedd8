// Whole runs of the built program, each in a process of its own so its peak memory is its own:
// simulated hours of managed play headless, and a windowed start to the first frame (this one
// needs a display: run it under Xvfb, e.g. `xvfb-run -a build/bench/bench_app_runs`).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifdef IDLE_APP_BINARY

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    double wallSeconds = 0.0;
    double peakMegabytes = 0.0;
    double cpuSeconds = 0.0;  // user and system: steadier than the wall time on a busy machine
    std::string log;          // what the program wrote to stderr
};

class Scratch {
public:
    Scratch() {
        static int counter = 0;
        m_path = fs::temp_directory_path() / ("idle-bench-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

Run RunProgram(std::vector<std::string> args, const Scratch& scratch) {
    Run run;
    const std::string errFile = (scratch.path() / "err").string();
    std::string binary = IDLE_APP_BINARY;
    std::vector<char*> argv{binary.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Ten cards opened and managed, then the hours pass.
std::string HoursScript(int hours) {
    const char* codes[] = {"Miner", "ETH", "DodgeCoin", "BTCCash", "LiteCoin", "Ripple", "NEO", "SmartContracts", "BlockChain", "ICO"};
    std::string script = "wait 6\nsend OnIncrementMoney double:1e300\nframes 3\n";
    for (const char* code : codes) script += std::string("send OnUnlocked_Button_") + code + " int:0\n";
    script += "frames 3\n";
    for (const char* code : codes) script += std::string("send OnHireManager") + code + " int:0\n";
    script += "wait " + std::to_string(hours * 3600) + "\nquit\n";
    return script;
}

void BM_SimulatedHoursHeadless(benchmark::State& state) {
    const int hours = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Scratch scratch;
        std::ofstream(scratch.path() / "hours.script") << HoursScript(hours);
        const Run run = RunProgram({"--headless", "--clock", "2026-01-05T10:00:00Z", "--data-dir", (scratch.path() / "data").string(),
                                    "--script", (scratch.path() / "hours.script").string()},
                                   scratch);
        if (!run.ok) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        state.counters["peak_MB"] = run.peakMegabytes;
        state.counters["cpu_s"] = run.cpuSeconds;
    }
}
BENCHMARK(BM_SimulatedHoursHeadless)->Arg(1)->Arg(4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The program logs "window: first frame N ms after start"; the time is N.
double FirstFrameMilliseconds(const std::string& log) {
    const std::string marker = "first frame ";
    const size_t at = log.find(marker);
    return at == std::string::npos ? -1.0 : std::strtod(log.c_str() + at + marker.size(), nullptr);
}

void WindowedRun(benchmark::State& state, std::vector<std::string> extra) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under Xvfb)");
        return;
    }
    // A sound device that plays into nothing, so the clips are synthesised as on a player's machine.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        Scratch scratch;
        std::vector<std::string> args{"--data-dir", (scratch.path() / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Run run = RunProgram(args, scratch);
        const double firstFrame = FirstFrameMilliseconds(run.log);
        if (!run.ok || firstFrame < 0.0) {
            state.SkipWithError(("the windowed run failed: " + run.log).c_str());
            return;
        }
        state.SetIterationTime(firstFrame / 1000.0);
        state.counters["peak_MB"] = run.peakMegabytes;
    }
}

// From the start of the program to the first frame on screen, then quit.
void BM_WindowedStartToFirstFrame(benchmark::State& state) { WindowedRun(state, {"--frames", "1"}); }
BENCHMARK(BM_WindowedStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Ten seconds in "MainScene" for the peak memory of a windowed run (the time is the first frame's).
void BM_WindowedMainSceneTenSeconds(benchmark::State& state) { WindowedRun(state, {"--scene", "MainScene", "--frames", "600"}); }
BENCHMARK(BM_WindowedMainSceneTenSeconds)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
