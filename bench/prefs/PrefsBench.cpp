// Cost of preference sets and gets: the file store (one synced commit per set) against memory.
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using isles::MemoryPrefsStore;
using isles::PrefsStore;
using isles::SqlitePrefsStore;

// Key shapes the game uses ("12Bought", "3ChallengeDone1").
const std::vector<std::string>& Keys() {
    // 512 distinct keys, built once and alternating between the two shapes: 0 gives
    // "0ChallengeDone1", 1 gives "1Bought".
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 512; ++i) out.push_back(std::to_string(i) + (i % 2 ? "Bought" : "ChallengeDone1"));
        return out;
    }();
    return keys;
}

// A store file in a fresh temporary folder, removed with the fixture.
class FileStore {
public:
    FileStore() {
        char pattern[] = "/tmp/isles-bench-prefs-XXXXXX";
        dir_ = mkdtemp(pattern);
        store_ = SqlitePrefsStore::Open(dir_ + "/prefs.sqlite");
    }
    // The store is destroyed before its folder is deleted, so the database is closed by the time
    // its file goes.
    ~FileStore() {
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    // The reference is valid only while this fixture lives.
    PrefsStore& store() { return *store_; }

private:
    std::string dir_;
    std::unique_ptr<SqlitePrefsStore> store_;
};

// The first 512 sets add new keys and later ones overwrite them. The value is the running count,
// so each overwrite brings a value different from the one stored.
void SetInts(benchmark::State& state, PrefsStore& store) {
    const auto& keys = Keys();
    size_t i = 0;
    for (auto _ : state) {
        store.SetInt(keys[i % keys.size()], static_cast<int>(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void GetInts(benchmark::State& state, PrefsStore& store) {
    const auto& keys = Keys();
    // Every key is stored before timing, so the loop measures lookups that find a value.
    for (size_t k = 0; k < keys.size(); ++k) store.SetInt(keys[k], static_cast<int>(k));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i % keys.size()]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SqliteSetInt(benchmark::State& state) {
    FileStore file;
    SetInts(state, file.store());
}
// A synced commit spends much of its time waiting for the disk, which CPU time would leave out, so
// this one is measured by the wall clock.
BENCHMARK(BM_SqliteSetInt)->UseRealTime();

void BM_SqliteGetInt(benchmark::State& state) {
    FileStore file;
    GetInts(state, file.store());
}
BENCHMARK(BM_SqliteGetInt);

void BM_MemorySetInt(benchmark::State& state) {
    MemoryPrefsStore store;
    SetInts(state, store);
}
BENCHMARK(BM_MemorySetInt);

void BM_MemoryGetInt(benchmark::State& state) {
    MemoryPrefsStore store;
    GetInts(state, store);
}
BENCHMARK(BM_MemoryGetInt);

}  // namespace

BENCHMARK_MAIN();
