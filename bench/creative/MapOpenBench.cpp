// Opening a map file from the map folder: the read, the parse and the listing header, by object count.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "creative/MapLibrary.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"

namespace isles {
namespace {

// Writes one map with the given number of objects into a temporary folder for as long as the
// fixture lives; the writer is the game's own MapFile::Write.
struct MapFolder {
    explicit MapFolder(int objects) {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/isles-mapbench-XXXXXX";
        root = mkdtemp(pattern);
        Paths::SetDataFolder(root);
        std::vector<MapObject> placed;
        // Blocks lie in rows of 300: object 301 lands at x 2.5, z -4.25.
        for (int i = 0; i < objects; ++i)
            placed.push_back({"Block", {static_cast<float>(i % 300) * 2.5f, 3, static_cast<float>(i / 300) * -4.25f}, {0, 90, 0}});
        FileIO::WriteFileAtomically(MapFile::Folder() + "LoopAnnMyMap.txt", MapFile::Write("Loop", "Ann", 3, 20, placed));
    }
    ~MapFolder() {
        Paths::SetDataFolder("");
        std::filesystem::remove_all(root);
    }
    std::string root;
};

void BM_OpenMap(benchmark::State& state) {
    MapFolder folder(static_cast<int>(state.range(0)));
    // The two names have to match those the fixture wrote.
    for (auto _ : state) benchmark::DoNotOptimize(MapLibrary::Open("Loop", "Ann").map.objects.size());
    // Counting objects rather than opens makes the rate comparable between the two sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenMap)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_ListMap(benchmark::State& state) {
    MapFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(MapLibrary::ListOwnMaps("Ann").entries.size());
}
BENCHMARK(BM_ListMap)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace isles

BENCHMARK_MAIN();
