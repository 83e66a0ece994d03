// isles-backend: serves the sign-in, database and map-server subsets the game speaks.
#include "engine/core/Debug.h"
#include "services/backend/Backend.h"

#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The defaults named here are repeated by hand: port and database path are set at the top of main,
// the others come from BackendConfig. A change to one needs the same change in this text.
const char* kUsage = R"(Usage: isles-backend [options]

Serves the game's online services on one address: the sign-in REST subset (at the
paths of the hosted service's local auth emulator), the realtime database REST subset
(".json" paths), and the creative map server scripts (Login.php and the others).

Options:
  --host ADDR            address to bind (default 127.0.0.1). Anything other than a
                         loopback address needs --cert and --key.
  --port N               port (default 8080; 0 picks a free one)
  --db PATH              SQLite database file (default isles-backend.sqlite)
  --cert FILE            PEM certificate chain; with --key serves HTTPS
  --key FILE             PEM private key of the certificate
  --api-key KEY          accept only this API key on sign-in requests (default: any)
  --hash-cost LEVEL      argon2id cost: interactive (default), moderate, sensitive, or
                         min (for tests only)
  --token-lifetime SEC   ID token lifetime in seconds (default 3600)
  --session-lifetime SEC map-server session lifetime in seconds (default 86400)
  --max-body BYTES       largest accepted request body (default 1048576)
  --threads N            worker threads (default 8)
  --help                 show this text
)";

// Accepts text that is a non-negative decimal number to its last character: "80" gives 80, while
// "80x", "-1" and "" are refused. The empty string needs its own test because strtoll stops at
// once on its terminating zero, which looks like a complete parse.
bool ParseNumber(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && *text != '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means a bad command line, 1 that the server did not start, and 0 that help was
    // shown or a stop signal ended the run.
    isles::backend::BackendConfig config;
    config.port = 8080;
    config.databasePath = "isles-backend.sqlite";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Help is tested before the check for a value because it is the one option that takes
        // none.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "isles-backend: %s needs a value (see --help)\n", arg.c_str());
            return 2;
        }
        // Every other option takes the next argument as its value, whatever it looks like, so the
        // loop moves two arguments at a time.
        const char* value = argv[++i];
        long long n = 0;
        // Parsed for every option but used only by the numeric ones. A number that is malformed or
        // out of range makes its branch false, so "--port 70000" runs down the chain to the "bad
        // option" message at the end.
        bool numeric = ParseNumber(value, n);
        if (arg == "--host") config.host = value;
        else if (arg == "--port" && numeric && n <= 65535) config.port = static_cast<int>(n);
        else if (arg == "--db") config.databasePath = value;
        else if (arg == "--cert") config.certFile = value;
        else if (arg == "--key") config.keyFile = value;
        else if (arg == "--api-key") config.apiKey = value;
        else if (arg == "--token-lifetime" && numeric && n > 0) config.tokenLifetime = std::chrono::seconds(n);
        else if (arg == "--session-lifetime" && numeric && n > 0) config.sessionLifetime = std::chrono::seconds(n);
        else if (arg == "--max-body" && numeric && n > 0) config.maxBodyBytes = static_cast<size_t>(n);
        else if (arg == "--threads" && numeric && n > 0 && n <= 256) config.threads = static_cast<int>(n);
        else if (arg == "--hash-cost") {
            std::string level = value;
            // Operations and memory are set as a pair, as libsodium's presets are meant to be used
            // together.
            if (level == "interactive") config.hashOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE, config.hashMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
            else if (level == "moderate") config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MODERATE, config.hashMemLimit = crypto_pwhash_MEMLIMIT_MODERATE;
            else if (level == "sensitive") config.hashOpsLimit = crypto_pwhash_OPSLIMIT_SENSITIVE, config.hashMemLimit = crypto_pwhash_MEMLIMIT_SENSITIVE;
            else if (level == "min") config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN, config.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
            else {
                std::fprintf(stderr, "isles-backend: unknown --hash-cost %s\n", value);
                return 2;
            }
        } else {
            std::fprintf(stderr, "isles-backend: bad option %s %s (see --help)\n", arg.c_str(), value);
            return 2;
        }
    }
    // True when exactly one of the two is given; both or neither is fine.
    if (config.certFile.empty() != config.keyFile.empty()) {
        std::fputs("isles-backend: --cert and --key go together\n", stderr);
        return 2;
    }

    // Block the stop signals before the server threads start, then wait for one here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this must come before Start.
    // Otherwise a worker could receive the signal, and its default action would end the process
    // without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    isles::backend::Backend backend(config);
    if (!backend.Start()) return 1;
    isles::Debug::Logf("isles-backend serving at {} (database {})", backend.BaseUrl(), config.databasePath);
    int signal = 0;
    // A signal that arrived while the server was starting is still pending, so this returns at
    // once and no stop request is lost.
    sigwait(&stopSignals, &signal);
    isles::Debug::Log("isles-backend stopping");
    backend.Stop();
    return 0;
}
