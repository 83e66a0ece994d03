#pragma once
// Clients against an isles-backend on a loopback port, or against the auth emulator named by
// ISLES_AUTH_EMULATOR ("127.0.0.1:9099") when scripts/contract-tests.sh runs the auth cases.
#include "engine/core/Debug.h"
#include "engine/net/Poll.h"
#include "online/OnlineSettings.h"
#include "online/RestAuthService.h"
#include "online/RestDatabase.h"
#include "services/backend/Backend.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <memory>

/// Skips a case that needs the database or map server when only the auth emulator runs.
#define SKIP_WITHOUT_BACKEND() \
    if (againstEmulator) GTEST_SKIP() << "needs isles-backend"

namespace isles::testing {

/// Polls until the task finishes (fails the test after a few seconds).
template <typename T> const net::Task<T>& Await(const net::Task<T>& task) {
    EXPECT_TRUE(net::PollUntil([&] { return task.IsDone(); }, std::chrono::seconds(10))) << "task never finished";
    return task;
}

/// A fresh address per run, so the emulator's accounts from earlier runs never collide.
inline std::string UniqueEmail(const std::string& name) {
    return name + "." + std::to_string(randombytes_uniform(1u << 30)) + "@example.com";
}

inline backend::BackendConfig FastConfig() {
    backend::BackendConfig config;
    config.hashOpsLimit = 1;
    config.hashMemLimit = 8192;
    config.threads = 4;
    return config;
}

class OnlineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleFallback(false);
        if (const char* emulator = std::getenv("ISLES_AUTH_EMULATOR"); emulator && *emulator) {
            settings = OnlineSettings::ForAuthEmulator(emulator);
            againstEmulator = true;
        } else {
            server = std::make_unique<backend::Backend>(Config());
            ASSERT_TRUE(server->Start());
            settings = OnlineSettings::ForBackend(server->BaseUrl());
        }
        auth = std::make_unique<RestAuthService>(settings);
        db = std::make_unique<RestDatabase>(settings, *auth);
    }
    void TearDown() override { Debug::SetConsoleFallback(true); }

    /// Registers a fresh account and leaves it signed in.
    AuthUser NewUser(const std::string& name) {
        auto task = Await(auth->Register(UniqueEmail(name), "password-" + name));
        EXPECT_TRUE(task.Succeeded()) << task.Error().message;
        return task.Succeeded() ? task.Value() : AuthUser{};
    }

    virtual backend::BackendConfig Config() { return FastConfig(); }

    bool againstEmulator = false;
    std::unique_ptr<backend::Backend> server;
    OnlineSettings settings;
    std::unique_ptr<RestAuthService> auth;
    std::unique_ptr<RestDatabase> db;
};

}  // namespace isles::testing
