// The save store's costs per frame, beside the common alternative of rewriting one JSON file
// of every entry on each save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/save/data_files.h"
#include "engine/save/save_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 5000;
constexpr int kChangedPerFrame = 50;

// A folder of its own for one benchmark run, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        m_path = fs::temp_directory_path() / ("idle-bench-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::vector<std::string> GeneratorKeys() {
    std::vector<std::string> keys;
    keys.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) keys.push_back("btnName_Gen" + std::to_string(i) + "?tag=Amount");
    return keys;
}

void Fill(engine::SaveStore& store, const std::vector<std::string>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) store.Save(keys[i], static_cast<double>(i) * 1.5);
}

void BM_SaveDoubleInMemory(benchmark::State& state) {
    engine::SaveStore store;
    Fill(store, GeneratorKeys());
    const std::string key = "TotalMoney_MainScene";
    double money = 0.0;
    for (auto _ : state) {
        money += 1.25;
        store.Save(key, money);
    }
    benchmark::DoNotOptimize(store.Load(key, 0.0));
}
BENCHMARK(BM_SaveDoubleInMemory);

void BM_LoadDoubleInMemory(benchmark::State& state) {
    engine::SaveStore store;
    Fill(store, GeneratorKeys());
    const std::string key = "btnName_Gen1234?tag=Amount";
    for (auto _ : state) benchmark::DoNotOptimize(store.Load(key, 0.0));
}
BENCHMARK(BM_LoadDoubleInMemory);

// One frame's work at its end: 50 entries changed, then the commit to the database file.
void BM_CommitFrame50ToFile(benchmark::State& state) {
    ScratchFolder folder;
    engine::SaveStore store;
    if (!store.Open(folder.path() / "save.db")) {
        state.SkipWithError("cannot open the save database");
        return;
    }
    const auto keys = GeneratorKeys();
    Fill(store, keys);
    (void)store.Sync();
    double value = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChangedPerFrame; ++i) {
            store.Save(keys[next], value += 0.5);
            next = (next + 1) % keys.size();
        }
        if (!store.CommitFrame()) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kChangedPerFrame);
}
BENCHMARK(BM_CommitFrame50ToFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What pause and quit cost: the same frame, then a full sync (fsync of WAL and database).
void BM_Sync50ToFile(benchmark::State& state) {
    ScratchFolder folder;
    engine::SaveStore store;
    if (!store.Open(folder.path() / "save.db")) {
        state.SkipWithError("cannot open the save database");
        return;
    }
    const auto keys = GeneratorKeys();
    Fill(store, keys);
    (void)store.Sync();
    double value = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChangedPerFrame; ++i) {
            store.Save(keys[next], value += 0.5);
            next = (next + 1) % keys.size();
        }
        if (!store.Sync()) {
            state.SkipWithError("sync failed");
            break;
        }
    }
}
BENCHMARK(BM_Sync50ToFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

nlohmann::json JsonOfEntries(const std::vector<std::string>& keys) {
    nlohmann::json document = nlohmann::json::object();
    for (size_t i = 0; i < keys.size(); ++i) document[keys[i]] = static_cast<double>(i) * 1.5;
    return document;
}

// The JSON-file approach: change 50 entries, dump the whole document, write it atomically (fsync, rename).
void BM_JsonRewrite5000AtomicWrite(benchmark::State& state) {
    ScratchFolder folder;
    engine::DataFiles files(folder.path());
    const auto keys = GeneratorKeys();
    nlohmann::json document = JsonOfEntries(keys);
    double value = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChangedPerFrame; ++i) {
            document[keys[next]] = value += 0.5;
            next = (next + 1) % keys.size();
        }
        if (!files.WriteText("SaveData.json", document.dump())) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_JsonRewrite5000AtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same without the fsync (temporary file and rename only), as durable as a frame commit.
void BM_JsonRewrite5000NoSync(benchmark::State& state) {
    ScratchFolder folder;
    const auto keys = GeneratorKeys();
    nlohmann::json document = JsonOfEntries(keys);
    const fs::path target = folder.path() / "SaveData.json";
    const fs::path temporary = folder.path() / ".SaveData.json.tmp";
    double value = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kChangedPerFrame; ++i) {
            document[keys[next]] = value += 0.5;
            next = (next + 1) % keys.size();
        }
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << document.dump();
        }
        fs::rename(temporary, target);
    }
}
BENCHMARK(BM_JsonRewrite5000NoSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of that approach whatever the disk does: building the text alone.
void BM_JsonDump5000Only(benchmark::State& state) {
    const nlohmann::json document = JsonOfEntries(GeneratorKeys());
    for (auto _ : state) benchmark::DoNotOptimize(document.dump());
}
BENCHMARK(BM_JsonDump5000Only)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
