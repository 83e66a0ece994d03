// Compare-and-set on the REST protocol: read with the value's ETag, write with "if-match", and
// start again when the database answers 412 because another writer came in between.
#include "online/RestDatabase.h"

#include <nlohmann/json.hpp>

namespace isles {
namespace {

using nlohmann::json;

// The counter goes up before the test, so twenty read-and-write rounds can run, and the
// twenty-first call fails with code 0 without sending anything.
constexpr int kMaxAttempts = 20;

// State of one transaction, shared by the callbacks of all its rounds so that it outlives
// TransactString, which returns before the first answer is handled.
struct Transaction {
    std::string path;
    std::function<std::string(const std::string&)> update;
    net::TaskCompleter<std::string> out;
    int attempts = 0;
};

// A JSON null, which is how the database reports an absent value, becomes an empty string. Parsing
// runs with exceptions off, so malformed text gives a discarded value that is neither null nor
// string and ends as nullopt, as does a number or an object.
std::optional<std::string> StringValue(const std::string& body) {
    json value = json::parse(body, nullptr, false);
    if (value.is_null()) return std::string();
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

}  // namespace

net::Task<std::string> RestDatabase::TransactString(const std::string& path,
                                                    std::function<std::string(const std::string&)> update) {
    auto [task, completer] = net::Task<std::string>::Create();
    auto tx = std::make_shared<Transaction>(Transaction{path, std::move(update), completer});
    // Each attempt keeps its own requests alive through the completer; `attempt` holds itself weakly.
    auto attempt = std::make_shared<std::function<void()>>();
    // A strong capture would make the function own itself and never be freed. The completer holds
    // the strong reference, which is what lets lock() succeed after this method has returned.
    std::weak_ptr<std::function<void()>> again = attempt;
    *attempt = [this, tx, again] {
        if (++tx->attempts > kMaxAttempts) return tx->out.Fail({"too many concurrent changes", 0});
        net::HttpTask read = Send("GET", tx->path, "", "", {{"X-Firebase-ETag", "true"}});
        tx->out.KeepAlive(std::make_shared<net::HttpTask>(read));
        read.OnComplete([this, tx, again](const net::HttpTask& r) {
            if (r.Failed()) return tx->out.Fail(r.Error());
            const std::string etag = r.Value().Header("ETag");
            std::optional<std::string> current = StringValue(r.Value().body);
            if (!r.Value().IsSuccess() || etag.empty() || !current)
                return tx->out.Fail({"database refused the transaction read (HTTP " + std::to_string(r.Value().status) + ")",
                                     static_cast<int>(r.Value().status)});
            // Runs again with the newly read value after every 412, so update can be called up to
            // twenty times for one transaction and should have no side effects.
            std::string next = tx->update(*current);
            net::HttpTask write = Send("PUT", tx->path, "", json(next).dump(), {{"if-match", etag}});
            tx->out.KeepAlive(std::make_shared<net::HttpTask>(write));
            write.OnComplete([tx, again, next](const net::HttpTask& w) {
                if (w.Failed()) return tx->out.Fail(w.Error());
                if (w.Value().status == 412) {
                    if (auto retry = again.lock()) return (*retry)();
                    return;
                }
                if (!w.Value().IsSuccess())
                    return tx->out.Fail({"database refused the write (HTTP " + std::to_string(w.Value().status) + ")",
                                         static_cast<int>(w.Value().status)});
                // The result is the string this round computed and wrote; the body of the write's
                // answer is not read.
                tx->out.Succeed(next);
            });
        });
    };
    completer.KeepAlive(attempt);
    (*attempt)();
    return task;
}

}  // namespace isles
