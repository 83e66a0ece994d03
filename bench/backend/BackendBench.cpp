// isles-backend under loopback load: ordered reads over 1,000 users with published maps, and sign-ins.
// Reports requests per second (items_per_second) and each thread's median latency (median_ms).
#include "engine/core/Debug.h"
#include "services/backend/Backend.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using isles::backend::Backend;
using isles::backend::BackendConfig;
using nlohmann::json;

constexpr int kUsers = 1000;

// The server and data shared by all benchmarks here. The constructor seeds the accounts on a
// server with cheap password hashing, then starts a second server on the same database at the
// interactive cost.
struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<Backend> server;
    int port = 0;
    std::string token;
    std::string cheapEmail = "user0@example.com";
    std::string costlyEmail = "costly@example.com";

    Fixture() {
        isles::Debug::SetConsoleFallback(false);
        // The process id keeps two runs at the same time from sharing a database.
        folder = std::filesystem::temp_directory_path() / ("isles-bench-backend-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        BackendConfig config;
        config.databasePath = (folder / "backend.sqlite").string();
        config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;  // seeding 1,000 accounts at full cost would take a minute
        config.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        config.maxBodyBytes = 1u << 20;
        Start(config);
        std::string map = "Loop\nAnn\n0\n\n40\n";
        // Forty lines of 31 bytes and a 15-byte header make a map of 1,255 bytes, so reading all
        // users moves well over a megabyte.
        for (int i = 0; i < 40; ++i) map += "Ramp,12.5,0,-3.25,0,90,0,1,1,1\n";
        auto client = Client();
        for (int i = 0; i < kUsers; ++i) {
            auto [uid, idToken] = SignUp(client, "user" + std::to_string(i) + "@example.com");
            // The remainders scatter the numbers and make them repeat: kills takes 97 different
            // values over 1,000 users, so ordering by it meets unsorted data and ties.
            json record = {{"username", "User" + std::to_string(i)}, {"xp", i * 7 % 500}, {"kills", i * 13 % 97},
                           {"deaths", i % 11},  {"Likes", "LoopAnn:1,"}, {"MapData", map},
                           {"MapData1", ""},    {"MapData2", ""}, {"MapData3", ""}, {"MapData4", ""}};
            client.Put("/users/" + uid + ".json?auth=" + idToken, record.dump(), "application/json");
            // The reads use this token after the restart below, so they depend on the second
            // server accepting a token issued by the first.
            if (i == 0) token = idToken;
        }
        // Restart at the real (interactive) cost, the default of a deployed server.
        config.hashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        config.hashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
        Start(config);
        // A new client is needed because the restarted server may listen on another port. This
        // account is hashed at the interactive cost while user0 keeps its cheap hash, which gives
        // the two sign-in benchmarks their contrast.
        auto costly = Client();
        SignUp(costly, costlyEmail);
    }
    ~Fixture() {
        // The server has to close its database before the folder goes.
        server.reset();
        std::filesystem::remove_all(folder);
    }
    void Start(const BackendConfig& config) {
        // Destroys the old server first. Assigning the new one directly would construct it while
        // the old one still had the same database open.
        server.reset();
        server = std::make_unique<Backend>(config);
        if (!server->Start()) std::abort();
        port = server->Port();
    }
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_tcp_nodelay(true);
        // Reusing one connection keeps the cost of connecting out of nearly all samples.
        c.set_keep_alive(true);
        c.set_read_timeout(30, 0);
        return c;
    }
    // Returns the user id, which goes into record paths, and then the token that authorises
    // requests.
    std::pair<std::string, std::string> SignUp(httplib::Client& c, const std::string& email) {
        auto r = c.Post("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
                        json({{"email", email}, {"password", "password1"}, {"returnSecureToken", true}}).dump(),
                        "application/json");
        json j = json::parse(r->body);
        return {j["localId"], j["idToken"]};
    }
};

// Built on the first call. When several benchmark threads arrive together, the language lets one
// build it while the others wait.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Runs in each benchmark thread with its own client and its own list of latencies, so no locking
// is needed. The fixture is reached before the loop, which keeps the seeding out of the timings.
template <typename Request> void Measure(benchmark::State& state, Request request) {
    auto client = TheFixture().Client();
    std::vector<double> latencies;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto result = request(client);
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!result || result->status != 200) state.SkipWithError("request failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
    if (!latencies.empty()) {
        // Puts just the middle element in place, which is cheaper than a full sort. For an even
        // count it is the upper middle: the third smallest of four. kAvgThreads then reports the
        // mean of the threads' medians, not a median over all samples.
        std::nth_element(latencies.begin(), latencies.begin() + latencies.size() / 2, latencies.end());
        state.counters["median_ms"] = benchmark::Counter(latencies[latencies.size() / 2], benchmark::Counter::kAvgThreads);
    }
}

void BM_OrderedReadAllMaps(benchmark::State& state) {
    // %22 is an encoded double quote, as the order key is sent as a JSON string. Without a limit
    // the reply holds every user's map.
    const std::string path = "/users.json?orderBy=%22MapData%22&auth=" + TheFixture().token;
    Measure(state, [&](httplib::Client& c) { return c.Get(path); });
}

void BM_OrderedReadTopTen(benchmark::State& state) {
    const std::string path = "/users.json?orderBy=%22kills%22&limitToLast=10&auth=" + TheFixture().token;
    Measure(state, [&](httplib::Client& c) { return c.Get(path); });
}

void SignIn(benchmark::State& state, const std::string& email) {
    // Built once outside the loop, so the samples do not include making the JSON.
    const std::string body = json({{"email", email}, {"password", "password1"}, {"returnSecureToken", true}}).dump();
    Measure(state, [&](httplib::Client& c) {
        return c.Post("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=k", body, "application/json");
    });
}

void BM_SignInInteractiveCost(benchmark::State& state) { SignIn(state, TheFixture().costlyEmail); }
void BM_SignInMinimumCost(benchmark::State& state) { SignIn(state, TheFixture().cheapEmail); }

// Uses wall-clock time because the client thread mostly waits for the server, and its own CPU time
// would hide that. The four-thread runs show how the server copes with requests in parallel.
BENCHMARK(BM_OrderedReadAllMaps)->UseRealTime()->Threads(1)->Threads(4)->MinTime(2.0);
BENCHMARK(BM_OrderedReadTopTen)->UseRealTime()->Threads(1)->Threads(4)->MinTime(2.0);
BENCHMARK(BM_SignInInteractiveCost)->UseRealTime()->Threads(1)->Threads(4)->MinTime(2.0);
BENCHMARK(BM_SignInMinimumCost)->UseRealTime()->Threads(1)->Threads(4)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
