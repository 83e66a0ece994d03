#pragma once
// A loopback HTTP server whose answer each test sets.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace isles::testing {

// Answers every request with whatever the current case says; records the last path and body.
class FakeServer {
public:
    FakeServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            lastPath = req.path;
            lastBody = req.body;
            answer(res);
        };
        server_.Post(".*", handler);
        server_.Get(".*", handler);
        server_.Put(".*", handler);
        server_.set_keep_alive_max_count(1);  // no idle connection delays stop()
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer() {
        server_.stop();
        thread_.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::function<void(httplib::Response&)> answer;
    std::string lastPath;
    std::string lastBody;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace isles::testing
